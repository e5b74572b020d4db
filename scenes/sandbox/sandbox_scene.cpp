#include "scenes/sandbox/sandbox_scene.h"

#include "core/game_pauser.h"
#include "core/hint_system.h"
#include "core/my_scene_loader.h"
#include "hands/grab_checks.h"
#include "hands/oculus_circular_drive.h"
#include "hands/oculus_linear_drive.h"
#include "hands/oculus_lock_object.h"
#include "locomotion/locomotion_manager.h"
#include "platform/interaction/grabbable.h"
#include "platform/interaction/teleport_surfaces.h"
#include "platform/media/placeholders.h"
#include "platform/media/sound.h"
#include "platform/media/text.h"
#include "platform/media/visuals.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "scenes/common/blocks.h"
#include "scenes/prefabs/player_rig.h"
#include "phone/smart_phone_manager.h"
#include "scenes/prefabs/smart_phone.h"
#include "scenes/sandbox/doorway.h"
#include "scenes/sandbox/lamp_dimmer.h"
#include "scenes/sandbox/phone_showcase.h"
#include "hands/fingertip_button.h"
#include "platform/core/log.h"

using rw::Color;
using rw::Vector3;

namespace scenes {

namespace {

// The sandbox keeps its progress apart from the story's tapes.
constexpr const char* kSandboxSaveFile = "/sandbox.dat";

void AddStores(rw::World& w) {
  w.CreateObject("HintSystem")->AddComponent<HintSystem>()->saveFileName = kSandboxSaveFile;
  w.CreateObject("LocomotionManager")->AddComponent<LocomotionManager>();
}

void AddLight(rw::World& w, const char* name, Vector3 position, Vector3 euler, rw::LightType type,
              float intensity, Color color = Color::white()) {
  rw::SceneObject* o = w.CreateObject(name);
  o->transform().SetPositionAndRotation(position, rw::Quaternion::Euler(euler));
  auto* light = o->AddComponent<rw::Light>();
  light->type = type;
  light->intensity = intensity;
  light->color = color;
}

void AddSign(rw::World& w, const char* text, Vector3 position, float yaw) {
  rw::SceneObject* sign = w.CreateObject("Sign");
  sign->transform().SetPositionAndRotation(position, rw::Quaternion::Euler(0, yaw, 0));
  auto* label = sign->AddComponent<rw::TextLabel>(text);
  label->fontSize = 0.17f;
  label->width = 3.0f;
  label->color = Color(0.1f, 0.1f, 0.15f);
}

// A square room 8 m across with a doorway in the far wall (+Z) that leads to `nextScene`.
void BuildRoom(rw::World& w, Color floorColor, Color wallColor, const char* nextScene) {
  rw::SceneObject* floor = StaticBlock(w, "Floor", {0, -0.05f, 0}, {8, 0.1f, 8}, Paint(floorColor));
  floor->AddComponent<rw::TeleportArea>();
  auto wall = Paint(wallColor, "Wall");
  StaticBlock(w, "WallBack", {0, 1.5f, -4}, {8, 3, 0.1f}, wall);
  StaticBlock(w, "WallLeft", {-4, 1.5f, 0}, {0.1f, 3, 8}, wall);
  StaticBlock(w, "WallRight", {4, 1.5f, 0}, {0.1f, 3, 8}, wall);
  // The far wall leaves a doorway 1.2 m wide and 2.2 m high in the middle.
  StaticBlock(w, "WallFarLeft", {-2.3f, 1.5f, 4}, {3.4f, 3, 0.1f}, wall);
  StaticBlock(w, "WallFarRight", {2.3f, 1.5f, 4}, {3.4f, 3, 0.1f}, wall);
  StaticBlock(w, "Lintel", {0, 2.6f, 4}, {1.2f, 0.8f, 0.1f}, wall);
  StaticBlock(w, "Ceiling", {0, 3.05f, 0}, {8, 0.1f, 8}, Paint(Color(0.95f, 0.95f, 0.92f)));

  rw::SceneObject* door = TriggerBox(w, "Doorway", {0, 1.0f, 3.7f}, {1.2f, 2.0f, 0.5f});
  auto* loader = door->AddComponent<MySceneLoader>();
  loader->sceneAfter = nextScene;
  door->AddComponent<Doorway>()->loader = loader;
  // The doorway is a way out, not a place to stand.
  door->AddComponent<rw::TeleportPrevention>();

  AddLight(w, "Sun", {0, 3, 0}, {50, 30, 0}, rw::LightType::Directional, 0.8f);
  AddLight(w, "Fill", {0, 2.6f, 0}, {90, 0, 0}, rw::LightType::Point, 0.5f);
}

PlayerRig AddRig(rw::World& w) {
  PlayerRig rig = CreatePlayerRig(w, Vector3::zero(), rw::Quaternion::identity());
  return rig;
}

void BuildSandbox(rw::World& w, bool holdPhone) {
  AddStores(w);
  // The pauser lives for the whole run, made by the first scene; coming back here later must not
  // make a second one.
  if (!w.FindFirstOfKind<GamePauser>(true))
    w.CreateObject("GamePauser")->AddComponent<GamePauser>();
  PlayerRig rig = AddRig(w);
  // The phone floats within reach, right of the way in. Until the title scene exists its main-menu
  // item comes back here.
  PhoneSetup phone;
  phone.mainMenuScene =
      w.HasScene(scene_names::kStartScreenFull) ? scene_names::kStartScreenFull : kSandboxScene;
  phone.musicPlaying = false;
  if (holdPhone) {
    auto* showcase = w.CreateObject("PhoneShowcase")->AddComponent<PhoneShowcase>();
    showcase->phone = PlacePhone(w, rig, phone);
    showcase->eye = rig.centerEye;
  } else {
    PlacePhone(w, rig, phone);
  }
  BuildRoom(w, kSandboxFloorColor, Color(0.85f, 0.8f, 0.7f), kSandboxAnnexScene);

  // A counter in front of the player with things to try. Everything on it is in the first view
  // and within the desktop hand's reach (1.2 m from the eyes) of where the player stands.
  StaticBlock(w, "Table", {0, 0.55f, 0.95f}, {1.4f, 1.1f, 0.5f}, Paint(Color(0.45f, 0.3f, 0.2f)));

  rw::SceneObject* ball =
      LooseBall(w, "Ball", {-0.55f, 1.17f, 0.88f}, 0.06f, 0.2f, Paint(Color(0.85f, 0.15f, 0.1f)));
  ball->AddComponent<rw::Grabbable>();

  // The crate counts its first pick-up as progress; on a later visit it waits on the shelf.
  rw::SceneObject* shelf = StaticBlock(w, "Shelf", {-3.7f, 1.2f, 1.5f}, {0.5f, 0.04f, 1.0f},
                                       Paint(Color(0.45f, 0.3f, 0.2f)));
  rw::SceneObject* crateSpot = w.CreateObject("CrateSpot");
  crateSpot->transform().setPosition(shelf->transform().position() + Vector3(0, 0.1f, 0));
  rw::SceneObject* crate = LooseBox(w, "Crate", {-0.15f, 1.18f, 0.9f}, {0.15f, 0.15f, 0.15f}, 0.5f,
                                    Paint(Color(0.15f, 0.35f, 0.8f)));
  crate->AddComponent<rw::Grabbable>();
  auto* check = crate->AddComponent<GeneralGrabCheck>();
  check->taskNum = 2;
  check->pogsSetTransform = &crateSpot->transform();

  // A tape that floats back to its place on the table when let go.
  rw::SceneObject* home = w.CreateObject("TapeHome");
  home->transform().SetPositionAndRotation({0.15f, 1.13f, 0.82f}, rw::Quaternion::Euler(0, 20, 0));
  rw::SceneObject* tape = LooseBox(w, "Tape", {0.15f, 1.13f, 0.82f}, {0.19f, 0.025f, 0.105f}, 0.2f,
                                   Paint(Color(0.08f, 0.08f, 0.08f)));
  tape->transform().setRotation(home->transform().rotation());
  tape->AddComponent<rw::Grabbable>();
  tape->AddComponent<OculusLockObject>()->snapTo = &home->transform();

  // The button: the green cap is pressed with a fingertip and toggles the lamp.
  rw::SceneObject* button = w.CreateObject("Button");
  button->transform().setPosition({0.42f, 1.11f, 0.82f});
  rw::SceneObject* cap = w.CreateObject("Cap", &button->transform());
  cap->transform().setLocalScale({0.07f, 0.015f, 0.07f});
  cap->AddComponent<rw::Renderer>(rw::MeshKind::Cylinder, Paint(Color(0.15f, 0.8f, 0.25f)));
  auto* volume = button->AddComponent<rw::BoxCollider>();
  volume->setSize({0.07f, 0.04f, 0.07f});
  volume->setIsTrigger(true);
  auto* click = button->AddComponent<rw::SoundSource>();
  click->setClip(rw::placeholder::Tone("ButtonClick", 0.08, 1200));
  auto* press = button->AddComponent<FingertipButton>();
  press->clickSound = click;

  rw::SceneObject* lamp = w.CreateObject("Lamp");
  lamp->transform().setPosition({0.1f, 2.5f, 1.2f});
  lamp->transform().setLocalScale(Vector3::one() * 0.12f);
  auto bulb = Paint(Color(0.3f, 0.3f, 0.25f), "Bulb");
  lamp->AddComponent<rw::Renderer>(rw::MeshKind::Sphere, bulb);
  auto* glow = lamp->AddComponent<rw::Light>();
  glow->color = Color(1, 0.85f, 0.5f);
  glow->range = 4;
  glow->setEnabled(false);
  rw::Ref<rw::Light> glowRef = glow;
  rw::Ref<FingertipButton> pressRef = press;
  press->buttonPressed = [glowRef, bulb, pressRef] {
    // The tour and the replay test read who pressed from the log.
    rw::SceneObject* hand = pressRef ? pressRef->handTouchingButton.get() : nullptr;
    rw::Log("Button pressed by ", hand ? hand->name() : "nobody");
    if (!glowRef) return;
    glowRef->setEnabled(!glowRef->enabled());
    bulb->color = glowRef->enabled() ? Color(1, 0.9f, 0.6f) : Color(0.3f, 0.3f, 0.25f);
  };

  // A tall cupboard left of the counter: its door swings open by the handle, within reach.
  auto wood = Paint(Color(0.55f, 0.4f, 0.25f), "Cupboard");
  StaticBlock(w, "Cupboard", {-0.98f, 0.8f, 1.0f}, {0.5f, 1.6f, 0.5f}, wood);
  rw::SceneObject* door = w.CreateObject("CupboardDoor");
  door->transform().setPosition({-1.23f, 1.15f, 0.74f});  // hinged on the left edge
  door->AddComponent<rw::Rigidbody>()->setUseGravity(false);
  rw::SceneObject* panel = w.CreateObject("Panel", &door->transform());
  panel->transform().setLocalPosition({0.25f, 0, 0});
  panel->transform().setLocalScale({0.5f, 0.8f, 0.02f});
  panel->AddComponent<rw::Renderer>(rw::MeshKind::Box, Paint(Color(0.62f, 0.47f, 0.3f)));
  rw::SceneObject* knob = w.CreateObject("Handle", &door->transform());
  knob->transform().setLocalPosition({0.44f, 0, -0.03f});
  knob->transform().setLocalScale(Vector3::one() * 0.04f);
  knob->AddComponent<rw::Renderer>(rw::MeshKind::Sphere, Paint(Color(0.8f, 0.75f, 0.3f)));
  knob->AddComponent<rw::SphereCollider>()->setRadius(0.6f);
  auto* hinge = door->AddComponent<OculusCircularDrive>();
  hinge->axisOfRotation = OculusCircularDrive::YAxis;
  hinge->limited = true;
  hinge->minAngle = 0;    // shut
  hinge->maxAngle = 110;  // a positive turn swings the free edge towards the player

  // The slider at the front of the counter dims the lamp.
  rw::SceneObject* from = w.CreateObject("DimmerStart");
  from->transform().setPosition({-0.45f, 1.13f, 0.76f});
  rw::SceneObject* to = w.CreateObject("DimmerEnd");
  to->transform().setPosition({-0.09f, 1.13f, 0.76f});
  rw::SceneObject* slide = w.CreateObject("Dimmer");
  slide->transform().setPosition({-0.27f, 1.13f, 0.76f});
  slide->transform().setLocalScale({0.05f, 0.05f, 0.08f});
  slide->AddComponent<rw::Renderer>(rw::MeshKind::Box, Paint(Color(0.2f, 0.2f, 0.22f)));
  slide->AddComponent<rw::BoxCollider>();
  auto* dimmer = slide->AddComponent<OculusLinearDrive>();
  dimmer->startPosition = &from->transform();
  dimmer->endPosition = &to->transform();
  auto* dim = w.CreateObject("LampDimmer")->AddComponent<LampDimmer>();
  dim->slider = dimmer;
  dim->lamp = glow;

  AddSign(w,
          "SANDBOX\nPress the green button with a fingertip.\nGrab the ball, the crate, the tape; "
          "open the cupboard.\n"
          "Teleport with the stick, walk through the door.\n"
          "The phone floats on your right: grab it, press POWER.",
          {2.25f, 1.9f, 3.93f}, 0);

}

void BuildAnnex(rw::World& w) {
  AddStores(w);
  // The player comes in through the door in the far wall: they arrive just inside it, facing
  // into the room.
  const PlayerRig rig = CreatePlayerRig(w, {0, 0, 2.8f}, rw::Quaternion::Euler(0, 180, 0));
  PhoneSetup phone;
  phone.musicPlaying = false;
  PlacePhone(w, rig, phone);
  BuildRoom(w, Color(0.3f, 0.35f, 0.6f), Color(0.8f, 0.75f, 0.85f), kSandboxScene);
  LooseBox(w, "Block", {0.5f, 0.2f, 1.5f}, {0.4f, 0.4f, 0.4f}, 4, Paint(Color(0.9f, 0.7f, 0.1f)))
      ->AddComponent<rw::Grabbable>();
  AddSign(w, "ANNEX\nThe door behind you leads back to the sandbox.", {-1.2f, 1.7f, -3.93f},
          180);
}

}  // namespace

void RegisterSandboxScenes(rw::World& world, bool holdPhone) {
  RegisterPlayerRigPrefabs(world);
  RegisterPhonePrefabs(world);
  world.RegisterScene(kSandboxScene,
                      [holdPhone](rw::World& w) { BuildSandbox(w, holdPhone); });
  world.RegisterScene(kSandboxAnnexScene, BuildAnnex);
}

}  // namespace scenes
