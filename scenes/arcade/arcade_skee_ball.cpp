// The row of five skee-ball lanes in its bay on the -x wall (on the player's right as they come
// in), and the locked prize box at the row's end whose plaque gives the five target scores.
//
// A lane (its own frame: +z toward the player): a start tray at the front where the nine balls
// appear, tilted a little toward the player so they stay in it; a flat alley; and at the back a
// target floor with three square holes, 10 on the player's right, 20 on their left (the lane's
// +x is the player's left) and 30 in the middle further back, then an open gutter before the
// back wall. A ball rolled straight down the middle passes between the near holes into the 30.
// Under the holes a bin keeps the balls until a reset flies them home. The balls sweep between steps (continuous collision); the holes are
// 15 cm across for a 9 cm ball, so a ball at rolling speed drops in rather than hopping over.

#include <cmath>
#include <string>

#include "arcade/sports/ball_lost_tracker.h"
#include "arcade/sports/skee_ball_manager.h"
#include "arcade/sports/skee_ball_manager_manager.h"
#include "arcade/sports/skee_ball_scored.h"
#include "arcade/sports/skee_ball_starter.h"
#include "arcade/sports/ski_ball_scorer.h"
#include "arcade/sports/start_skee_ball.h"
#include "core/arcade_music_manager.h"
#include "hands/lock_to_point.h"
#include "hands/oculus_circular_drive.h"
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
#include "scenes/arcade/arcade_layout.h"
#include "scenes/arcade/arcade_scene.h"
#include "scenes/arcade/arcade_skee_ball.h"
#include "scenes/common/blocks.h"

using rw::Color;
using rw::Vector3;
namespace layout = scenes::arcade_layout;

