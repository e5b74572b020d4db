// The title VCR: a black recorder on top of the television. Its door (left) opens inwards over
// the tape slot; the three buttons (right) are pressed with a fingertip.
//
//   "VCR"                      VCRManager; the door-noise speaker
//     "Case"                   the look of the recorder (no collider: the slot is hollow)
//     "CaseBack"               solid box over the back two thirds, behind a seated tape
//     "TapeDoor"               hinge on the door's top edge: Animator whose "DVDOpen" and
//       "DoorPanel"            "DVDClose" clips swing it 80 degrees in and back
//     "DVDCollideSpot"         the slot: trigger sphere before the door, VCRColliderScript; a
//                              seated tape hangs here
//     "EjectButton", "RecordButton", "PlayButton"   trigger box, EjectButton,
//       "Cap"                                        VCRButtonPressManager, Animator ("Press")
//     "PlaySpeaker"            the running tape
//   "SceneChanger"             MySceneLoader (its sceneAfter is chosen by Play)

#include "core/eject_button.h"
#include "core/my_scene_loader.h"
#include "core/vcr_button_press_manager.h"
#include "core/vcr_collider_script.h"
#include "core/vcr_manager.h"
#include "platform/media/animation.h"
#include "platform/media/placeholders.h"
#include "platform/media/sound.h"
#include "platform/media/text.h"
#include "platform/media/visuals.h"
#include "platform/physics/collider.h"
#include "scenes/common/blocks.h"
#include "scenes/common/melody.h"
#include "scenes/title/title_parts.h"

using rw::Color;
using rw::Vector3;

