// The money corner: faces the hall from the wall beside the entrance. The player stands 0.9 m in
// front of it; everything is within reach of that spot, between 0.6 m and 1.4 m high. Local +z
// of the corner's root is its front, towards the player.

#include "scenes/arcade/arcade_story_money.h"

#include <string>

#include "arcade/story/bill_collector.h"
#include "arcade/story/dollar_detection_cube.h"
#include "arcade/story/key_pad_keypress.h"
#include "arcade/story/open_arcade_door.h"
#include "arcade/story/pog_snap.h"
#include "platform/interaction/grabbable.h"
#include "platform/media/animation.h"
#include "platform/media/animation_clip.h"
#include "platform/media/placeholders.h"
#include "platform/media/sound.h"
#include "platform/media/text.h"
#include "platform/media/visuals.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "scenes/arcade/arcade_layout.h"
#include "scenes/arcade/arcade_scene.h"
#include "scenes/arcade/arcade_story_codes.h"
#include "scenes/common/blocks.h"

using rw::Color;
using rw::Quaternion;
using rw::Vector3;
namespace layout = scenes::arcade_layout;

namespace scenes {

namespace {

// Looks the bay up by name. If no bay has that name, the first one is returned, so a renamed bay
// puts the corner in the wrong place instead of stopping the build.
const layout::Bay& MoneyBay() {
  for (const layout::Bay& bay : layout::kBays)
    if (std::string(bay.name) == "BayMoneySlotDoor") return bay;
  return layout::kBays[0];
}

rw::SceneObject* Marker(rw::World& w, const char* name, rw::Transform* parent, Vector3 local,
                        Quaternion rotation = Quaternion::identity()) {
  rw::SceneObject* o = w.CreateObject(name, parent);
  o->transform().setLocalPosition(local);
  o->transform().setLocalRotation(rotation);
  return o;
}

// The source stays silent when the scene starts; the clip is there for a later trigger. Callers
// put it on the same object as the script it belongs to.
rw::SoundSource* Sound(rw::SceneObject* o, std::shared_ptr<rw::AudioClip> clip) {
  auto* s = o->AddComponent<rw::SoundSource>();
  s->setPlayOnAwake(false);
  s->setClip(std::move(clip));
  return s;
}

// A text label reads from the -z side of its object, while the corner's front is +z, so the half
// turn makes it face the player.
void Label(rw::World& w, const char* name, rw::Transform* parent, Vector3 local, const char* text,
           float size = 0.04f) {
  rw::SceneObject* o = Marker(w, name, parent, local, Quaternion::Euler(0, 180, 0));
  auto* label = o->AddComponent<rw::TextLabel>(text);
  label->fontSize = size;
  label->color = Color(1, 0.9f, 0.4f);
}

// A thin grabbable slip of paper money lying flat.
rw::SceneObject* Bill(rw::World& w, std::string name, Vector3 at, const char* tag) {
  // The position is in world space and the bill gets no parent, so callers convert from the
  // corner's coordinates first.
  rw::SceneObject* bill = LooseBox(w, std::move(name), at, {0.15f, 0.01f, 0.07f}, 0.01f,
                                   Paint(Color(0.45f, 0.7f, 0.45f), "BillGreen"));
  bill->setTag(tag);
  bill->AddComponent<rw::Grabbable>();
  return bill;
}

void BuildPenguinMachine(rw::World& w, rw::Transform* root) {
  rw::SceneObject* machine = Marker(w, "PenguinMachine", root, {0.35f, 0, 0});
  rw::Transform* m = &machine->transform();
  StaticBlock(w, "Cabinet", {0, 0.5f, 0}, {0.6f, 1.0f, 0.5f},
              Paint(Color(0.55f, 0.25f, 0.6f), "PenguinMachinePurple"), m);
  // The penguin waits on the cabinet inside a glass case that goes once the money is in.
  rw::SceneObject* glass = Marker(w, "GlassCase", m, {0, 1.15f, 0});
  glass->transform().setLocalScale({0.4f, 0.3f, 0.4f});
  glass->AddComponent<rw::Renderer>(rw::MeshKind::Box, Paint(Color(0.7f, 0.85f, 1, 0.3f), "Glass"));
  // The centre is half the penguin's height above the cabinet's top: 1.0 + 0.16 / 2 = 1.08.
  rw::SceneObject* penguin = LooseBox(w, kPenguinName, m->TransformPoint({0, 1.08f, 0}),
                                      {0.1f, 0.16f, 0.08f}, 0.3f, Paint(Color(1, 0.55f, 0.75f), "PenguinPink"));
  penguin->GetComponent<rw::Rigidbody>()->setIsKinematic(true);
  // The glass case is only drawn and has no collider, so it is this flag, not the glass, that
  // keeps hands off the penguin.
  penguin->AddComponent<rw::Grabbable>()->ignoreGrab = true;
  // The tray in front, where a penguin freed in an earlier run stands.
  StaticBlock(w, "PenguinTray", {0, 0.98f, 0.33f}, {0.3f, 0.04f, 0.16f},
              Paint(Color(0.3f, 0.3f, 0.32f)), m);
  // The tray's top is at 1.0 and the penguin's half height is 0.08, which leaves 5 mm of
  // clearance.
  rw::SceneObject* penguinPlace = Marker(w, "PenguinSetPlace", m, {0, 1.085f, 0.33f});

  // The slot on the cabinet's front, at chest height.
  StaticBlock(w, "SlotPlate", {0, 0.9f, 0.255f}, {0.2f, 0.08f, 0.01f},
              Paint(Color(0.1f, 0.1f, 0.1f), "SlotBlack"), m);
  // The volume runs from z 0.25, the cabinet's front face, to 0.35, so a bill held up to the plate
  // is inside it before it touches the cabinet.
  rw::SceneObject* slot = TriggerBox(w, "MoneySlot", {0, 0.9f, 0.3f},
                                     {0.2f, 0.1f, 0.1f}, m);
  auto* cube = slot->AddComponent<DollarDetectionCube>();
  Sound(slot, rw::placeholder::Chord("MoneySlotChime", 0.8, {660, 880, 1320}));
  rw::SceneObject* swallowed = Marker(w, "SwallowedBill", &slot->transform(), {0, 0, -0.03f});
  cube->setTheTransform = &swallowed->transform();
  // Despite the field's name, this is the penguin's place on the tray.
  cube->pogsSetTransform = &penguinPlace->transform();
  cube->penguinInside = penguin;
  cube->dropCube = glass;
  rw::SceneObject* sign = Marker(w, "InsertDollarSign", m, {0, 0.97f, 0.27f});
  // The script gets the sign's parent object; the text hangs below it and follows whatever is done
  // to it.
  cube->moneyMoney = sign;
  Label(w, "Text", &sign->transform(), {0, 0, 0}, "INSERT $1 - FREE THE PENGUIN");

  // The dollar on the counter, with the slide it makes into the slot.
  StaticBlock(w, "Counter", {-0.45f, 0.425f, 0.05f}, {0.6f, 0.85f, 0.4f},
              Paint(Color(0.4f, 0.3f, 0.2f), "CounterWood"), root);
  rw::SceneObject* dollar = Bill(w, kDollarName, root->TransformPoint({-0.25f, 0.86f, 0.05f}),
                                 DollarDetectionCube::kBillTag);
  auto* insert = dollar->AddComponent<rw::Animator>();
  insert->setController(rw::OneShotController(
      DollarDetectionCube::kInsertState,
      rw::clips::Move("InserMoney", "", {0, 0, 0.03f}, Quaternion::identity(), {0, 0, -0.12f},
                      Quaternion::identity(), 1.2)));
  // Off from the start, so the slide does not move the dollar while it still lies on the counter.
  insert->setEnabled(false);
}

// The tip jar: nine bills on the counter, and a jar on the floor of the corner to drop them in.
void BuildTipJar(rw::World& w, rw::Transform* root) {
  // The height is the counter's top, 0.425 + 0.85 / 2, so the jar stands on the counter. The
  // bottom, the walls and the trigger are all offsets from this point and move with it; the sign
  // and the waiting bills have their own coordinates and must be moved by hand.
  const Vector3 jar{-0.45f, 0.85f, -0.1f};  // local to the corner
  StaticBlock(w, "TipJarBottom", jar + Vector3(0, 0.01f, 0), {0.3f, 0.02f, 0.2f},
              Paint(Color(0.8f, 0.9f, 1, 0.4f), "JarGlass"), root);
  // Low glass walls keep the bills in.
  const struct {
    const char* name;
    // The offset is from the jar's base. The walls span 0.01 to 0.21 in height and the bottom 0 to
    // 0.02, so they overlap and leave no gap.
    Vector3 at, size;
  } walls[] = {{"TipJarFront", {0, 0.11f, 0.095f}, {0.3f, 0.2f, 0.01f}},
               {"TipJarBack", {0, 0.11f, -0.095f}, {0.3f, 0.2f, 0.01f}},
               {"TipJarLeft", {-0.145f, 0.11f, 0}, {0.01f, 0.2f, 0.2f}},
               {"TipJarRight", {0.145f, 0.11f, 0}, {0.01f, 0.2f, 0.2f}}};
  for (const auto& wall : walls)
    StaticBlock(w, wall.name, jar + wall.at, wall.size, Paint(Color(0.8f, 0.9f, 1, 0.4f), "JarGlass"), root);
  // As wide and deep as the space between the walls (0.28 by 0.18) and reaching 2 cm above their
  // rims. The bills waiting on the counter start at z 0.115, well in front of the volume's edge at
  // -0.01, so they do not count before they are dropped in.
  rw::SceneObject* volume = TriggerBox(w, kTipJarName, jar + Vector3(0, 0.11f, 0), {0.28f, 0.24f, 0.18f}, root);
  volume->AddComponent<BillCollector>();
  Label(w, "TipJarSign", root, {-0.45f, 1.15f, -0.1f}, "TIPS FOR ORVEX (9 BILLS)");
  // The collector's own constant sets how many bills there are, so the supply matches its goal;
  // the sign's "9" is plain text and must be changed along with it. Each bill starts 12 mm above
  // the last, more than its 10 mm thickness, so none overlap at the start.
  for (int i = 0; i < BillCollector::kBillsForAchievement; ++i)
    Bill(w, "Bill" + std::to_string(i), root->TransformPoint({-0.6f + 0.02f * i, 0.86f + 0.012f * i, 0.15f}),
         BillCollector::kBillTag);
}

void BuildPogDisplay(rw::World& w, rw::Transform* root) {
  StaticBlock(w, "PogShelf", {-1.2f, 0.45f, 0.05f}, {0.5f, 0.9f, 0.4f},
              Paint(Color(0.2f, 0.35f, 0.5f), "PogShelfBlue"), root);
  Label(w, "PogShelfSign", root, {-1.2f, 1.2f, 0.05f}, "POG DISPLAY");
  for (int i = 0; i < kPogSpotCount; ++i) {
    // Four spots land at x -1.35 to -1.05, each 8 cm wide with 2 cm between them. The shelf ends
    // at -0.95, so a fifth spot would be centred on its edge: raising kPogSpotCount needs a wider
    // shelf or closer spacing.
    const float x = -1.35f + 0.1f * static_cast<float>(i);
    rw::SceneObject* spot = TriggerBox(w, "PogSpot" + std::to_string(i),
                                       {x, 0.915f, 0.1f}, {0.08f, 0.03f, 0.08f}, root);
    spot->AddComponent<PogSnap>();
    rw::SceneObject* ring = Marker(w, "Ring", &spot->transform(), {0, -0.013f, 0});
    ring->transform().setLocalScale({0.07f, 0.002f, 0.07f});
    ring->AddComponent<rw::Renderer>(rw::MeshKind::Cylinder, Paint(Color(1, 0.85f, 0.3f), "PogRing"));
  }
}

// A small sliding door over a shelf holding the arcade's key; a button beside it slides it up.
void BuildPrizeDoor(rw::World& w, rw::Transform* root) {
  rw::SceneObject* corner = Marker(w, "PrizeDoorCorner", root, {1.05f, 0, 0});
  rw::Transform* c = &corner->transform();
  StaticBlock(w, "PrizeShelf", {0, 0.3f, 0}, {0.3f, 0.6f, 0.3f},
              Paint(Color(0.3f, 0.3f, 0.35f)), c);
  rw::SceneObject* key = LooseBox(w, "ArcadeKey", c->TransformPoint({0, 0.62f, 0}),
                                  {0.08f, 0.02f, 0.03f}, 0.05f, Paint(Color(0.9f, 0.8f, 0.2f), "Brass"));
  auto* keyBody = key->GetComponent<rw::Rigidbody>();
  keyBody->setIsKinematic(true);
  auto* keyBox = key->GetComponent<rw::BoxCollider>();
  // With its box off the key would drop through the shelf, which is why the body is kinematic as
  // well. Both are handed to the opener below and belong together: a body set free without its box
  // would fall.
  keyBox->setEnabled(false);
  key->AddComponent<rw::Grabbable>();
  rw::SceneObject* door = w.CreateObject("PrizeDoor", c);
  door->transform().setPosition(c->TransformPoint({0, 0.75f, 0.16f}));
  door->transform().setLocalScale({0.3f, 0.3f, 0.02f});
  door->AddComponent<rw::Renderer>(rw::MeshKind::Box, Paint(Color(0.6f, 0.6f, 0.65f), "DoorSteel"));
  // This is 0.35 m above the closed door, which is 0.3 m high, so at the marker the door clears
  // its old opening completely.
  rw::SceneObject* open = Marker(w, "PrizeDoorOpen", c, {0, 1.1f, 0.16f});
  auto* opener = corner->AddComponent<OpenArcadeDoor>();
  Sound(corner, rw::placeholder::Noise("PrizeDoorSlide", 1.0, 0.2f));
  opener->objectectA = door;
  opener->objectectB = open;
  opener->itsABoxCol = true;
  opener->keyBoxCollider = keyBox;
  opener->diceRigidbody = keyBody;
  rw::SceneObject* button = TriggerBox(w, "PrizeDoorButton", {0.2f, 0.95f, 0.16f},
                                       {0.05f, 0.05f, 0.03f}, c);
  button->AddComponent<rw::Renderer>(rw::MeshKind::Box, Paint(Color(0.9f, 0.2f, 0.2f), "ButtonRed"));
  auto* press = button->AddComponent<KeyPadKeypress>();
  press->doAnimate = false;
  press->arcadeMachine = true;
  // The handler runs long after this function has returned, so it keeps its own Ref and tests it
  // at each press; if the Ref is empty, the press does nothing. Repeated presses are passed on as
  // they come, with no check here.
  rw::Ref<OpenArcadeDoor> target = opener;
  press->keyPressed = [target] {
    if (target) target->OpenThatDoor();
  };
}

}  // namespace

void BuildMoneyCorner(ArcadeBuild& arcade) {
  rw::World& w = arcade.world;
  const layout::Bay& bay = MoneyBay();
  rw::SceneObject* root = w.CreateObject(kMoneyCorner);
  // The pose has to be set before the builders run. The dollar, the bills, the penguin and the key
  // are placed in world space through this transform and are not its children, so turning or
  // moving the root afterwards would leave them behind.
  root->transform().SetPositionAndRotation(bay.floor, Quaternion::Euler(0, bay.yaw, 0));
  rw::Transform* r = &root->transform();
  BuildPenguinMachine(w, r);
  BuildTipJar(w, r);
  BuildPogDisplay(w, r);
  BuildPrizeDoor(w, r);
  // Over the corner by the entrance: the year the arcade opened, which the staff took for their
  // door code.
  const std::string plaque = std::string("ORVEX'S ARCADE - SINCE ") + arcade_codes::kBreakRoom;
  Label(w, "Plaque", r, {0, 2.1f, -0.05f}, plaque.c_str(), 0.09f);
}

}  // namespace scenes
