// The basketball cabinet in its bay on the -x wall (the player's right as they come in): a netted
// cage with the backboard and the hoop at its far end, a floor that slopes down to a ball tray at
// the player's end (every shot, made or missed, rolls back to the player), the start button on
// the front post, and the score, high-score and time displays over the backboard.
//
// The hoop's ring is a circle of small static blocks, 45 cm across inside; the two hoop volumes
// sit in it one above the other, 6 cm apart, so a ball (24 cm across) dropping through the ring
// is inside both for a moment and a ball resting on the rim is in neither. The balls sweep
// between steps (continuous collision) and the cage's panels are 10 cm thick, so a hard throw
// cannot pass through them at 72 or 90 Hz.

#include <cmath>

#include "arcade/sports/bball_behavior.h"
#include "arcade/sports/bball_manager.h"
#include "arcade/sports/bball_starter.h"
#include "arcade/sports/destroy_ball.h"
#include "arcade/sports/score_collider.h"
#include "core/arcade_music_manager.h"
#include "platform/interaction/grabbable.h"
#include "platform/media/animation.h"
#include "platform/media/animation_clip.h"
#include "platform/media/particles.h"
#include "platform/media/placeholders.h"
#include "platform/media/sound.h"
#include "platform/media/text.h"
#include "platform/media/visuals.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_material.h"
#include "platform/physics/rigidbody.h"
#include "scenes/arcade/arcade_assets.h"
#include "scenes/arcade/arcade_basketball.h"
#include "scenes/arcade/arcade_layout.h"
#include "scenes/arcade/arcade_scene.h"
#include "scenes/common/blocks.h"

using rw::Color;
using rw::Vector3;
namespace layout = scenes::arcade_layout;