namespace scenes::title {

namespace {

constexpr float kWidth = 0.44f, kHeight = 0.09f, kDepth = 0.34f;
constexpr float kDoorX = -0.07f;            // centre of the door, from the VCR's centre
constexpr float kDoorWidth = 0.20f, kDoorHeight = 0.032f;
constexpr float kDoorTopY = 0.022f;         // the hinge, from the VCR's centre
constexpr float kSeatDepth = 0.06f;         // a seated tape's centre behind the front
constexpr Vector3 kDoorHinge{kDoorX, kDoorTopY, -kDepth / 2 - 0.003f};
constexpr float kDoorOpenDegrees = -80;     // negative about X swings the lower edge inwards
constexpr Vector3 kCapRest{0, 0, 0.003f};   // a button's cap, in the button's frame
constexpr Vector3 kCapTravel{0, 0, 0.005f};

std::shared_ptr<rw::AnimatorController> DoorController() {
  static const auto controller = [] {
    const rw::Quaternion shut = rw::Quaternion::identity();
    const rw::Quaternion open = rw::Quaternion::Euler(kDoorOpenDegrees, 0, 0);
    auto c = std::make_shared<rw::AnimatorController>();
    c->AddState("Shut", 0);
    c->AddState("DVDOpen", rw::clips::Move("DVDOpen", "", kDoorHinge, shut, kDoorHinge, open, 0.5));
    c->AddState("DVDClose", rw::clips::Move("DVDClose", "", kDoorHinge, open, kDoorHinge, shut, 0.5));
    return c;
  }();
  return controller;
}

std::shared_ptr<rw::AnimatorController> ButtonController() {
  static const auto controller = [] {
    auto c = std::make_shared<rw::AnimatorController>();
    c->AddState("Up", 0);
    c->AddState("Press", rw::clips::Press("VcrButtonPress", "Cap", kCapRest, kCapTravel, 0.2));
    return c;
  }();
  return controller;
}

rw::SceneObject* Box(rw::World& w, const char* name, rw::Transform& parent, Vector3 local,
                     Vector3 size, std::shared_ptr<rw::Material> paint) {
  rw::SceneObject* o = w.CreateObject(name, &parent);
  o->transform().setLocalPosition(local);
  o->transform().setLocalScale(size);
  o->AddComponent<rw::Renderer>(rw::MeshKind::Box, std::move(paint));
  return o;
}

rw::TextLabel* Label(rw::World& w, const char* name, rw::Transform& parent, Vector3 local,
                     const char* text, float size, Color color) {
  rw::SceneObject* o = w.CreateObject(name, &parent);
  o->transform().setLocalPosition(local);
  auto* label = o->AddComponent<rw::TextLabel>(text);
  label->fontSize = size;
  label->color = color;
  label->width = 0;
  return label;
}

void Button(rw::World& w, VCRManager& vcr, const char* name, const char* caption, float x,
            void (VCRManager::*press)()) {
  rw::Transform& root = vcr.transform();
  rw::SceneObject* button = w.CreateObject(name, &root);
  button->transform().setLocalPosition({x, -0.004f, -kDepth / 2 - 0.008f});
  auto* volume = button->AddComponent<rw::BoxCollider>();
  volume->setSize({0.03f, 0.02f, 0.03f});
  volume->setIsTrigger(true);
  Box(w, "Cap", button->transform(), kCapRest, {0.03f, 0.016f, 0.01f},
      Paint(Color(0.55f, 0.55f, 0.58f), "VcrButton"));
  auto* animator = button->AddComponent<rw::Animator>();
  animator->setController(ButtonController());
  rw::Ref<VCRManager> manager = &vcr;
  rw::Ref<rw::Animator> cap = animator;
  auto* eject = button->AddComponent<EjectButton>();
  eject->vcrManager = manager;
  // The cap goes down under the finger whatever the recorder makes of the press.
  eject->buttonPressed = [manager, cap, press] {
    if (cap) cap->Play("Press");
    if (manager) ((*manager).*press)();
  };
  button->AddComponent<VCRButtonPressManager>()->vcrManager = manager;
  Label(w, "Caption", root, {x, 0.022f, -kDepth / 2 - 0.0015f}, caption, 0.013f,
        Color(0.85f, 0.85f, 0.85f));
}

}  // namespace

VCRManager* BuildVcr(rw::World& w) {
  rw::SceneObject* root = w.CreateObject("VCR");
  root->transform().setPosition({0, kVcrY, kFrontZ + kDepth / 2});
  rw::Transform& t = root->transform();
  auto* vcr = root->AddComponent<VCRManager>();

  Box(w, "Case", t, Vector3::zero(), {kWidth, kHeight, kDepth},
      Paint(Color(0.07f, 0.07f, 0.08f), "VcrCase"));
  // Solid only behind the seated tape, so a tape handed back never starts inside the case.
  rw::SceneObject* back = w.CreateObject("CaseBack", &t);
  back->transform().setLocalPosition({0, 0, kDepth * 0.16f});
  back->AddComponent<rw::BoxCollider>()->setSize({kWidth, kHeight, kDepth * 0.68f});
  Box(w, "Fascia", t, {0, 0, -kDepth / 2 - 0.0005f}, {kWidth - 0.01f, kHeight - 0.012f, 0.001f},
      Paint(Color(0.14f, 0.14f, 0.16f), "VcrFascia"));
  Box(w, "SlotMouth", t, {kDoorX, kDoorTopY - kDoorHeight / 2, -kDepth / 2 - 0.001f},
      {kDoorWidth + 0.01f, kDoorHeight + 0.006f, 0.001f}, Paint(Color(0.01f, 0.01f, 0.01f)));
  Label(w, "Brand", t, {-0.15f, -0.03f, -kDepth / 2 - 0.0015f}, "REWIND  VHS", 0.011f,
        Color(0.75f, 0.75f, 0.8f));
  Label(w, "Clock", t, {0.13f, -0.03f, -kDepth / 2 - 0.0015f}, "12:00", 0.014f,
        Color(0.3f, 1.0f, 0.45f));

  // The door, hinged on its top edge.
  rw::SceneObject* door = w.CreateObject("TapeDoor", &t);
  door->transform().setLocalPosition(kDoorHinge);
  auto* animator = door->AddComponent<rw::Animator>();
  animator->setController(DoorController());
  Box(w, "DoorPanel", door->transform(), {0, -kDoorHeight / 2, 0}, {kDoorWidth, kDoorHeight, 0.004f},
      Paint(Color(0.2f, 0.2f, 0.22f), "VcrDoor"));
  Label(w, "DoorCaption", door->transform(), {0, -kDoorHeight / 2, -0.0025f}, "INSERT TAPE",
        0.009f, Color(0.6f, 0.6f, 0.65f));

  // The slot: a seated tape hangs at its origin in the slot's seated pose, which is turned so
  // that the tape then lies level, label up, spine towards the player. The trigger sphere sits
  // just before the door, so a tape held up to the open door goes in.
  const rw::Quaternion seated = rw::Quaternion::Euler(VCRColliderScript::kSeatedEuler);
  rw::SceneObject* slot = w.CreateObject("DVDCollideSpot", &t);
  slot->transform().setLocalPosition({kDoorX, kDoorTopY - kDoorHeight / 2, -kDepth / 2 + kSeatDepth});
  slot->transform().setLocalRotation(rw::Quaternion::Inverse(seated));
  auto* mouth = slot->AddComponent<rw::SphereCollider>();
  mouth->setRadius(0.05f);
  mouth->setCenter(seated * Vector3(0, 0, -kSeatDepth - 0.02f));
  mouth->setIsTrigger(true);
  mouth->setEnabled(false);  // the door is shut
  auto* script = slot->AddComponent<VCRColliderScript>();
  script->vcrManager = vcr;
  script->vcrFlap = door;

  Button(w, *vcr, "EjectButton", "EJECT", 0.085f, &VCRManager::EjectPressed);
  Button(w, *vcr, "RecordButton", "REC", 0.135f, &VCRManager::RecordPressed);
  Button(w, *vcr, "PlayButton", "PLAY", 0.185f, &VCRManager::PlayPressed);

  // Sounds: door mechanics and the hum of a running tape.
  auto* speaker = root->AddComponent<rw::SoundSource>();
  speaker->setPlayOnAwake(false);
  speaker->setSpatialBlend(1);
  rw::SceneObject* hum = w.CreateObject("PlaySpeaker", &t);
  auto* playSpeaker = hum->AddComponent<rw::SoundSource>();
  playSpeaker->setClip(rw::placeholder::Tone("VcrTapeRunning", 2.0, 110, 0.08f));
  playSpeaker->setLoop(true);
  playSpeaker->setPlayOnAwake(false);
  playSpeaker->setSpatialBlend(1);
  vcr->VCRSpeaker = speaker;
  vcr->VCRPlaySpeaker = playSpeaker;
  vcr->openNoDVD = Melody("VcrOpenEmpty", {{0.15, {180, 240}}, {0.25, {150}}}, 0.3f);
  vcr->closeNoDVD = Melody("VcrCloseEmpty", {{0.25, {150}}, {0.15, {240, 180}}}, 0.3f);
  vcr->openDVD = Melody("VcrOpenWithTape",
                        {{0.3, {120}}, {0.9, {90, 135}}, {0.5, {200, 300}}, {0.3, {150}}}, 0.3f);
  vcr->closeDVD = Melody("VcrCloseWithTape",
                         {{0.2, {150}}, {0.6, {200, 300}}, {1.2, {90, 135}}, {0.3, {120}}}, 0.3f);
  vcr->vcrFlap = animator;
  vcr->dvdCollideSpot = mouth;

  rw::SceneObject* changer = w.CreateObject("SceneChanger");
  changer->AddComponent<MySceneLoader>();
  vcr->sceneChanger = changer;
  return vcr;
}

}  // namespace scenes::title
