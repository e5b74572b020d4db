// The cyber world's ground: the stores and the pauser (the world can be started directly), the
// floating platform with its spinning decor, the player rig with a gun in each hand (hidden until
// they are handed out), the gun on its pedestal, and the games manager.

#include "scenes/cyber/cyber_scene.h"

#include <string>

#include "arcade/story/cyber_games_manager.h"
#include "arcade/story/gun_pick_up.h"
#include "arcade/story/rotate_cyber_object.h"
#include "arcade/story/trigger_play.h"
#include "core/game_pauser.h"
#include "core/hint_system.h"
#include "core/scene_names.h"
#include "locomotion/locomotion_manager.h"
#include "platform/interaction/grabbable.h"
#include "platform/media/particles.h"
#include "platform/media/placeholders.h"
#include "platform/media/sound.h"
#include "platform/media/visuals.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/vr/camera_rig.h"
#include "scenes/common/blocks.h"
#include "scenes/cyber/cyber_layout.h"
#include "scenes/cyber/cyber_prefabs.h"
#include "scenes/cyber/pedestal_gun_binding.h"

using rw::Color;
using rw::Vector3;
namespace layout = scenes::cyber_layout;

namespace scenes {

namespace {

// Each hand gets what the gun hand-out looks for: a gun holder named for the hand, a controller
// model in the glove, and a gun (hidden) that its own index trigger fires.
void ArmHand(HandRig& hand) {
  rw::World& w = hand.object->world();
  const bool right = hand.hand == rw::vr::Hand::Right;
  rw::SceneObject* holder =
      w.CreateObject(right ? GunPickUp::kRightHolder : GunPickUp::kLeftHolder, &hand.object->transform());
  holder->transform().setLocalPosition({0, 0.02f, 0.08f});
  rw::SceneObject* controller = w.CreateObject(
      right ? GunPickUp::kRightControllerModel : GunPickUp::kLeftControllerModel,
      &hand.model->transform());
  controller->transform().setLocalPosition({0, -0.02f, 0.02f});
  controller->transform().setLocalScale({0.05f, 0.04f, 0.09f});
  controller->AddComponent<rw::Renderer>(rw::MeshKind::Box, Paint(Color(0.12f, 0.12f, 0.14f)));
  BuildGun(*hand.object, right ? "RightHandGun" : "LeftHandGun", right, false);
}

void BuildPlatform(CyberBuild& cyber) {
  rw::World& w = cyber.world;
  StaticBlock(w, "Platform", {0, -0.25f, 0}, {2 * layout::kPlatformHalf, 0.5f, 2 * layout::kPlatformHalf},
              Paint(Color(0.08f, 0.05f, 0.2f), "CyberGrid"));
  // Neon edges, and cubes and rings spinning in the void around the platform.
  const Color neon[] = {Color(0.1f, 1, 0.9f), Color(1, 0.2f, 0.8f), Color(0.9f, 1, 0.2f)};
  for (int i = 0; i < 4; ++i) {
    const float s = (i % 2 == 0) ? 1.0f : -1.0f;
    const bool alongX = i < 2;
    const Vector3 at = alongX ? Vector3(0, 0.02f, s * layout::kPlatformHalf)
                              : Vector3(s * layout::kPlatformHalf, 0.02f, 0);
    const Vector3 size = alongX ? Vector3(2 * layout::kPlatformHalf, 0.04f, 0.08f)
                                : Vector3(0.08f, 0.04f, 2 * layout::kPlatformHalf);
    rw::SceneObject* edge = w.CreateObject("NeonEdge" + std::to_string(i));
    edge->transform().setPosition(at);
    edge->transform().setLocalScale(size);
    edge->AddComponent<rw::Renderer>(rw::MeshKind::Box, Paint(neon[i % 3]));
  }
  for (int i = 0; i < 8; ++i) {
    const float a = static_cast<float>(i) * 45.0f;
    rw::SceneObject* cube = w.CreateObject("SpinningCube" + std::to_string(i));
    cube->transform().setPosition(rw::Quaternion::Euler(0, a, 0) * Vector3(0, 3 + static_cast<float>(i % 3), 14));
    cube->transform().setLocalScale(Vector3::one() * (0.6f + 0.2f * static_cast<float>(i % 3)));
    cube->AddComponent<rw::Renderer>(rw::MeshKind::Box, Paint(neon[i % 3]));
    auto* spin = cube->AddComponent<RotateCyberObject>();
    spin->rotateX = i % 2 == 0;
    spin->rotateY = true;
    spin->rotateZ = i % 3 == 0;
    spin->rotateSpeed = 20 + 5 * static_cast<float>(i);
  }
  rw::SceneObject* sun = w.CreateObject("CyberSun");
  auto* light = sun->AddComponent<rw::Light>();
  light->type = rw::LightType::Directional;
  light->color = Color(0.8f, 0.7f, 1);
  sun->transform().setEulerAngles({50, 160, 0});

  // The world's own music, until the robot has arrived.
  rw::SceneObject* music = w.CreateObject("CyberMusic");
  auto* source = music->AddComponent<rw::SoundSource>();
  source->setClip(rw::placeholder::Chord("CyberAmbience", 40, {110, 165, 220}, 0.3f));
  source->setLoop(true);
  source->setVolume(0.5f);
  cyber.music = source;
}

// The gun on its pedestal: grabbable once the robot's rise releases its collider.
void BuildPedestalGun(CyberBuild& cyber) {
  rw::World& w = cyber.world;
  StaticBlock(w, "GunPedestal", layout::kPedestal + Vector3(0, layout::kPedestalTop / 2, 0),
              {0.3f, layout::kPedestalTop, 0.3f}, Paint(Color(0.2f, 0.2f, 0.3f)));
  rw::SceneObject* ring = w.CreateObject(GunPickUp::kHighlighter);
  ring->transform().setPosition(layout::kPedestal + Vector3(0, layout::kPedestalTop + 0.01f, 0));
  ring->transform().setLocalScale({0.28f, 0.01f, 0.28f});
  ring->AddComponent<rw::Renderer>(rw::MeshKind::Cylinder, Paint(Color(1, 0.9f, 0.2f, 0.6f)));

  rw::SceneObject* gun = w.CreateObject("PedestalGun");
  gun->setTag("Gun");
  gun->transform().SetPositionAndRotation(
      layout::kPedestal + Vector3(0, layout::kPedestalTop + 0.07f, 0),
      rw::Quaternion::Euler(0, layout::kArrivalYaw, 0));
  auto* body = gun->AddComponent<rw::Rigidbody>();
  body->setIsKinematic(true);
  body->setUseGravity(false);
  auto* box = gun->AddComponent<rw::BoxCollider>();
  box->setSize({0.08f, 0.12f, 0.24f});
  box->setEnabled(false);
  auto* grab = gun->AddComponent<rw::Grabbable>();
  rw::SceneObject* model = w.CreateObject("GunModel", &gun->transform());
  model->transform().setLocalScale({0.05f, 0.06f, 0.22f});
  model->AddComponent<rw::Renderer>(rw::MeshKind::Box, Paint(Color(0.25f, 0.9f, 0.45f)));
  rw::SceneObject* sparkle = w.CreateObject("GunSparkle", &gun->transform());
  auto* particles = sparkle->AddComponent<rw::ParticleSystem>();
  particles->emissionRate = 12;
  particles->startSpeed = 0.2f;
  particles->startSize = 0.02f;

  auto fill = [&](GunPickUp& p) {
    p.rightHandGun = &cyber.rig.right.object->transform().Find("RightHandGun")->sceneObject();
    p.leftHandGun = &cyber.rig.left.object->transform().Find("LeftHandGun")->sceneObject();
    p.rightHand = cyber.rig.right.model;
    p.leftHand = cyber.rig.left.model;
    p.gunModel = model;
  };
  // The pedestal gun's own hand-out goes with it when it is taken, so the start timeline's
  // hand-out of both guns is a second one that stays.
  auto* pick = gun->AddComponent<GunPickUp>();
  fill(*pick);
  auto* handOut = w.CreateObject("GunHandOut")->AddComponent<GunPickUp>();
  fill(*handOut);
  cyber.gunPickUp = handOut;
  auto* binding = gun->AddComponent<PedestalGunBinding>();
  binding->gun = grab;
  binding->pickUp = pick;
}

void BuildGamesManager(CyberBuild& cyber) {
  rw::World& w = cyber.world;
  rw::SceneObject* target = w.CreateObject("FurboTarget");
  target->transform().setPosition(layout::kTarget);
  rw::SceneObject* o = w.CreateObject(CyberGamesManager::kObjectName);
  auto* m = o->AddComponent<CyberGamesManager>();
  m->numObjects = 10;
  m->miniFurboTemplate = w.FindPrefab(kMiniFurboPrefab);
  m->fishTemplate = w.FindPrefab(kMiniFishPrefab);
  // The rig's floor point: furbos spawn on the floor, fish below the platform's edge.
  m->player = &cyber.rig.cameraRig->sceneObject();
  m->myTarget = target;
  cyber.games = m;
}

// The cyber world at its busiest, made ready as it loads so the waves spawn and burst without a
// heap allocation: the Furbo game's last step keeps some 80 furbos walking (a body each, and four
// more for the parts of each one bursting), the fish game keeps up to 76 fish in the air, both
// guns fire six bullets a second, and the rig, the platform and the characters stand by.
void ReserveForTheWaves(rw::World& w) {
  w.ReserveInstances(w.FindPrefab(kMiniFurboPrefab), 96);
  w.ReserveInstances(w.FindPrefab(kMiniFishPrefab), 80);
  w.ReserveInstances(w.FindPrefab(kCyberBulletPrefab), 24);
  w.system<rw::PhysicsWorld>().Reserve({.bodies = 512, .colliders = 768});
  w.ReserveRoutines(512);
}

void BuildCyberWorld(rw::World& w) {
  RegisterCyberPrefabs(w);
  SetUpCyberLayers(w);
  ReserveForTheWaves(w);
  w.CreateObject("HintSystem")->AddComponent<HintSystem>();
  w.CreateObject("LocomotionManager")->AddComponent<LocomotionManager>();
  if (!w.FindFirstOfKind<GamePauser>(true)) w.CreateObject("GamePauser")->AddComponent<GamePauser>();

  CyberBuild cyber(w, CreatePlayerRig(w, Vector3::zero(), rw::Quaternion::Euler(0, layout::kArrivalYaw, 0)));
  ArmHand(cyber.rig.left);
  ArmHand(cyber.rig.right);
  BuildPlatform(cyber);
  BuildPedestalGun(cyber);
  BuildGamesManager(cyber);
  BuildCyberCharacters(cyber);
  BuildCyberStory(cyber);
}

}  // namespace

void RegisterCyberScene(rw::World& world) {
  world.RegisterScene(scene_names::kCyberWorld, [](rw::World& w) { BuildCyberWorld(w); });
}

}  // namespace scenes