namespace scenes {

namespace {

// The cabinet's own frame: +z toward the player, the hoop at -z.
constexpr float kRingY = 2.0f;
constexpr float kRingZ = -0.95f;
constexpr float kRingInner = 0.225f;  // inner radius
constexpr float kCageHalfWidth = 0.9f;
constexpr float kCageBack = -1.45f;
constexpr float kCageFront = 1.2f;
constexpr float kCageHeight = 2.9f;
constexpr float kTrayZ = 1.05f;  // where the balls come to rest, in front of the player
constexpr float kTrayY = 0.9f;   // the floor's height there

struct Sounds {
  std::shared_ptr<rw::AudioClip> bounce, swish, rim, music, countdown, puff;
};

const Sounds& CabinetSounds() {
  static const Sounds sounds{
      rw::placeholder::Tone("BBallBounce", 0.08, 110, 0.6f),
      rw::placeholder::Chord("BBallBasket", 1.2, {660, 880, 1320}, 0.4f),
      rw::placeholder::Tone("BBallRim", 0.12, 520, 0.3f),
      rw::placeholder::Chord("BBallMusic", 12, {196, 247, 294}, 0.25f),
      rw::placeholder::Tone("BBallCountdown", 10, 880, 0.35f),
      rw::placeholder::Noise("BBallPuff", 0.4, 0.2f, 7),
  };
  return sounds;
}

rw::ParticleSystem* Puff(rw::SceneObject* o, Color color) {
  auto* p = o->AddComponent<rw::ParticleSystem>();
  p->playOnAwake = false;
  p->startColor = color;
  p->startSize = 0.08f;
  p->startSpeed = 0.4f;
  p->emissionRate = 40;
  p->duration = 0.4f;
  p->startLifetime = 0.8f;
  return p;
}

// One ball, built on a template's root (a fresh ball or a reused one from the pool).
void BuildBall(rw::SceneObject& root, int number) {
  rw::World& w = root.world();
  root.setTag("Ball");
  root.transform().setLocalScale(Vector3::one() * (2 * kBasketballRadius));
  const Color colors[3] = {Color(1, 0.45f, 0.1f), Color(1, 0.3f, 0.15f), Color(0.95f, 0.55f, 0.2f)};
  root.AddComponent<rw::Renderer>(rw::MeshKind::Sphere, Paint(colors[number - 1], "Basketball"));
  auto* shape = root.AddComponent<rw::SphereCollider>();
  shape->setRadius(0.5f);
  rw::PhysicsMaterial rubber;
  rubber.bounciness = 0.7f;
  rubber.dynamicFriction = rubber.staticFriction = 0.6f;
  shape->setMaterial(rubber);
  auto* body = root.AddComponent<rw::Rigidbody>();
  body->setMass(0.6f);
  body->setAngularDrag(0.3f);
  body->setCollisionDetectionMode(rw::CollisionDetectionMode::Continuous);
  SpatialSound(&root, CabinetSounds().bounce);
  root.AddComponent<BBallBehavior>()->ballNumber = number;
  root.AddComponent<rw::Grabbable>();
  root.AddComponent<DestroyBall>()->smoke = w.FindPrefab(kBasketballSmokePrefab);
}

}  // namespace

void RegisterBasketballPrefabs(rw::World& w) {
  if (w.FindPrefab(kBasketballPrefabs[0])) return;
  for (int n = 1; n <= 3; ++n)
    w.RegisterPrefab(kBasketballPrefabs[n - 1], [n](rw::SceneObject& root) { BuildBall(root, n); });
  w.RegisterPrefab(kBasketballSmokePrefab, [](rw::SceneObject& root) {
    Puff(&root, Color(0.8f, 0.8f, 0.85f));
    SpatialSound(&root, CabinetSounds().puff)->setPlayOnAwake(true);
  });
}

namespace {

rw::TextLabel* Display(rw::World& w, rw::Transform* parent, const char* name, const char* caption,
                       Vector3 at, Color color) {
  rw::SceneObject* o = w.CreateObject(name, parent);
  o->transform().setLocalPosition(at);
  // Text reads along -z: turned to face the player at +z.
  o->transform().setLocalRotation(rw::Quaternion::Euler(0, 180, 0));
  rw::SceneObject* title = w.CreateObject("Caption", &o->transform());
  title->transform().setLocalPosition({0, 0.13f, 0});
  auto* t = title->AddComponent<rw::TextLabel>(caption);
  t->fontSize = 0.06f;
  t->color = Color(0.9f, 0.9f, 1);
  auto* label = o->AddComponent<rw::TextLabel>("0");
  label->fontSize = 0.16f;
  label->color = color;
  return label;
}

}  // namespace

void BuildBasketball(ArcadeBuild& arcade) {
  rw::World& w = arcade.world;
  const layout::Bay& bay = layout::kBays[1];
  // The bay's floor sign gives way to the cabinet.
  if (rw::SceneObject* spot = w.Find(std::string("CabinetBays/") + bay.name + "/Sign")) spot->SetActive(false);
  rw::SceneObject* root = w.CreateObject(kBasketballCabinet);
  root->transform().SetPositionAndRotation(bay.floor, rw::Quaternion::Euler(0, bay.yaw, 0));
  rw::Transform* c = &root->transform();
  auto* manager = root->AddComponent<BBallManager>();

  // ---- the cage ----
  auto frame = Paint(Color(0.15f, 0.35f, 0.7f), "BasketballCabinet");
  auto net = Paint(Color(0.8f, 0.8f, 0.9f, 0.25f), "Netting");
  const float depth = kCageFront - kCageBack;
  const float midZ = (kCageFront + kCageBack) / 2;
  for (float side : {-1.0f, 1.0f})
    StaticBlock(w, side < 0 ? "SideLeft" : "SideRight", {side * (kCageHalfWidth + 0.05f), kCageHeight / 2, midZ},
                {0.1f, kCageHeight, depth}, net, c);
  StaticBlock(w, "Back", {0, kCageHeight / 2, kCageBack - 0.05f}, {2 * kCageHalfWidth + 0.2f, kCageHeight, 0.1f},
              frame, c);
  StaticBlock(w, "Roof", {0, kCageHeight + 0.05f, midZ - 0.4f}, {2 * kCageHalfWidth + 0.2f, 0.1f, depth - 0.8f},
              net, c);
  // The floor slopes down from the back to the tray, where a lip holds the balls.
  const float backY = 1.25f;
  const float run = kTrayZ + 0.1f - kCageBack;
  const float slope = std::atan2(backY - kTrayY, run);
  rw::SceneObject* ramp = StaticBlock(w, "Ramp", {0, (backY + kTrayY) / 2 - 0.05f, (kCageBack + kTrayZ + 0.1f) / 2},
                                      {2 * kCageHalfWidth, 0.1f, run / std::cos(slope)}, frame, c);
  ramp->transform().setLocalRotation(rw::Quaternion::Euler(slope * rw::kRadToDeg, 0, 0));
  StaticBlock(w, "Base", {0, (kTrayY - 0.1f) / 2, midZ}, {2 * kCageHalfWidth, kTrayY - 0.1f, depth}, frame, c);
  StaticBlock(w, "TrayLip", {0, kTrayY + 0.06f, kTrayZ + 0.2f}, {2 * kCageHalfWidth, 0.16f, 0.08f}, frame, c);

  // ---- backboard and hoop ----
  StaticBlock(w, "Backboard", {0, kRingY + 0.35f, kCageBack + 0.1f}, {1.2f, 0.8f, 0.06f},
              Paint(Color(0.95f, 0.95f, 0.95f), "Backboard"), c);
  rw::SceneObject* hoop = w.CreateObject("Hoop", c);
  hoop->transform().setLocalPosition({0, kRingY, kRingZ});
  auto ringPaint = Paint(Color(1, 0.35f, 0.05f), "Rim");
  constexpr int kSegments = 16;
  const float tube = 0.02f;
  const float r = kRingInner + tube / 2;
  const float segment = 2 * r * std::tan(rw::kPi / kSegments) + 0.005f;
  for (int i = 0; i < kSegments; ++i) {
    const float a = 2 * rw::kPi * static_cast<float>(i) / kSegments;
    rw::SceneObject* piece = StaticBlock(w, "Rim", {r * std::sin(a), 0, r * std::cos(a)},
                                         {segment, tube, tube}, ringPaint, &hoop->transform());
    piece->transform().setLocalRotation(rw::Quaternion::Euler(0, a * rw::kRadToDeg, 0));
  }
  StaticBlock(w, "RimBracket", {0, 0, -(kRingInner + 0.1f)}, {0.06f, 0.03f, 0.2f}, ringPaint, &hoop->transform());
  const float volumeHalf = kRingInner * 0.7f;
  rw::SceneObject* upper = TriggerBox(w, "ScoreUpper", {0, -0.03f, 0}, {2 * volumeHalf, 0.06f, 2 * volumeHalf},
                                      &hoop->transform());
  rw::SceneObject* lower = TriggerBox(w, "ScoreLower", {0, -0.15f, 0}, {2 * volumeHalf, 0.06f, 2 * volumeHalf},
                                      &hoop->transform());
  SpatialSound(upper, CabinetSounds().rim);
  SpatialSound(lower, CabinetSounds().swish);
  auto* volume1 = upper->AddComponent<ScoreCollider>();
  auto* volume2 = lower->AddComponent<ScoreCollider>();
  volume1->bballManager = volume2->bballManager = root;
  manager->scoreCollider1 = volume1;
  manager->scoreCollider2 = volume2;

  // ---- displays over the backboard ----
  rw::Transform* board = &w.CreateObject("Displays", c)->transform();
  board->setLocalPosition({0, kCageHeight - 0.25f, kCageBack + 0.05f});
  manager->gameScoreText = Display(w, board, "Score", "SCORE", {0.45f, 0, 0}, Color(1, 0.9f, 0.2f));
  manager->timeText = Display(w, board, "Time", "TIME", {0, 0, 0}, Color(0.3f, 1, 0.4f));
  manager->timeText->setText("90");
  manager->gameHighScoreText = Display(w, board, "HighScore", "HIGH SCORE", {-0.45f, 0, 0}, Color(1, 0.4f, 0.8f));

  // ---- sounds ----
  manager->bballMusic = SpatialSound(root, CabinetSounds().music, true);
  manager->bballMusic->setVolume(0.5f);
  rw::SceneObject* clock = w.CreateObject("CountdownSpeaker", board);
  manager->countDownEnd = SpatialSound(clock, CabinetSounds().countdown);
  if (arcade.music) manager->backgroundMusic = arcade.music->audio;

  // ---- the balls, their return points and puffs ----
  for (int i = 0; i < 3; ++i) {
    // Against the lip on the sloping floor, where a ball comes to rest.
    const float restZ = kTrayZ + 0.16f - kBasketballRadius;
    const float floorY = kTrayY + (kTrayZ + 0.1f - restZ) * std::tan(slope);
    const Vector3 spot{(static_cast<float>(i) - 1) * 0.35f, floorY + kBasketballRadius / std::cos(slope), restZ};
    rw::SceneObject* regen = w.CreateObject("BallSpot" + std::to_string(i + 1), c);
    regen->transform().setLocalPosition(spot);
    manager->dartRegenSpot[static_cast<size_t>(i)] = &regen->transform();
    rw::SceneObject* puff = w.CreateObject("Puff", &regen->transform());
    manager->poofParticle[static_cast<size_t>(i)] = Puff(puff, Color(1, 0.6f, 0.2f));
    manager->balls[static_cast<size_t>(i)] = w.FindPrefab(kBasketballPrefabs[i]);
    rw::SceneObject* ball = w.Instantiate(manager->balls[static_cast<size_t>(i)], regen->transform().position(),
                                          regen->transform().rotation());
    // Laid at rest: they wait asleep for the player's hand.
    if (ball) ball->GetComponent<rw::Rigidbody>()->Sleep();
  }

  // ---- the start button on the front post, at the player's left (the cabinet's +x) ----
  rw::SceneObject* button = w.CreateObject("StartButton", c);
  button->transform().setLocalPosition({kCageHalfWidth + 0.25f, 0, kCageFront - 0.1f});
  StaticBlock(w, "Post", {0, 0.5f, 0}, {0.1f, 1.0f, 0.1f}, Paint(Color(0.3f, 0.3f, 0.35f)), &button->transform());
  rw::SceneObject* cap = w.CreateObject("Cap", &button->transform());
  cap->transform().setLocalPosition({0, 1.02f, 0});
  rw::SceneObject* capModel = w.CreateObject("CapModel", &cap->transform());
  capModel->transform().setLocalScale({0.08f, 0.015f, 0.08f});
  capModel->AddComponent<rw::Renderer>(rw::MeshKind::Cylinder, Paint(Color(0.2f, 1, 0.3f), "StartButton"));
  auto* press = cap->AddComponent<rw::BoxCollider>();
  press->setSize({0.08f, 0.04f, 0.08f});
  press->setIsTrigger(true);
  auto* pushAnim = cap->AddComponent<rw::Animator>();
  pushAnim->setController(rw::OneShotController(
      "NewButtonPush2", rw::clips::Press("NewButtonPush2", "CapModel", Vector3::zero(), {0, -0.008f, 0}, 0.3)));
  SpatialSound(cap, arcade_assets::ButtonClick());
  auto* starter = cap->AddComponent<BBallStarter>();
  starter->bballManager = root;
  starter->buttonPush = pushAnim;
  rw::SceneObject* sign = w.CreateObject("StartSign", &button->transform());
  sign->transform().SetPositionAndRotation(button->transform().position() + Vector3(0, 1.2f, 0),
                                           root->transform().rotation() * rw::Quaternion::Euler(0, 180, 0));
  auto* signText = sign->AddComponent<rw::TextLabel>("START\n90 s");
  signText->fontSize = 0.06f;
  signText->color = Color(0.2f, 1, 0.3f);
}

}  // namespace scenes
