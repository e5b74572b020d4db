/*
 * Builds the detective's office in code and registers it as a scene: RegisterOfficeScene hands
 * BuildOffice over as the builder, and BuildOffice makes the managers, then the player rig, then
 * the phone that needs the rig, then the set. The Build functions share no state beyond the world
 * and the layout constants, so a prop meets its furniture only because both compute from the same
 * constants, such as kDeskTop. Behaviour comes from components added here and wired by pointer to
 * markers, labels or renderers. Small helpers make the lights, labels, tagged walls and framed
 * pictures those functions repeat.
 */
#include "scenes/office/office_scene.h"

#include <string>

#include "core/game_pauser.h"
#include "core/painting_manager.h"
#include "core/poster_swapper.h"
#include "core/hint_system.h"
#include "core/scene_names.h"
#include "hands/attach_to_drawer.h"
#include "hands/fingertip_button.h"
#include "hands/grab_checks.h"
#include "hands/oculus_linear_drive.h"
#include "hands/wearing_hat.h"
#include "locomotion/locomotion_manager.h"
#include "office/change_time.h"
#include "platform/interaction/grabbable.h"
#include "platform/interaction/teleport_surfaces.h"
#include "platform/media/placeholders.h"
#include "platform/media/sound.h"
#include "platform/media/text.h"
#include "platform/media/visuals.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "scenes/common/blocks.h"
#include "scenes/office/office_computer.h"
#include "scenes/office/office_doors.h"
#include "scenes/office/office_layout.h"
#include "scenes/office/office_room.h"
#include "scenes/prefabs/player_rig.h"
#include "scenes/prefabs/smart_phone.h"
#include "story/fan_rotation.h"
#include "story/make_it_blink.h"
#include "story/playsound.h"

using rw::Color;
using rw::Vector3;