namespace scenes {

namespace {

constexpr float kFloorY = 0.8f;
constexpr float kHalfWidth = 0.3f;  // inside the lane walls
constexpr float kFront = 1.55f;
constexpr float kTrayBack = 1.05f;
constexpr float kTargetStart = -0.55f;
constexpr float kTargetEnd = -1.45f;
constexpr float kBack = -1.65f;
constexpr float kHole = 0.15f;
constexpr float kLanePitch = 1.1f;
constexpr float kBinFloorY = 0.35f;

struct Sounds {
  std::shared_ptr<rw::AudioClip> hole, start, left, right, unlock;
};

const Sounds& SkeeSounds() {
  static const Sounds sounds{
      rw::placeholder::Chord("SkeeHole", 0.9, {523, 659, 784}, 0.35f),
      rw::placeholder::Chord("SkeeGameStart", 1.2, {392, 523, 659}, 0.3f),
      rw::placeholder::Tone("SkeeStartLeft", 0.3, 440, 0.3f),
      rw::placeholder::Tone("SkeeStartRight", 0.3, 554, 0.3f),
      rw::placeholder::Chord("SkeeBoxUnlock", 10.5, {262, 330, 392, 523}, 0.3f),
  };
  return sounds;
}

rw::ParticleSystem* Sparkle(rw::SceneObject* o, Color color, float size) {
  auto* p = o->AddComponent<rw::ParticleSystem>();
  p->playOnAwake = false;
  p->startColor = color;
  p->startSize = size;
  p->startSpeed = 0.3f;
  p->emissionRate = 30;
  p->startLifetime = 0.6f;
  return p;
}

void BuildBall(rw::SceneObject& root) {
  root.setTag("SkeeBall");
  root.transform().setLocalScale(Vector3::one() * (2 * kSkeeBallRadius));
  // One paint for every ball: a start builds nine in the middle of play.
  static const std::shared_ptr<rw::Material> paint = Paint(Color(0.95f, 0.85f, 0.3f), "SkeeBall");
  root.AddComponent<rw::Renderer>(rw::MeshKind::Sphere, paint);
  auto* shape = root.AddComponent<rw::SphereCollider>();
  shape->setRadius(0.5f);
  rw::PhysicsMaterial wood;
  wood.bounciness = 0.2f;
  wood.dynamicFriction = wood.staticFriction = 0.4f;
  shape->setMaterial(wood);
  auto* body = root.AddComponent<rw::Rigidbody>();
  body->setMass(0.2f);
  body->setAngularDrag(0.2f);
  body->setCollisionDetectionMode(rw::CollisionDetectionMode::Continuous);
  root.AddComponent<rw::Grabbable>();
  root.AddComponent<SkeeBallScored>();
  auto* home = root.AddComponent<LockToPoint>();
  home->isFloatBack = true;
  home->notActive = true;  // it rolls freely until a reset sends it home
  rw::SceneObject* glow = root.world().CreateObject("Sparkle", &root.transform());
  home->particleSystem = Sparkle(glow, Color(1, 0.9f, 0.4f), 0.02f);
}

rw::SceneObject* Button(rw::World& w, rw::Transform* parent, const char* name, Vector3 at, Color color,
                        const char* state, const char* text, rw::Animator*& anim) {
  rw::SceneObject* cap = w.CreateObject(name, parent);
  cap->transform().setLocalPosition(at);
  rw::SceneObject* model = w.CreateObject("CapModel", &cap->transform());
  model->transform().setLocalScale({0.07f, 0.015f, 0.07f});
  model->AddComponent<rw::Renderer>(rw::MeshKind::Cylinder, Paint(color));
  auto* press = cap->AddComponent<rw::BoxCollider>();
  press->setSize({0.07f, 0.04f, 0.07f});
  press->setIsTrigger(true);
  anim = cap->AddComponent<rw::Animator>();
  anim->setController(rw::OneShotController(state, rw::clips::Press(state, "CapModel", Vector3::zero(), {0, -0.008f, 0}, 0.3)));
  SpatialSound(cap, arcade_assets::ButtonClick());
  if (text) {
    rw::SceneObject* label = w.CreateObject("Label", &cap->transform());
    label->transform().setLocalPosition({0, 0.03f, 0.06f});
    // Lying back on the cap: face up and towards the player, its top edge away from them.
    label->transform().setLocalRotation(rw::Quaternion::Euler(60, 180, 0));
    auto* t = label->AddComponent<rw::TextLabel>(text);
    t->fontSize = 0.025f;
    t->color = Color(1, 1, 1);
  }
  return cap;
}

rw::TextLabel* Label(rw::World& w, rw::Transform* parent, const char* name, std::string text, Vector3 at,
                     float size, Color color) {
  rw::SceneObject* o = w.CreateObject(name, parent);
  o->transform().setLocalPosition(at);
  o->transform().setLocalRotation(rw::Quaternion::Euler(0, 180, 0));
  auto* t = o->AddComponent<rw::TextLabel>(text);
  t->fontSize = size;
  t->color = color;
  return t;
}

// A strip of target floor from z0 to z1 (z0 > z1), with a square hole across it at `holeX`
// (or none).
void FloorStrip(rw::World& w, rw::Transform* lane, float z0, float z1, const SkeeHole* hole,
                const std::shared_ptr<rw::Material>& paint) {
  const float len = z0 - z1, mid = (z0 + z1) / 2;
  auto piece = [&](float x0, float x1) {
    if (x1 - x0 < 1e-3f) return;
    StaticBlock(w, "TargetFloor", {(x0 + x1) / 2, kFloorY - 0.05f, mid}, {x1 - x0, 0.1f, len}, paint, lane);
  };
  if (!hole) {
    piece(-kHalfWidth, kHalfWidth);
    return;
  }
  piece(-kHalfWidth, hole->x - kHole / 2);
  piece(hole->x + kHole / 2, kHalfWidth);
}

SkeeBallManager* BuildLane(rw::World& w, rw::Transform* row, int index, bool arcadeOnly) {
  rw::SceneObject* root = w.CreateObject(std::string("Lane") + std::to_string(index + 1), row);
  root->transform().setLocalPosition({(static_cast<float>(index) - 2) * kLanePitch, 0, 0});
  rw::Transform* lane = &root->transform();
  auto* manager = root->AddComponent<SkeeBallManager>();
  manager->arcadeOnlyMode = arcadeOnly;
  manager->scoreToGet = kSkeeBallTargets[static_cast<size_t>(index)];
  manager->ball = w.FindPrefab(kSkeeBallPrefab);

  auto wood = Paint(Color(0.55f, 0.35f, 0.2f), "SkeeLane");
  auto side = Paint(Color(0.2f, 0.5f, 0.9f), "SkeeCabinet");
  // Start tray, tilted 1.2 degrees down toward the player, and its front lip.
  rw::SceneObject* tray = StaticBlock(w, "StartTray", {0, kFloorY - 0.06f, (kFront + kTrayBack) / 2},
                                      {2 * kHalfWidth, 0.1f, kFront - kTrayBack}, wood, lane);
  tray->transform().setLocalRotation(rw::Quaternion::Euler(-1.2f, 0, 0));
  StaticBlock(w, "FrontLip", {0, kFloorY + 0.02f, kFront + 0.03f}, {2 * kHalfWidth, 0.1f, 0.06f}, side, lane);
  StaticBlock(w, "Alley", {0, kFloorY - 0.05f, (kTrayBack + kTargetStart) / 2}, {2 * kHalfWidth, 0.1f, kTrayBack - kTargetStart},
              wood, lane);
  // The target floor, strip by strip from the alley's end.
  auto target = Paint(Color(0.15f, 0.15f, 0.25f), "SkeeTarget");
  float z = kTargetStart;
  for (const SkeeHole& hole : kSkeeHoles) {
    FloorStrip(w, lane, z, hole.z + kHole / 2, nullptr, target);
    FloorStrip(w, lane, hole.z + kHole / 2, hole.z - kHole / 2, &hole, target);
    z = hole.z - kHole / 2;
  }
  FloorStrip(w, lane, z, kTargetEnd, nullptr, target);
  // The walls and the bin below the target.
  const float wallTop = kFloorY + 0.15f;
  for (float sx : {-1.0f, 1.0f})
    StaticBlock(w, sx < 0 ? "WallLeft" : "WallRight", {sx * (kHalfWidth + 0.03f), (wallTop + kBinFloorY) / 2, (kFront + kBack) / 2},
                {0.06f, wallTop - kBinFloorY, kFront - kBack + 0.1f}, side, lane);
  StaticBlock(w, "BackWall", {0, (kBinFloorY + 1.2f) / 2, kBack - 0.03f}, {2 * kHalfWidth + 0.12f, 1.2f - kBinFloorY, 0.06f},
              side, lane);
  StaticBlock(w, "BinFloor", {0, kBinFloorY - 0.05f, (kTargetStart + kBack) / 2}, {2 * kHalfWidth, 0.1f, kTargetStart - kBack},
              side, lane);
  StaticBlock(w, "BinFront", {0, (kBinFloorY + kFloorY - 0.1f) / 2, kTargetStart + 0.03f},
              {2 * kHalfWidth, kFloorY - 0.1f - kBinFloorY, 0.06f}, side, lane);
  StaticBlock(w, "Base", {0, (kFloorY - 0.1f) / 2, (kFront + kTargetStart) / 2}, {2 * kHalfWidth, kFloorY - 0.1f, kFront - kTargetStart},
              side, lane);
  // The holes' volumes, just below the target floor.
  for (const SkeeHole& hole : kSkeeHoles) {
    rw::SceneObject* volume = TriggerBox(w, "Hole" + std::to_string(hole.value), {hole.x, kFloorY - 0.16f, hole.z},
                                         {kHole - 0.02f, 0.06f, kHole - 0.02f}, lane);
    SpatialSound(volume, SkeeSounds().hole);
    auto* scorer = volume->AddComponent<SkiBallScorer>();
    scorer->skeeBallManager = manager;
    scorer->holeScore = hole.value;
    Label(w, lane, "HoleValue", std::to_string(hole.value), {hole.x, kFloorY + 0.005f, hole.z - kHole / 2 - 0.03f}, 0.04f,
          Color(1, 0.9f, 0.3f))->sceneObject().transform().setLocalRotation(rw::Quaternion::Euler(90, 180, 0));
  }
  // The start area's volume, and its spawn points: a left-hand start fills the player's left of
  // the tray (the lane's +x), a right-hand one their right.
  rw::SceneObject* area = TriggerBox(w, "StartArea", {0, kFloorY + 0.15f, (kFront + kTrayBack) / 2},
                                     {2 * kHalfWidth, 0.3f, kFront - kTrayBack}, lane);
  area->AddComponent<BallLostTracker>()->tagName = "SkeeBall";
  for (size_t k = 0; k < SkeeBallManager::kBalls; ++k) {
    const float col = static_cast<float>(k % 3), rowZ = static_cast<float>(k / 3);
    const float y = kFloorY + kSkeeBallRadius + 0.01f;
    const float zz = kTrayBack + 0.12f + rowZ * 0.1f;
    rw::SceneObject* l = w.CreateObject("SpawnLeft" + std::to_string(k), lane);
    l->transform().setLocalPosition({0.02f + col * 0.1f, y, zz});
    rw::SceneObject* r = w.CreateObject("SpawnRight" + std::to_string(k), lane);
    r->transform().setLocalPosition({-0.22f + col * 0.1f, y, zz});
    manager->dartRegenSpotLeft[k] = &l->transform();
    manager->dartRegenSpotRight[k] = &r->transform();
  }
  // The front panel with its buttons, the displays over the back wall.
  StaticBlock(w, "FrontPanel", {0, (kFloorY + 0.02f) / 2, kFront + 0.15f}, {2 * kHalfWidth + 0.12f, kFloorY + 0.02f, 0.2f}, side, lane);
  rw::Animator* anim = nullptr;
  // The player faces the lane's -z: its +x is their left.
  rw::SceneObject* left = Button(w, lane, "StartLeft", {0.2f, kFloorY + 0.04f, kFront + 0.15f}, Color(0.2f, 1, 0.3f),
                                 "buttonPush", nullptr, anim);
  auto* startL = left->AddComponent<StartSkeeBall>();
  startL->leftStart = true;
  startL->skeeBallManager = manager;
  startL->buttonPush = anim;
  startL->leftStartSound = SpatialSound(left, SkeeSounds().left);
  rw::SceneObject* right = Button(w, lane, "StartRight", {-0.2f, kFloorY + 0.04f, kFront + 0.15f}, Color(0.2f, 1, 0.3f),
                                  "buttonPush", nullptr, anim);
  auto* startR = right->AddComponent<StartSkeeBall>();
  startR->skeeBallManager = manager;
  startR->buttonPush = anim;
  startR->rightStartSound = SpatialSound(right, SkeeSounds().right);
  for (auto [cap, names] : {std::pair{left, &manager->leftButtonNames}, std::pair{right, &manager->rightButtonNames}}) {
    const bool isLeft = cap == left;
    rw::TextLabel* idle = Label(w, &cap->transform(), "NameIdle", isLeft ? "START\nLEFT HAND" : "START\nRIGHT HAND",
                                {0, 0.03f, 0.07f}, 0.022f, Color(1, 1, 1));
    rw::TextLabel* played = Label(w, &cap->transform(), "NameRightHanded", isLeft ? "START\n(left)" : "START\n(right: playing)",
                                  {0, 0.03f, 0.07f}, 0.022f, Color(0.5f, 1, 0.6f));
    played->sceneObject().SetActive(false);
    *names = {&idle->sceneObject(), &played->sceneObject()};
  }
  rw::SceneObject* reset = Button(w, lane, "Reset", {0, kFloorY + 0.04f, kFront + 0.15f}, Color(1, 0.3f, 0.2f),
                                  "NewButtonPush", "RESET", anim);
  auto* starter = reset->AddComponent<SkeeBallStarter>();
  starter->skeeballManager = manager;
  starter->buttonPush = anim;
  manager->gameStartSound = SpatialSound(root, SkeeSounds().start);
  // The release lamp over the tray: lit while the lane takes a start.
  rw::SceneObject* lamp = w.CreateObject("BallRelease", lane);
  lamp->transform().setLocalPosition({0, kFloorY + 0.35f, kTrayBack});
  lamp->transform().setLocalRotation(rw::Quaternion::Euler(0, 180, 0));
  auto* lampText = lamp->AddComponent<rw::TextLabel>("READY - ROLL!");
  lampText->fontSize = 0.04f;
  lampText->color = Color(0.3f, 1, 0.4f);
  manager->ballRelease = lamp;
  Label(w, lane, "LaneName", "LANE " + std::to_string(index + 1), {0, 1.5f, kBack}, 0.08f, Color(1, 0.5f, 0.9f));
  manager->gameScoreText = Label(w, lane, "Score", "0", {-0.15f, 1.3f, kBack}, 0.12f, Color(1, 0.9f, 0.2f));
  manager->gameHighScoreText = Label(w, lane, "BallsIn", "0", {0.18f, 1.3f, kBack}, 0.06f, Color(0.6f, 0.8f, 1));
  return manager;
}

void BuildBox(ArcadeBuild& arcade, rw::Transform* row, SkeeBallManagerManager* puzzle) {
  rw::World& w = arcade.world;
  rw::SceneObject* root = w.CreateObject(kSkeeBallBox, row);
  root->transform().setLocalPosition({-3.0f, 0, 1.2f});
  rw::Transform* b = &root->transform();
  auto shell = Paint(Color(0.4f, 0.2f, 0.5f), "SkeePrizeBox");
  const float floorY = 0.9f, h = 0.16f, hw = 0.2f, hd = 0.15f;
  StaticBlock(w, "Stand", {0, floorY / 2, 0}, {2 * hw + 0.1f, floorY, 2 * hd + 0.1f}, shell, b);
  StaticBlock(w, "WallBack", {0, floorY + h / 2, -hd}, {2 * hw, h, 0.02f}, shell, b);
  StaticBlock(w, "WallFront", {0, floorY + h / 2, hd}, {2 * hw, h, 0.02f}, shell, b);
  StaticBlock(w, "WallLeft", {-hw, floorY + h / 2, 0}, {0.02f, h, 2 * hd}, shell, b);
  StaticBlock(w, "WallRight", {hw, floorY + h / 2, 0}, {0.02f, h, 2 * hd}, shell, b);
  // The glass cover under the lid: nothing is reached through it until the box unlocks.
  rw::SceneObject* cover = StaticBlock(w, "GlassCover", {0, floorY + h - 0.015f, 0}, {2 * hw - 0.02f, 0.01f, 2 * hd - 0.02f},
                                       Paint(Color(0.7f, 0.9f, 1, 0.3f), "Glass"), b);
  puzzle->fadeOutCube = cover;
  // The lid, hinged along the back edge, opening up and back (turned about so a positive angle
  // lifts its front).
  rw::SceneObject* lid = w.CreateObject("Lid", b);
  lid->transform().setLocalPosition({0, floorY + h + 0.01f, -hd});
  lid->transform().setLocalRotation(rw::Quaternion::Euler(0, 180, 0));
  lid->AddComponent<rw::Rigidbody>()->setUseGravity(false);
  rw::SceneObject* panel = w.CreateObject("Panel", &lid->transform());
  panel->transform().setLocalPosition({0, 0, -hd});
  panel->transform().setLocalScale({2 * hw, 0.02f, 2 * hd});
  panel->AddComponent<rw::Renderer>(rw::MeshKind::Box, Paint(Color(0.55f, 0.3f, 0.65f), "SkeeBoxLid"));
  rw::SceneObject* handle = w.CreateObject("LidHandle", &lid->transform());
  handle->transform().setLocalPosition({0, 0.02f, -2 * hd});
  handle->transform().setLocalScale(Vector3::one() * 0.04f);
  handle->AddComponent<rw::Renderer>(rw::MeshKind::Sphere, Paint(Color(0.9f, 0.8f, 0.3f)));
  auto* grip = handle->AddComponent<rw::SphereCollider>();
  grip->setRadius(0.6f);
  auto* drive = lid->AddComponent<OculusCircularDrive>();
  drive->axisOfRotation = OculusCircularDrive::XAxis;
  drive->limited = true;
  drive->minAngle = 0;
  drive->maxAngle = 4;  // locked: the lid only rattles
  drive->grabPoints = {grip};
  puzzle->lidOfBox = lid;
  // The lock on the front, its sound and sparkle.
  puzzle->lockMaterial = Paint(Color(1, 1, 1, 1), "SkeeLock");
  rw::SceneObject* lock = w.CreateObject("Lock", b);
  lock->transform().setLocalPosition({0, floorY + h - 0.03f, hd + 0.02f});
  lock->transform().setLocalScale({0.06f, 0.07f, 0.02f});
  lock->AddComponent<rw::Renderer>(rw::MeshKind::Box, puzzle->lockMaterial);
  rw::SceneObject* lockBottom = w.CreateObject("LockBottom", b);
  lockBottom->transform().setLocalPosition({0, floorY + 0.05f, hd + 0.02f});
  SpatialSound(lockBottom, SkeeSounds().unlock);
  puzzle->lockBottom = lockBottom;
  rw::SceneObject* sparkle = w.CreateObject("UnlockSparkle", b);
  sparkle->transform().setLocalPosition({0, floorY + h, hd});
  puzzle->particleSystem = Sparkle(sparkle, Color(1, 0.85f, 0.3f), 0.04f);
  // The plaque: the puzzle's five numbers.
  std::string plaque = "ALL FIVE LANES AT ONCE:";
  for (size_t i = 0; i < kSkeeBallTargets.size(); ++i)
    plaque += "\nLANE " + std::to_string(i + 1) + ": " + std::to_string(kSkeeBallTargets[i]);
  Label(w, b, "Plaque", plaque, {0, floorY + 0.55f, hd}, 0.035f, Color(1, 0.9f, 0.6f));
  // The contents: a ribbon and the pog.
  rw::SceneObject* ribbon = LooseBox(w, "SkeeBallRibbon", b->TransformPoint({0.08f, floorY + 0.012f, 0}), {0.08f, 0.01f, 0.03f},
                                     0.02f, Paint(Color(0.9f, 0.2f, 0.3f), "SkeeBallRibbon"));
  ribbon->AddComponent<rw::Grabbable>()->ignoreGrab = true;
  rw::SceneObject* pog = LooseBox(w, "SkeeBallPog", b->TransformPoint({-0.06f, floorY + 0.006f, 0}), {0.05f, 0.004f, 0.05f},
                                  0.01f, Paint(Color(0.2f, 0.6f, 1), "SkeeBallPog"));
  pog->setTag("Pog");
  pog->AddComponent<rw::Grabbable>()->ignoreGrab = true;
  puzzle->stuffInBox = {ribbon, pog};
  // Laid at rest in the box: asleep until a hand or the lid disturbs them.
  for (rw::SceneObject* item : {ribbon, pog, lid}) item->GetComponent<rw::Rigidbody>()->Sleep();
  rw::SceneObject* pogSpot = w.CreateObject("PogSpot", b);
  pogSpot->transform().setLocalPosition({-0.06f, floorY + 0.006f, 0});
  puzzle->pogsSetTransform = &pogSpot->transform();
}

}  // namespace

const char* SkeeLaneName(int lane) {
  static const char* names[5] = {"SkeeBallLanes/Lane1", "SkeeBallLanes/Lane2", "SkeeBallLanes/Lane3",
                                 "SkeeBallLanes/Lane4", "SkeeBallLanes/Lane5"};
  return names[lane - 1];
}

void RegisterSkeeBallPrefabs(rw::World& w) {
  if (!w.FindPrefab(kSkeeBallPrefab)) w.RegisterPrefab(kSkeeBallPrefab, BuildBall);
}

void BuildSkeeBall(ArcadeBuild& arcade) {
  rw::World& w = arcade.world;
  const layout::Bay& bay = layout::kBays[0];
  if (rw::SceneObject* spot = w.Find(std::string("CabinetBays/") + bay.name + "/Sign")) spot->SetActive(false);
  rw::SceneObject* row = w.CreateObject(kSkeeBallRow);
  row->transform().SetPositionAndRotation(bay.floor, rw::Quaternion::Euler(0, bay.yaw, 0));
  auto* puzzle = row->AddComponent<SkeeBallManagerManager>();
  puzzle->arcadeOnlyMode = arcade.arcadeOnly;
  if (arcade.music) puzzle->backgroundMusic = arcade.music->audio;
  rw::Ref<SkeeBallManager>* lanes[5] = {&puzzle->skeeBallManager1, &puzzle->skeeBallManager2, &puzzle->skeeBallManager3,
                                        &puzzle->skeeBallManager4, &puzzle->skeeBallManager5};
  for (int i = 0; i < 5; ++i) {
    SkeeBallManager* lane = BuildLane(w, &row->transform(), i, arcade.arcadeOnly);
    lane->skeeBallManagerManager = puzzle;
    *lanes[i] = lane;
  }
  BuildBox(arcade, &row->transform(), puzzle);
}

}  // namespace scenes
