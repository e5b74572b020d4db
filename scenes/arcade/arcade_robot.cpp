// The robot host on its lift stage behind Orvex's end of the table: a body with its light
// patterns (talk lights, the red and blue pair, six green chase lights, four white health
// lights), a neck that turns, a head whose eyes follow the player, its voice, and Orvex's arcade
// voice beside it.

#include <memory>

#include "arcade/story/orvex_arcade_trash_talk.h"
#include "arcade/story/robo_look.h"
#include "arcade/story/robo_manager.h"
#include "platform/media/animation.h"
#include "platform/media/animation_clip.h"
#include "platform/media/sound.h"
#include "platform/media/visuals.h"
#include "scenes/arcade/arcade_assets.h"
#include "scenes/arcade/arcade_layout.h"
#include "scenes/arcade/arcade_scene.h"
#include "scenes/common/blocks.h"

using rw::Color;
using rw::Vector3;
namespace layout = scenes::arcade_layout;

namespace scenes {

namespace {

// A small glowing ball on the robot, switched by activating its object.
rw::Ref<rw::SceneObject> Lamp(rw::World& w, std::string name, rw::Transform* parent, Vector3 at,
                              float size, Color color) {
  rw::SceneObject* o = w.CreateObject(std::move(name), parent);
  o->transform().setLocalPosition(at);
  o->transform().setLocalScale(Vector3::one() * size);
  o->AddComponent<rw::Renderer>(rw::MeshKind::Sphere, Paint(color));
  return o;
}

// The neck turns the head a quarter right or left over a second, and back to the centre.
std::shared_ptr<const rw::AnimatorController> NeckController() {
  const Vector3 at{0, 0.22f, 0};  // the head's place above the neck
  const rw::Quaternion centre = rw::Quaternion::identity();
  const rw::Quaternion right = rw::Quaternion::Euler(0, 45, 0);
  const rw::Quaternion left = rw::Quaternion::Euler(0, -45, 0);
  auto c = std::make_shared<rw::AnimatorController>();
  c->AddState("Center", 1, true);
  c->AddState("Right", rw::clips::Move("NeckRight", "Head", at, centre, at, right, 1));
  c->AddState("Left", rw::clips::Move("NeckLeft", "Head", at, centre, at, left, 1));
  c->AddState("BackToCenter", rw::clips::Move("NeckCenter", "Head", at, right, at, centre, 1));
  c->setDefaultState("Center");
  c->AddBool("moveLeft");
  c->AddBool("moveRight");
  c->AddBool("moveCenter");
  c->AddTransition("", "Right", {{"moveRight", true}});
  c->AddTransition("", "Left", {{"moveLeft", true}});
  c->AddTransition("Right", "BackToCenter", {{"moveCenter", true}});
  c->AddTransition("Left", "BackToCenter", {{"moveCenter", true}});
  c->AddTransition("BackToCenter", "Center", {}, true);
  return c;
}

rw::SoundSource* Voice(rw::SceneObject* o) {
  auto* voice = o->AddComponent<rw::SoundSource>();
  voice->setPlayOnAwake(false);
  voice->setSpatialBlend(1);
  return voice;
}

}  // namespace

void BuildRobotHost(ArcadeBuild& arcade) {
  rw::World& w = arcade.world;
  StaticBlock(w, "RobotStage", layout::kRobotStage + Vector3(0, 0.05f, 0), {1.6f, 0.1f, 1.2f},
              Paint(Color(0.15f, 0.15f, 0.2f)));
  // The lift's ends: the top is a root, so its local position is its place in the hall.
  rw::SceneObject* top = w.CreateObject("RobotTopMarker");
  top->transform().setPosition(layout::kRobotStage + Vector3(0, 0.1f, 0));
  rw::SceneObject* bottom = w.CreateObject("RobotBottomMarker");
  bottom->transform().setPosition(layout::kRobotStage + Vector3(0, -2.4f, 0));

  rw::SceneObject* robot = w.CreateObject("RobotHost");
  robot->transform().setPosition(top->transform().position());
  rw::Transform* r = &robot->transform();
  rw::SceneObject* body = w.CreateObject("Body", r);
  body->transform().setLocalPosition({0, 0.9f, 0});
  body->transform().setLocalScale({0.7f, 0.55f, 0.5f});
  body->AddComponent<rw::Renderer>(rw::MeshKind::Capsule, Paint(Color(0.55f, 0.58f, 0.62f), "RobotShell"));

  rw::SceneObject* neck = w.CreateObject("Neck", r);
  neck->transform().setLocalPosition({0, 1.55f, 0});
  auto* neckAnim = neck->AddComponent<rw::Animator>();
  neckAnim->setController(NeckController());
  rw::SceneObject* head = w.CreateObject("Head", &neck->transform());
  head->transform().setLocalPosition({0, 0.22f, 0});
  rw::SceneObject* skull = w.CreateObject("Skull", &head->transform());
  skull->transform().setLocalScale({0.5f, 0.36f, 0.4f});
  skull->AddComponent<rw::Renderer>(rw::MeshKind::Box, Paint(Color(0.45f, 0.47f, 0.52f)));
  // The eyes follow the player wherever the neck turns the head.
  rw::SceneObject* eyes = w.CreateObject("Eyes", &head->transform());
  eyes->transform().setLocalPosition({0, 0.04f, 0.16f});
  Lamp(w, "EyeLeft", &eyes->transform(), {-0.11f, 0, 0.04f}, 0.09f, Color(1, 0.2f, 0.2f));
  Lamp(w, "EyeRight", &eyes->transform(), {0.11f, 0, 0.04f}, 0.09f, Color(1, 0.2f, 0.2f));
  eyes->AddComponent<RoboLook>()->whereToLook = &arcade.rig.centerEye->transform();

  auto* manager = robot->AddComponent<RoboManager>();
  for (int i = 0; i < 3; ++i)
    manager->talkLights.push_back(Lamp(w, "TalkLight" + std::to_string(i), &head->transform(),
                                       {-0.08f + 0.08f * static_cast<float>(i), -0.1f, 0.2f}, 0.05f,
                                       Color(1, 0.9f, 0.3f)));
  manager->redLight = Lamp(w, "RedLight", r, {-0.42f, 1.35f, 0.05f}, 0.1f, Color(1, 0.1f, 0.1f));
  manager->blueLight = Lamp(w, "BlueLight", r, {0.42f, 1.35f, 0.05f}, 0.1f, Color(0.1f, 0.3f, 1));
  for (int i = 0; i < RoboManager::kGreenLightCount; ++i)
    manager->greenLights.push_back(Lamp(w, "GreenLight" + std::to_string(i), r,
                                        {-0.25f + 0.1f * static_cast<float>(i), 1.15f, 0.27f},
                                        0.06f, Color(0.2f, 1, 0.3f)));
  for (int i = 0; i < RoboManager::kWhiteLightCount; ++i)
    manager->whiteLights.push_back(Lamp(w, "WhiteLight" + std::to_string(i), r,
                                        {-0.15f + 0.1f * static_cast<float>(i), 0.95f, 0.28f},
                                        0.06f, Color(0.95f, 0.95f, 1)));
  manager->neckAnim = neckAnim;
  manager->topPositionRobo = &top->transform();
  manager->bottomPositionRobo = &bottom->transform();
  manager->roboRiseSpeed = 0.8f;
  manager->roboGlitchAnnoyedClips = arcade_assets::AnnoyedGlitchLines();
  manager->endClip = arcade_assets::CompletedGameLine();
  rw::SceneObject* voice = w.CreateObject("RobotVoice", &head->transform());
  manager->roboVoiceSpot = Voice(voice);
  manager->startingPos = robot->transform().position();
  manager->inArcade = true;
  // The welcome (or the finished story's line) belongs to the story's arcade, not the tape's.
  manager->doRoboWelcome = !arcade.arcadeOnly;
  manager->roboWelcomeClips = arcade_assets::WelcomeLines();
  arcade.robot = manager;

  rw::SceneObject* orvex = w.CreateObject("OrvexVoice", &head->transform());
  Voice(orvex);
  auto* talk = orvex->AddComponent<OrvexArcadeTrashTalk>();
  talk->winAirHockey = arcade_assets::FirstWinLine();
  talk->winAirHockeyOtherTimes = arcade_assets::LaterWinLines();
  talk->cheatingLines = arcade_assets::CheatingLines();
  talk->firstCheat = true;
  talk->arcadeMusicManager = arcade.music;
  arcade.orvex = talk;
}

}  // namespace scenes