namespace scenes {

namespace {

using namespace office;

// Angles are in degrees. The range of 8 is the same for each light made here, so a larger room
// would need it raised in this one place.
void AddLight(rw::World& w, const char* name, Vector3 position, Vector3 euler, rw::LightType type,
              float intensity, Color color = Color::white()) {
  rw::SceneObject* o = w.CreateObject(name);
  o->transform().SetPositionAndRotation(position, rw::Quaternion::Euler(euler));
  auto* light = o->AddComponent<rw::Light>();
  light->type = type;
  light->intensity = intensity;
  light->color = color;
  light->range = 8;
}

// With a parent, the position and rotation are relative to it; without one they are world values.
// The label is returned so that a caller can change its alignment or add components to its object.
rw::TextLabel* Label(rw::World& w, const char* name, const std::string& text, Vector3 at,
                     rw::Quaternion rotation, float size, Color color, rw::Transform* parent = nullptr) {
  rw::SceneObject* o = w.CreateObject(name, parent);
  o->transform().setLocalPosition(at);
  o->transform().setLocalRotation(rotation);
  auto* label = o->AddComponent<rw::TextLabel>(text);
  label->fontSize = size;
  label->width = 0;
  label->color = color;
  return label;
}

// Walls the head must not enter are tagged "HeadFade": putting the head into one blacks the view.
rw::SceneObject* Wall(rw::World& w, const char* name, Vector3 centre, Vector3 size,
                      const std::shared_ptr<rw::Material>& paint) {
  rw::SceneObject* wall = StaticBlock(w, name, centre, size, paint);
  wall->setTag("HeadFade");
  return wall;
}

}  // namespace

namespace office {

// The floor, ceiling and walls are 0.1 thick and centred 0.05 outside the room's bounds, so their
// inner faces lie exactly on the layout constants. The floor's top, for example, is at -0.05 +
// 0.05 = 0, the height the player stands at.
void BuildRoom(rw::World& w) {
  const float width = kRoomHalfWidth * 2;
  const float depth = kFarWallZ - kNearWallZ;
  const float midZ = (kFarWallZ + kNearWallZ) * 0.5f;
  rw::SceneObject* floor = StaticBlock(w, "Floor", {0, -0.05f, midZ}, {width, 0.1f, depth},
                                       Paint(Color(0.42f, 0.32f, 0.26f), "Carpet"));
  floor->AddComponent<rw::TeleportArea>();
  StaticBlock(w, "Ceiling", {0, kCeiling + 0.05f, midZ}, {width, 0.1f, depth},
              Paint(Color(0.93f, 0.92f, 0.88f)));
  auto wall = Paint(Color(0.74f, 0.7f, 0.56f), "Wallpaper");
  const float h = kCeiling * 0.5f;
  Wall(w, "WallNear", {0, h, kNearWallZ - 0.05f}, {width, kCeiling, 0.1f}, wall);
  Wall(w, "WallLeft", {-kRoomHalfWidth - 0.05f, h, midZ}, {0.1f, kCeiling, depth}, wall);
  Wall(w, "WallRight", {kRoomHalfWidth + 0.05f, h, midZ}, {0.1f, kCeiling, depth}, wall);
  // The far wall leaves the office doorway.
  const float doorLeft = kDoorHinge.x - kDoorWidth, doorRight = kDoorHinge.x;
  // The hinge is on the door's right edge, so the opening runs from there one door width to the
  // left. The three pieces around it share this depth and must keep to the same two edges, or a
  // gap or overlap shows beside the door.
  const float farZ = kFarWallZ + 0.05f;
  // Each side piece is centred midway between the room's side and the door's edge, and is as wide
  // as the distance between them. If the half width were 2.5 and doorLeft 0.5, the centre would be
  // -1 and the width 3, covering -2.5 to 0.5.
  Wall(w, "WallFarLeft", {(-kRoomHalfWidth + doorLeft) * 0.5f, h, farZ},
       {doorLeft + kRoomHalfWidth, kCeiling, 0.1f}, wall);
  Wall(w, "WallFarRight", {(kRoomHalfWidth + doorRight) * 0.5f, h, farZ},
       {kRoomHalfWidth - doorRight, kCeiling, 0.1f}, wall);
  // Fills the opening from the door's head up to the ceiling, with its centre halfway between
  // those heights.
  Wall(w, "Lintel", {(doorLeft + doorRight) * 0.5f, (kDoorHeight + kCeiling) * 0.5f, farZ},
       {kDoorWidth, kCeiling - kDoorHeight, 0.1f}, wall);
  // The hallway beyond the door, dim.
  auto hall = Paint(Color(0.3f, 0.3f, 0.34f));
  // The hallway is centred on the doorway, not on the room, so it follows the door if the hinge
  // moves.
  const float hallX = (doorLeft + doorRight) * 0.5f;
  // Unlike the office floor, this one gets no TeleportArea here. It reaches 2 beyond the far
  // wall's inner face, just where the front of the back wall begins.
  StaticBlock(w, "HallFloor", {hallX, -0.05f, kFarWallZ + 1}, {2, 0.1f, 2}, hall);
  Wall(w, "HallBack", {hallX, h, kFarWallZ + 2.05f}, {2, kCeiling, 0.1f}, hall);

  AddLight(w, "CeilingLamp", {0, kCeiling - 0.2f, 1.0f}, {90, 0, 0}, rw::LightType::Point, 1.1f,
           Color(1, 0.95f, 0.85f));
  // A directional light shines the same way everywhere, so its angles decide the look and its
  // position hardly matters.
  AddLight(w, "WindowLight", {0, 2.5f, -1}, {40, 20, 0}, rw::LightType::Directional, 0.6f);
  AddLight(w, "HallLamp", {hallX, 2.4f, kFarWallZ + 1}, {90, 0, 0}, rw::LightType::Point, 0.4f);
}

// The desk is fixed blocks, while the drawer is a separate body with its own children. Sizes of
// the pedestal and drawer depend on each other, so change them together.
void BuildDesk(rw::World& w) {
  auto wood = Paint(Color(0.42f, 0.26f, 0.14f), "Desk");
  // Centre height of the 0.04 thick top, which puts its upper surface exactly at kDeskTop, where
  // the props are placed.
  const float topY = kDeskTop - 0.02f;
  StaticBlock(w, "DeskTop", {0, topY, 0.85f}, {1.6f, 0.04f, 0.62f}, wood);
  StaticBlock(w, "DeskLeft", {-0.77f, topY * 0.5f, 0.85f}, {0.04f, topY, 0.6f}, wood);
  // It is 0.1 shorter than topY and centred at half of it, which leaves 0.05 free at the floor and
  // 0.05 below topY.
  StaticBlock(w, "DeskModesty", {0, topY * 0.5f, 1.14f}, {1.5f, topY - 0.1f, 0.02f}, wood);
  // The right pedestal: two sides and a floor around the drawer, open at the front.
  StaticBlock(w, "PedestalInner", {0.42f, topY * 0.5f, 0.85f}, {0.02f, topY, 0.6f}, wood);
  // The sides' inner faces are at x 0.43 and 0.77, a clear width of 0.34. The drawer's front fills
  // that width, and its 0.32 wide body has 0.01 to spare on each side.
  StaticBlock(w, "PedestalOuter", {0.78f, topY * 0.5f, 0.85f}, {0.02f, topY, 0.6f}, wood);
  StaticBlock(w, "PedestalFloor", {0.6f, 0.05f, 0.85f}, {0.34f, 0.1f, 0.6f}, wood);

  // The drawer slides out towards the player by its handle.
  rw::SceneObject* closed = w.CreateObject("DrawerClosed");
  // The two end markers are root objects, not children of the drawer: as children they would move
  // with it and the ends of its travel would shift.
  closed->transform().setPosition({0.6f, 0.58f, 0.86f});
  rw::SceneObject* open = w.CreateObject("DrawerOpen");
  // The travel is 0.86 - 0.5 = 0.36 towards the player. Fully open, the drawer's back is at z
  // 0.74, still inside the pedestal, which starts at 0.55.
  open->transform().setPosition({0.6f, 0.58f, 0.5f});
  rw::SceneObject* drawer = w.CreateObject("DeskDrawer");
  drawer->setTag("Drawer");
  drawer->transform().setPosition(closed->transform().position());
  // Kinematic, so gravity and collisions don't move the drawer; its position is left to the linear
  // drive.
  drawer->AddComponent<rw::Rigidbody>()->setIsKinematic(true);
  auto inside = Paint(Color(0.55f, 0.38f, 0.22f));
  StaticBlock(w, "Bottom", {0, -0.06f, 0}, {0.32f, 0.01f, 0.5f}, inside, &drawer->transform())
      ->setTag("Drawer");
  StaticBlock(w, "Front", {0, 0, -0.26f}, {0.34f, 0.14f, 0.02f}, wood, &drawer->transform())
      ->setTag("Drawer");
  StaticBlock(w, "Back", {0, -0.02f, 0.24f}, {0.32f, 0.1f, 0.01f}, inside, &drawer->transform());
  rw::SceneObject* handle = w.CreateObject("DrawerHandle", &drawer->transform());
  handle->transform().setLocalPosition({0, 0.02f, -0.29f});
  handle->transform().setLocalScale({0.12f, 0.02f, 0.03f});
  handle->AddComponent<rw::Renderer>(rw::MeshKind::Box, Paint(Color(0.8f, 0.72f, 0.3f)));
  auto* grip = handle->AddComponent<rw::BoxCollider>();
  // As a trigger the handle can be reached into by a hand without pushing against it.
  grip->setIsTrigger(true);
  auto* slide = drawer->AddComponent<OculusLinearDrive>();
  // The drive needs both ends and at least this one grab point. The drawer starts at the closed
  // marker's position, so it begins at one end of its travel.
  slide->startPosition = &closed->transform();
  slide->endPosition = &open->transform();
  slide->grabPoints = {grip};
  // From the drawer's floor up to its rim, so whatever lies in it is inside.
  rw::SceneObject* volume = TriggerBox(w, "DrawerInside", {0, -0.02f, 0}, {0.3f, 0.07f, 0.46f},
                                       &drawer->transform());
  // The volume's underside, -0.02 - 0.035 = -0.055, meets the top of the drawer's bottom board.
  // The card, centred at -0.05, therefore lies within it from the start.
  volume->AddComponent<AttachToDrawer>()->parentObject = drawer;

  // A trading card waits in the drawer.
  rw::SceneObject* cardSpot = w.CreateObject("TradingCardSpot", &drawer->transform());
  // The spot is a child of the drawer and so moves with it, while the card is a loose root object.
  // Set this local position before the card is made, because the card copies the spot's world
  // position once.
  cardSpot->transform().setLocalPosition({0.05f, -0.05f, 0.05f});
  rw::SceneObject* card = LooseBox(w, "TradingCard" + std::to_string(kDrawerCard),
                                   cardSpot->transform().position(), {0.063f, 0.003f, 0.088f}, 0.01f,
                                   Paint(Color(0.9f, 0.85f, 0.2f)));
  card->AddComponent<rw::Grabbable>();
  auto* cardCheck = card->AddComponent<CheckIfTCGrabbed>();
  // The card's number goes into a field named for pogs; the same constant forms the object's name,
  // so the two stay in step.
  cardCheck->pogNum = kDrawerCard;
  cardCheck->pogsSetTransform = &cardSpot->transform();
}

// Things the player can pick up get a Grabbable, while the fan and the bell stay where they are
// put. Heights are offsets from kDeskTop.
void BuildDeskProps(rw::World& w) {
  // The hat: a fedora on the desk's left, its collider ("DetectiveHat", tagged "Hat") on a child.
  rw::SceneObject* hat = w.CreateObject("DetectiveFedora");
  // Half of the collider's 0.09 height, so the hat starts resting on the desk rather than sunk
  // into it or dropping onto it.
  hat->transform().setPosition({-0.6f, kDeskTop + 0.045f, 0.7f});
  hat->AddComponent<rw::Rigidbody>()->setMass(0.2f);
  hat->AddComponent<rw::Grabbable>();
  hat->AddComponent<WearingHat>();
  rw::SceneObject* shape = w.CreateObject("DetectiveHat", &hat->transform());
  // The tag sits on the child that holds the collider, not on the root with the body, so code that
  // looks for the tag has to test the collider's object.
  shape->setTag("Hat");
  shape->AddComponent<rw::BoxCollider>()->setSize({0.28f, 0.09f, 0.28f});
  auto felt = Paint(Color(0.3f, 0.25f, 0.2f), "Felt");
  rw::SceneObject* brim = w.CreateObject("Brim", &hat->transform());
  brim->transform().setLocalPosition({0, -0.04f, 0});
  brim->transform().setLocalScale({0.3f, 0.005f, 0.3f});
  brim->AddComponent<rw::Renderer>(rw::MeshKind::Cylinder, felt);
  rw::SceneObject* crown = w.CreateObject("Crown", &hat->transform());
  crown->transform().setLocalPosition({0, 0.0f, 0});
  crown->transform().setLocalScale({0.18f, 0.04f, 0.18f});
  crown->AddComponent<rw::Renderer>(rw::MeshKind::Cylinder, felt);
  rw::SceneObject* band = w.CreateObject("Band", &hat->transform());
  band->transform().setLocalPosition({0, -0.025f, 0});
  // Slightly wider than the crown, 0.185 against 0.18; at the same width the two surfaces would
  // coincide and the band would not show cleanly.
  band->transform().setLocalScale({0.185f, 0.01f, 0.185f});
  band->AddComponent<rw::Renderer>(rw::MeshKind::Cylinder, Paint(Color(0.1f, 0.08f, 0.08f)));

  // A pog on the desk, shown back at its spot once collected.
  rw::SceneObject* spot = w.CreateObject("Pog" + std::to_string(kDeskPog) + "Spot");
  // A separate root marker, so it keeps the place on the desk while the pog is carried about.
  spot->transform().setPosition({-0.3f, kDeskTop + 0.004f, 0.62f});
  rw::SceneObject* pog = w.CreateObject("Pog" + std::to_string(kDeskPog));
  pog->transform().setPosition(spot->transform().position());
  pog->transform().setLocalScale({0.045f, 0.002f, 0.045f});
  pog->AddComponent<rw::Renderer>(rw::MeshKind::Cylinder, Paint(Color(0.2f, 0.75f, 0.4f)));
  // The size is multiplied by the object's scale: 2 x 0.002 gives a box 0.004 high, and 1 x 0.045
  // gives its width.
  pog->AddComponent<rw::BoxCollider>()->setSize({1, 2, 1});
  pog->AddComponent<rw::Rigidbody>()->setMass(0.01f);
  pog->AddComponent<rw::Grabbable>();
  auto* check = pog->AddComponent<CheckIfPogGrabbed>();
  check->pogNum = kDeskPog;
  check->pogsSetTransform = &spot->transform();

  // A mug of coffee, because of course.
  LooseBox(w, "CoffeeMug", {-0.62f, kDeskTop + 0.05f, 1.0f}, {0.08f, 0.1f, 0.08f}, 0.3f,
           Paint(Color(0.85f, 0.85f, 0.8f)))
      ->AddComponent<rw::Grabbable>();

  // A desk fan at the back right corner, its head facing the chair: the blades turn about the
  // head's own z axis, which points at the player.
  auto chrome = Paint(Color(0.7f, 0.72f, 0.75f), "FanChrome");
  StaticBlock(w, "DeskFanBase", {0.62f, kDeskTop + 0.015f, 1.04f}, {0.14f, 0.03f, 0.12f}, chrome);
  StaticBlock(w, "DeskFanStem", {0.62f, kDeskTop + 0.12f, 1.04f}, {0.02f, 0.18f, 0.02f}, chrome);
  rw::SceneObject* fan = w.CreateObject("DeskFan");
  // The head stands 0.04 in front of the stem, because the blades reach 0.1 down from the hub and
  // the stem's top is only 0.03 below it. In the same plane they would cut through it.
  fan->transform().setPosition({0.62f, kDeskTop + 0.24f, 1.0f});
  fan->AddComponent<Fan_Rotation>()->speed = 540;
  for (int i = 0; i < 3; ++i) {
    rw::SceneObject* blade = w.CreateObject("Blade", &fan->transform());
    blade->transform().setLocalRotation(rw::Quaternion::Euler(0, 0, 120.0f * static_cast<float>(i)));
    // Uses the rotation set just above, so that must come first. Moving out by half the blade's
    // length puts its inner end on the hub: blade 1, turned 120 degrees, is centred near (-0.025,
    // 0.043, 0).
    blade->transform().setLocalPosition(blade->transform().localRotation() * Vector3(0.05f, 0, 0));
    blade->transform().setLocalScale({0.1f, 0.035f, 0.004f});
    blade->AddComponent<rw::Renderer>(rw::MeshKind::Box, Paint(Color(0.35f, 0.55f, 0.75f), "FanBlade"));
  }

  // The service bell at the desk's front right corner: a fingertip on its plunger rings it.
  rw::SceneObject* bell = w.CreateObject("DeskBell");
  bell->transform().setPosition({0.62f, kDeskTop, 0.64f});
  rw::SceneObject* dome = w.CreateObject("Dome", &bell->transform());
  dome->transform().setLocalPosition({0, 0.025f, 0});
  dome->transform().setLocalScale({0.08f, 0.05f, 0.08f});
  dome->AddComponent<rw::Renderer>(rw::MeshKind::Sphere, Paint(Color(0.85f, 0.7f, 0.25f), "BellBrass"));
  rw::SceneObject* plunger = w.CreateObject("Plunger", &bell->transform());
  plunger->transform().setLocalPosition({0, 0.06f, 0});
  auto* volume = plunger->AddComponent<rw::BoxCollider>();
  // This box spans 0.045 to 0.075 above the desk while the dome ends at 0.05, so a finger coming
  // from above meets the plunger first.
  volume->setSize({0.04f, 0.03f, 0.04f});
  volume->setIsTrigger(true);
  auto* ring = plunger->AddComponent<rw::SoundSource>();
  // The second tone is about a fifth above the first and the third is its octave, 2 x 1318.5 =
  // 2637.
  ring->setClip(rw::placeholder::Chord("DeskBellRing", 0.9, {1318.5f, 1975.5f, 2637.0f}));
  // Without this the bell would ring as soon as the scene starts.
  ring->setPlayOnAwake(false);
  rw::Ref<Playsound> rings = plunger->AddComponent<Playsound>();
  // The handler keeps a Ref and tests it on each press, so a press does nothing once the Ref is
  // empty.
  plunger->AddComponent<FingertipButton>()->buttonPressed = [rings] {
    if (rings) rings->Clicky();
  };
}

// The player looks towards +z at this wall, so each layer nearer the viewer has a smaller z. Text
// is kept a few millimetres in front of its backing so that the two surfaces don't flicker through
// each other.
void BuildWalls(rw::World& w) {
  // The clock above the desk, on the far wall: the device's own time.
  rw::SceneObject* clock = w.CreateObject("OfficeClock");
  clock->transform().setPosition({-0.6f, 2.15f, kFarWallZ - 0.02f});
  rw::SceneObject* face = w.CreateObject("Face", &clock->transform());
  // A cylinder's flat ends point along y; the quarter turn about x makes one of them face the room
  // as the dial.
  face->transform().setLocalRotation(rw::Quaternion::Euler(90, 0, 0));
  face->transform().setLocalScale({0.4f, 0.01f, 0.4f});
  face->AddComponent<rw::Renderer>(rw::MeshKind::Cylinder, Paint(Color(0.95f, 0.95f, 0.9f)));
  const Color ink{0.08f, 0.08f, 0.1f};
  auto* time = clock->AddComponent<ChangeTime>();
  time->hourText = Label(w, "Hour", "12", {-0.02f, 0, -0.015f}, rw::Quaternion::identity(), 0.09f,
                         ink, &clock->transform());
  // The hour ends at a fixed right edge and the minutes begin at a fixed left edge, so neither
  // runs into the colon when the hour has one digit or two.
  time->hourText->alignment = rw::TextAlignment::MiddleRight;
  Label(w, "Colon", ":", {0, 0.005f, -0.015f}, rw::Quaternion::identity(), 0.09f, ink,
        &clock->transform());
  time->minuteText = Label(w, "Minute", "00", {0.02f, 0, -0.015f}, rw::Quaternion::identity(),
                           0.09f, ink, &clock->transform());
  time->minuteText->alignment = rw::TextAlignment::MiddleLeft;

  // The case board: the first hint of what to do.
  rw::SceneObject* board = StaticBlock(w, "CaseBoard", {-1.7f, 1.55f, kFarWallZ - 0.02f},
                                       {1.2f, 0.8f, 0.02f}, Paint(Color(0.62f, 0.45f, 0.3f)));
  (void)board;
  // The board's front is at kFarWallZ - 0.03, and the text lies 0.005 before it.
  Label(w, "CaseBoardText",
        "CASE FILE #118\n\nLog in at the computer:\nyour case notes hold\nthe door code.",
        {-1.7f, 1.55f, kFarWallZ - 0.035f}, rw::Quaternion::identity(), 0.075f, ink);
  // The neon over the case board flashes once a second.
  Label(w, "CaseOpenNeon", "CASE OPEN", {-1.7f, 2.1f, kFarWallZ - 0.03f}, rw::Quaternion::identity(),
        0.12f, Color(1.0f, 0.25f, 0.35f))
      ->sceneObject()
      .AddComponent<MakeItBlink>();
  Label(w, "CalendarText", "DECEMBER 1994", {0.35f, 1.95f, kFarWallZ - 0.01f},
        rw::Quaternion::identity(), 0.06f, Color(0.6f, 0.1f, 0.1f));
}

}  // namespace office

namespace {

// A framed picture on a wall: a board of colour with what it shows written on it.
rw::SceneObject* Picture(rw::World& w, const char* name, const char* shows, Vector3 at, float yaw,
                         rw::Vector2 size, Color color, bool shown = true) {
  // The yaw must turn the picture's +z into its wall: -90 for the left wall, 90 for the right, 180
  // for the near one. The text and face then look into the room.
  rw::SceneObject* o = w.CreateObject(name);
  o->transform().SetPositionAndRotation(at, rw::Quaternion::Euler(0, yaw, 0));
  rw::SceneObject* frame = w.CreateObject("Frame", &o->transform());
  // The frame lies just behind the face, from z 0.001 to 0.011, and is 0.06 larger in both
  // directions, which shows as a border of 0.03 on each side.
  frame->transform().setLocalPosition({0, 0, 0.006f});
  frame->transform().setLocalScale({size.x + 0.06f, size.y + 0.06f, 0.01f});
  frame->AddComponent<rw::Renderer>(rw::MeshKind::Box, Paint(Color(0.25f, 0.17f, 0.1f)));
  rw::SceneObject* face = w.CreateObject("Face", &o->transform());
  face->transform().setLocalScale({size.x, size.y, 1});
  face->AddComponent<rw::Renderer>(rw::MeshKind::Quad, Paint(color));
  Label(w, "Text", shows, {0, 0, -0.004f}, rw::Quaternion::identity(), 0.05f,
        Color(0.97f, 0.95f, 0.9f), &o->transform());
  // Hidden pictures are built in full and only switched off, so they can be shown later without
  // building anything.
  o->SetActive(shown);
  return o;
}

}  // namespace

namespace office {

// The manager gets a pointer to each picture it may show or hide. Some places hold two pictures,
// one shown and one hidden at the start.
void BuildDecorations(rw::World& w) {
  constexpr float right = kRoomHalfWidth - 0.02f, left = -kRoomHalfWidth + 0.02f;
  constexpr float nearZ = kNearWallZ + 0.02f;
  const rw::Vector2 painting{0.7f, 0.5f}, poster{0.5f, 0.7f};
  auto* decor = w.CreateObject("Decorations")->AddComponent<PaintingManager>();
  decor->logoPainting = Picture(w, "LogoPainting", "THE STUDIO\nthat made\nthis game",
                                {left, 1.6f, 0.3f}, -90, painting, Color(0.2f, 0.3f, 0.6f));
  // Hangs at exactly the same place as the logo painting, so the two must not be shown together;
  // the two other pairs below follow the same rule.
  decor->ratingPainting = Picture(w, "RatingPainting", "RATED\nGOLD STAR\nDETECTIVE",
                                  {left, 1.6f, 0.3f}, -90, painting, Color(0.7f, 0.55f, 0.1f), false);
  decor->old80sPhoto = Picture(w, "Old80sPhoto", "SUMMER 1987\nthe old gang", {left, 1.5f, -0.8f},
                               -90, {0.45f, 0.35f}, Color(0.5f, 0.4f, 0.3f));
  decor->eightiesPoster = Picture(w, "EightiesPoster", "TOTALLY\nEIGHTIES", {left, 1.5f, -0.8f},
                                  -90, poster, Color(0.8f, 0.2f, 0.6f), false);
  decor->phoneInstructions =
      Picture(w, "PhoneInstructions", "YOUR PHONE\nhold it, press the\nround key; call the\nhint line",
              {right, 1.5f, 1.6f}, 90, poster, Color(0.15f, 0.45f, 0.3f));
  decor->controllerInstructions =
      Picture(w, "ControllerInstructions", "HANDS\ngrip: grab\npoint: press\nstick: teleport",
              {right, 1.5f, 0.0f}, 90, poster, Color(0.3f, 0.3f, 0.35f));
  decor->qmvPoster = Picture(w, "QmvPoster", "NOW SHOWING\nTHE ARCADE\nON MAIN ST.",
                             {0, 1.6f, nearZ}, 180, poster, Color(0.6f, 0.15f, 0.15f));
  decor->qmvEndPoster = Picture(w, "QmvEndPoster", "THE ARCADE\nCLOSED\nFOR GOOD", {0, 1.6f, nearZ},
                                180, poster, Color(0.1f, 0.1f, 0.15f), false);
  // This one starts hidden too but has a place of its own, with no picture to replace.
  decor->kivoBeatPoster = Picture(w, "KivoBeatPoster", "THE BEAT\nGOES ON", {1.3f, 1.6f, nearZ},
                                  180, poster, Color(0.2f, 0.2f, 0.7f), false);

  // The controllers poster: the headset's own controllers where the store knows them.
  rw::SceneObject* controllers = Picture(w, "ControllerPoster", "YOUR\nCONTROLLERS",
                                         {right, 1.5f, 0.8f}, 90, poster, Color(0.4f, 0.4f, 0.45f));
  auto* swap = controllers->AddComponent<PosterSwapper>();
  // Finds the coloured face by the child name that Picture gives it, so renaming it there means
  // changing it here as well. The frame has its own renderer, which is not passed on.
  swap->posterRenderer = controllers->transform().Find("Face")->sceneObject().GetComponent<rw::Renderer>();
  swap->oculusPoster = Paint(Color(0.15f, 0.35f, 0.55f), "HeadsetControllers");
}

}  // namespace office

namespace {

// The pauser is made only when the world has none, so one that already exists is kept rather than
// doubled.
void BuildOffice(rw::World& w) {
  w.CreateObject("HintSystem")->AddComponent<HintSystem>();
  w.CreateObject("LocomotionManager")->AddComponent<LocomotionManager>();
  // Started directly (not from the title), the office makes the run's pauser itself.
  if (!w.FindFirstOfKind<GamePauser>(true)) w.CreateObject("GamePauser")->AddComponent<GamePauser>();
  // The player starts at the origin facing +z, towards the desk, whose front edge is at z 0.54.
  // The layout's left and right are meant from here.
  const PlayerRig rig = CreatePlayerRig(w, Vector3::zero(), rw::Quaternion::identity());
  // The phone lies on the desk, screen up, and rings with the case's first call soon after the
  // player arrives; the hotline's hints follow the progress (the password, then the door).
  PhoneSetup phone;
  phone.testingGame = true;
  phone.caller = "The Chief";
  phone.musicPlaying = false;
  // Needs the finished rig, so it must follow CreatePlayerRig. It can come before the desk because
  // the spot is a layout constant and not read from the desk.
  PlacePhone(w, rig, phone, kPhoneSpot, rw::Quaternion::Euler(80, 0, 0));
  BuildRoom(w);
  BuildDesk(w);
  BuildDeskProps(w);
  BuildComputer(w);
  BuildDoors(w);
  BuildWalls(w);
  BuildDecorations(w);
}

}  // namespace

// Registers the rig and phone prefabs along with the scene, since BuildOffice creates both.
// BuildOffice is passed as a function, not called here.
void RegisterOfficeScene(rw::World& world) {
  RegisterPlayerRigPrefabs(world);
  RegisterPhonePrefabs(world);
  world.RegisterScene(scene_names::kOfficeStart, BuildOffice);
}

}  // namespace scenes
