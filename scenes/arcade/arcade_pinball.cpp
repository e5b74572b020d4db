// The pinball table in its bay on the +x wall (the player's left as they come in): a playfield
// tilted 6.5 degrees up away from the player under a glass, the plunger lane on the right, three bumpers, two top slots, the left
// flipper and the right lower and upper flippers on spring hinges, the outlanes leading to the
// flippers and the drain between them; the backbox with the score, the ball and the high score;
// the start button on the front, a flipper button on each side of the cabinet, and beside each a
// volume where a resting hand works the flippers with its controller's face buttons.
//
// The ball weighs 1.5 kg so that the plunger's impulses (2.5 to 18) send it up the lane at 1.7 to
// 12 m/s: the weakest usually reaches the top (one that rolls back to the plunger is launched
// again by START). It sweeps between steps (continuous collision), and the outer rails and the top
// corners are solid far behind their faces (see Rail), so it stays on the field at 72 and 90 Hz.
//
// The player stands at the table's +z end facing -z, so the table's -x is their right: the
// plunger lane and the right flippers lie at negative x.

#include <cmath>
#include <string>

#include "arcade/sports/ball_roll_sound.h"
#include "arcade/sports/bottom_script.h"
#include "arcade/sports/bouncer.h"
#include "arcade/sports/flipper_script.h"
#include "arcade/sports/pin_ball_button_press.h"
#include "arcade/sports/pinball_controller.h"
#include "arcade/sports/pinball_detector.h"
#include "arcade/sports/pinball_manager.h"
#include "arcade/sports/pinball_modifier.h"
#include "arcade/sports/pinball_start_button_press.h"
#include "arcade/sports/slot_score.h"
#include "platform/media/animation.h"
#include "platform/media/animation_clip.h"
#include "platform/media/placeholders.h"
#include "platform/media/sound.h"
#include "platform/media/text.h"
#include "platform/media/visuals.h"
#include "platform/physics/collider.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/physics_material.h"
#include "platform/physics/rigidbody.h"
#include "scenes/arcade/arcade_assets.h"
#include "scenes/arcade/arcade_layout.h"
#include "scenes/arcade/arcade_pinball.h"
#include "scenes/arcade/arcade_scene.h"
#include "scenes/common/blocks.h"

using rw::Color;
using rw::Quaternion;
using rw::Vector3;
namespace layout = scenes::arcade_layout;

namespace scenes {

namespace {

constexpr float kTilt = 6.5f;
constexpr float kHalfWidth = 0.3f;
constexpr float kHalfLength = 0.55f;
constexpr float kFieldY = 0.95f;  // the field's centre height
constexpr float kLaneX = -0.267f;  // the plunger lane's centre line, on the player's right

struct Sounds {
  std::shared_ptr<rw::AudioClip> bump, roll, up, down, start;
};
const Sounds& PinSounds() {
  static const Sounds s{rw::placeholder::Chord("PinballBumper", 0.15, {880, 1320}, 0.35f),
                        rw::placeholder::Noise("PinballRoll", 2.0, 0.05f, 11),
                        rw::placeholder::Tone("PinballFlipperUp", 0.06, 300, 0.4f),
                        rw::placeholder::Tone("PinballFlipperDown", 0.06, 200, 0.3f),
                        rw::placeholder::Chord("PinballStart", 0.4, {523, 784}, 0.3f)};
  return s;
}

void BuildBall(rw::SceneObject& root) {
  root.setTag("Pinball");
  root.transform().setLocalScale(Vector3::one() * (2 * kPinballRadius));
  // One paint for every ball: a drain builds a fresh ball in the middle of play, and a paint made
  // for each would be an allocation every time.
  static const std::shared_ptr<rw::Material> steelPaint = Paint(Color(0.85f, 0.85f, 0.9f), "Pinball");
  root.AddComponent<rw::Renderer>(rw::MeshKind::Sphere, steelPaint);
  auto* shape = root.AddComponent<rw::SphereCollider>();
  shape->setRadius(0.5f);
  rw::PhysicsMaterial steel;
  steel.bounciness = 0.3f;
  steel.dynamicFriction = steel.staticFriction = 0.1f;
  shape->setMaterial(steel);
  auto* body = root.AddComponent<rw::Rigidbody>();
  body->setMass(1.5f);
  body->setCollisionDetectionMode(rw::CollisionDetectionMode::Continuous);
  SpatialSound(&root, PinSounds().roll)->setLoop(true);
  root.AddComponent<BallRollSound>();
  root.AddComponent<PinballModifier>();
}

rw::SceneObject* Wall(rw::World& w, rw::Transform* field, const char* name, Vector3 a, Vector3 b, float thick = 0.02f) {
  const Vector3 d = b - a;
  rw::SceneObject* o = StaticBlock(w, name, (a + b) * 0.5f + Vector3(0, 0.02f, 0), {thick, 0.05f, d.magnitude() + thick},
                                   Paint(Color(0.8f, 0.3f, 0.1f), "PinballWall"), field);
  o->transform().setLocalRotation(Quaternion::Euler(0, std::atan2(d.x, d.z) * rw::kRadToDeg, 0));
  return o;
}

// A rail the ball must never cross: the visible wall from `a` to `b`, its collider reaching
// `kRailDepth` beyond the wall's inner face toward `outward` and from under the playfield up to
// the glass. A thin wall is not enough: a ball that touched it the step before is not swept
// against it, and a step of a few metres a second then carries its centre past the wall's middle
// and out the back. Behind the rails there is only the cabinet, so the depth costs nothing.
constexpr float kRailDepth = 0.3f;
void Rail(rw::World& w, rw::Transform* field, const char* name, Vector3 a, Vector3 b, Vector3 outward,
          float thick = 0.02f) {
  rw::SceneObject* o = Wall(w, field, name, a, b, thick);
  const rw::Transform& t = o->transform();
  const Vector3 across = t.localRotation() * Vector3(1, 0, 0);
  const float side = Vector3::Dot(across, outward) > 0 ? 1.0f : -1.0f;
  // In the wall's own (scaled) units: 1 is its thickness across, its height, its length along.
  auto* box = o->GetComponent<rw::BoxCollider>();
  const float height = t.localScale().y;
  box->setCenter({side * (kRailDepth - thick) / (2 * thick), 0.005f / height, 0});
  box->setSize({kRailDepth / thick, 0.09f / height, 1});
}

// A flipper: a bat on a spring hinge at `pivot` (field coordinates), pointing along `dir` (+1
// along the field's +x, toward the player's left; -1 toward their right). Angle 0 is the bat across the field; the spring swings it between
// 33 degrees down toward the player (rest) and 30 degrees up (pressed).
FlipperScript* Flipper(rw::World& w, const rw::Transform& field, const char* name, Vector3 pivot, float dir) {
  rw::SceneObject* o = w.CreateObject(name);
  o->transform().SetPositionAndRotation(field.TransformPoint(pivot + Vector3(0, 0.016f, 0)), field.rotation());
  rw::SceneObject* bat = StaticBlock(w, "Bat", {dir * 0.045f, 0, 0}, {0.09f, 0.022f, 0.018f},
                                     Paint(Color(1, 1, 1), "Flipper"), &o->transform());
  (void)bat;
  auto* body = o->AddComponent<rw::Rigidbody>();
  body->setMass(4);
  body->setUseGravity(false);
  body->setCollisionDetectionMode(rw::CollisionDetectionMode::Continuous);
  auto* hinge = o->AddComponent<rw::HingeJoint>();
  // Mirrored for a bat pointing the other way: the same angles swing each bat's tip up the field.
  hinge->setAxis({0, dir, 0});
  hinge->setUseLimits(true);
  hinge->setLimits({.min = -33, .max = 30});
  // The spring for this bat: a swing of about a tenth of a second that the physics step keeps
  // steady at 72 and 90 Hz (the behaviour's own defaults are far stiffer than the bat can take).
  auto* flipper = o->AddComponent<FlipperScript>();
  flipper->hitStrength = 30;
  flipper->flipperDamper = 0.3f;
  return flipper;
}

rw::SceneObject* Button(rw::World& w, rw::Transform* parent, const char* name, Vector3 at, Quaternion rot, Color color,
                        std::initializer_list<const char*> states) {
  rw::SceneObject* cap = w.CreateObject(name, parent);
  cap->transform().setLocalPosition(at);
  cap->transform().setLocalRotation(rot);
  rw::SceneObject* model = w.CreateObject("CapModel", &cap->transform());
  model->transform().setLocalScale({0.045f, 0.012f, 0.045f});
  model->AddComponent<rw::Renderer>(rw::MeshKind::Cylinder, Paint(color));
  auto* press = cap->AddComponent<rw::BoxCollider>();
  press->setSize({0.05f, 0.035f, 0.05f});
  press->setIsTrigger(true);
  auto* anim = cap->AddComponent<rw::Animator>();
  const char* first = *states.begin();
  auto controller = rw::OneShotController(first, rw::clips::Press(first, "CapModel", Vector3::zero(), {0, -0.006f, 0}, 0.2));
  // A held button: "PinballPress" goes in, "PinballRelease" comes back out.
  for (auto it = states.begin() + 1; it != states.end(); ++it)
    controller->AddState(*it, rw::clips::Press(*it, "CapModel", {0, -0.006f, 0}, Vector3::zero(), 0.1));
  anim->setController(controller);
  SpatialSound(cap, arcade_assets::ButtonClick());
  return cap;
}

rw::TextLabel* Text(rw::World& w, rw::Transform* parent, const char* name, const char* text, Vector3 at, float size, Color c) {
  rw::SceneObject* o = w.CreateObject(name, parent);
  o->transform().setLocalPosition(at);
  o->transform().setLocalRotation(Quaternion::Euler(0, 180, 0));
  auto* t = o->AddComponent<rw::TextLabel>(text);
  t->fontSize = size;
  t->color = c;
  return t;
}

}  // namespace

void RegisterPinballPrefabs(rw::World& w) {
  if (!w.FindPrefab(kPinballPrefab)) w.RegisterPrefab(kPinballPrefab, BuildBall);
}

void BuildPinball(ArcadeBuild& arcade) {
  rw::World& w = arcade.world;
  const layout::Bay& bay = layout::kBays[2];
  if (rw::SceneObject* spot = w.Find(std::string("CabinetBays/") + bay.name + "/Sign")) spot->SetActive(false);
  rw::SceneObject* root = w.CreateObject(kPinballTable);
  root->transform().SetPositionAndRotation(bay.floor, Quaternion::Euler(0, bay.yaw, 0));
  rw::Transform* c = &root->transform();
  auto* manager = root->AddComponent<PinballManager>();
  auto cabinet = Paint(Color(0.1f, 0.1f, 0.3f), "PinballCabinet");
  StaticBlock(w, "Body", {0, 0.42f, 0}, {2 * kHalfWidth + 0.1f, 0.84f, 2 * kHalfLength + 0.1f}, cabinet, c);

  rw::SceneObject* fieldObject = w.CreateObject("Field", c);
  fieldObject->transform().setLocalPosition({0, kFieldY, 0});
  fieldObject->transform().setLocalRotation(Quaternion::Euler(kTilt, 0, 0));  // the far end up
  rw::Transform* f = &fieldObject->transform();
  rw::SceneObject* playfield = StaticBlock(w, "Playfield", {0, -0.01f, 0}, {2 * kHalfWidth, 0.02f, 2 * kHalfLength},
                                           Paint(Color(0.15f, 0.3f, 0.6f), "Playfield"), f);
  playfield->setTag("RunWay");
  StaticBlock(w, "Glass", {0, 0.06f, 0}, {2 * kHalfWidth + 0.04f, 0.02f, 2 * kHalfLength + 0.04f},
              Paint(Color(0.8f, 0.9f, 1, 0.15f), "Glass"), f);
  const float hw = kHalfWidth, hl = kHalfLength;
  Rail(w, f, "WallLeft", {hw + 0.01f, 0, hl}, {hw + 0.01f, 0, -hl}, {1, 0, 0});
  Rail(w, f, "WallRight", {-hw - 0.01f, 0, hl}, {-hw - 0.01f, 0, -hl}, {-1, 0, 0});
  Rail(w, f, "WallTop", {-hw, 0, -hl - 0.01f}, {hw, 0, -hl - 0.01f}, {0, 0, -1});
  Rail(w, f, "WallBottom", {-hw, 0, hl + 0.01f}, {hw, 0, hl + 0.01f}, {0, 0, 1});
  Wall(w, f, "LaneDivider", {-0.235f, 0, hl}, {-0.235f, 0, -0.25f}, 0.01f);
  // The top corners are solid behind their arcs: no pocket for a ball to end up in.
  Rail(w, f, "TopArc", {-0.2f, 0, -hl}, {-hw, 0, -hl + 0.12f}, {-1, 0, -1});
  Rail(w, f, "TopArcLeft", {hw, 0, -hl + 0.1f}, {0.2f, 0, -hl}, {1, 0, -1});
  Wall(w, f, "OutlaneLeft", {hw, 0, 0.28f}, {0.17f, 0, 0.365f});
  Wall(w, f, "OutlaneRight", {-0.23f, 0, 0.28f}, {-0.17f, 0, 0.365f});
  // The plunger: the ball rests against its stop; its forward is the launch direction.
  rw::SceneObject* stop = StaticBlock(w, "PlungerStop", {kLaneX, 0.02f, 0.5f}, {0.03f, 0.05f, 0.02f}, cabinet, f);
  (void)stop;
  rw::SceneObject* shaft = w.CreateObject("Plunger", f);
  shaft->transform().setLocalPosition({kLaneX, kPinballRadius, 0.48f});
  shaft->transform().setLocalRotation(Quaternion::Euler(0, 180, 0));
  manager->shaft = &shaft->transform();
  rw::SceneObject* returnSpot = w.CreateObject("PINBALLReturnSpot");
  returnSpot->transform().SetPositionAndRotation(f->TransformPoint({kLaneX, kPinballRadius + 0.001f, 0.476f}), f->rotation());
  rw::SceneObject* lane = TriggerBox(w, "StartLane", {kLaneX, 0.02f, 0.3f}, {0.05f, 0.05f, 0.45f}, f);
  lane->AddComponent<PinballDetector>();

  // Bumpers and slots.
  rw::PhysicsMaterial springy;
  springy.bounciness = 0.8f;
  const Vector3 bumpers[3] = {{0.1f, 0, -0.25f}, {-0.1f, 0, -0.25f}, {0, 0, -0.1f}};
  for (const Vector3& at : bumpers) {
    rw::SceneObject* b = w.CreateObject("Bumper", f);
    b->transform().setLocalPosition(at + Vector3(0, 0.02f, 0));
    b->transform().setLocalScale({0.07f, 0.025f, 0.07f});
    b->AddComponent<rw::Renderer>(rw::MeshKind::Cylinder, Paint(Color(1, 0.2f, 0.5f), "Bumper"));
    auto* shape = b->AddComponent<rw::CapsuleCollider>();
    shape->setRadius(0.5f);
    shape->setHeight(4.0f);  // taller than the gap to the glass: the ball meets it side on
    shape->setMaterial(springy);
    SpatialSound(b, PinSounds().bump);
    auto* bouncer = b->AddComponent<Bouncer>();
    bouncer->pinballManager = manager;
    bouncer->scoreAmount = 50;
    // A kick of about 2.5 m/s for the 1.5 kg ball in its one step of force.
    bouncer->bounceStrength = 270;
  }
  for (float x : {0.15f, 0.0f, -0.15f}) {
    rw::SceneObject* slot = TriggerBox(w, "Slot", {x, 0.02f, -0.42f}, {0.05f, 0.04f, 0.04f}, f);
    auto* score = slot->AddComponent<SlotScore>();
    score->pinballManager = manager;
    score->scoreAmount = 100;
    Wall(w, f, "SlotPost", {x + 0.04f, 0, -0.45f}, {x + 0.04f, 0, -0.39f}, 0.008f);
  }

  // Flippers and the drain between them.
  FlipperScript* left = Flipper(w, *f, kPinballFlippers[0], {0.135f, 0, 0.385f}, -1);
  FlipperScript* right = Flipper(w, *f, kPinballFlippers[1], {-0.135f, 0, 0.385f}, +1);
  FlipperScript* upper = Flipper(w, *f, kPinballFlippers[2], {-0.21f, 0, -0.02f}, +1);
  rw::SceneObject* drain = TriggerBox(w, "Drain", {0, 0.02f, 0.5f}, {0.36f, 0.06f, 0.08f}, f);
  auto* bottom = drain->AddComponent<BottomScript>();
  bottom->pinballManager = manager;
  bottom->ball = w.FindPrefab(kPinballPrefab);
  bottom->ballPlace = &returnSpot->transform();

  // Backbox.
  rw::SceneObject* back = StaticBlock(w, "Backbox", {0, 1.35f, -hl - 0.02f}, {2 * hw + 0.1f, 0.5f, 0.08f}, cabinet, c);
  (void)back;
  rw::Transform* glass = &w.CreateObject("Displays", c)->transform();
  glass->setLocalPosition({0, 1.35f, -hl + 0.025f});
  Text(w, glass, "Title", "PINBALL", {0, 0.17f, 0}, 0.07f, Color(1, 0.4f, 0.8f));
  manager->scoreText = Text(w, glass, "Score", "0", {0, 0.05f, 0}, 0.09f, Color(1, 0.9f, 0.2f));
  manager->ballText = Text(w, glass, "Ball", "Ball 3", {0, -0.07f, 0}, 0.05f, Color(0.6f, 0.9f, 1));
  manager->highScoreText = Text(w, glass, "HighScore", "High Score: 0", {0, -0.16f, 0}, 0.04f, Color(1, 0.6f, 0.9f));

  // Start button on the front; flipper buttons and controller volumes at the sides.
  rw::SceneObject* start = Button(w, c, "StartButton", {0, 0.86f, hl + 0.06f}, Quaternion::identity(),
                                  Color(0.2f, 1, 0.3f), {"PinballStartButton"});
  start->GetComponent<rw::SoundSource>()->setClip(PinSounds().start);
  start->AddComponent<PinballStartButtonPress>()->pinballManager = manager;
  Text(w, c, "StartLabel", "START", {0, 0.9f, hl + 0.09f}, 0.025f, Color(1, 1, 1));
  for (bool isLeft : {true, false}) {
    const float sx = isLeft ? 1.0f : -1.0f;  // the player's left is the table's +x
    rw::SceneObject* button = Button(w, c, isLeft ? "FlipperButtonLeft" : "FlipperButtonRight",
                                     {sx * (hw - 0.03f), 0.86f, hl + 0.06f}, Quaternion::identity(),
                                     Color(1, 0.8f, 0.1f), {"PinballPress", "PinballRelease"});
    auto* press = button->AddComponent<PinBallButtonPress>();
    press->isLeft = isLeft;
    press->flipperScript = isLeft ? left : right;
    if (!isLeft) press->upperFlipperScript = upper;
    // The volume rests at its holder's origin: a press moves it 5 mm down, a release back to 0.
    rw::SceneObject* holder = w.CreateObject(isLeft ? "ControllerSpotLeft" : "ControllerSpotRight", c);
    holder->transform().setLocalPosition({sx * (hw + 0.15f), 0.95f, hl - 0.25f});
    rw::SceneObject* volume = TriggerBox(w, isLeft ? "ControllerVolumeLeft" : "ControllerVolumeRight",
                                         Vector3::zero(), {0.16f, 0.16f, 0.2f}, &holder->transform());
    SpatialSound(volume, PinSounds().up);
    auto* pad = volume->AddComponent<PinballController>();
    pad->isLeft = isLeft;
    pad->flipperScript = isLeft ? left : right;
    if (!isLeft) pad->upperFlipperScript = upper;
    pad->flipperUpSound = PinSounds().up;
    pad->flipperDownSound = PinSounds().down;
    for (bool modelLeft : {true, false}) {
      rw::SceneObject* model = w.CreateObject(modelLeft ? "LeftControllerModel" : "RightControllerModel", &volume->transform());
      model->transform().setLocalPosition({0, 0.12f, 0});
      model->transform().setLocalScale({0.06f, 0.03f, 0.1f});
      model->AddComponent<rw::Renderer>(rw::MeshKind::Box, Paint(Color(0.3f, 0.3f, 0.3f), modelLeft ? "HintXY" : "HintAB"));
      rw::SceneObject* tip = w.CreateObject("Label", &model->transform());
      tip->transform().setLocalPosition({0, 1.2f, 0});
      tip->transform().setLocalRotation(Quaternion::Euler(0, 180, 0));  // reads from the table's front
      tip->AddComponent<rw::TextLabel>(modelLeft ? "X / Y" : "A / B")->fontSize = 0.025f;
      model->SetActive(false);
      (modelLeft ? pad->leftControllerModel : pad->rightControllerModel) = model;
    }
  }

  // The first ball, asleep in the plunger lane.
  if (rw::SceneObject* ball = w.Instantiate(kPinballPrefab, returnSpot->transform().position(), returnSpot->transform().rotation()))
    ball->GetComponent<rw::Rigidbody>()->Sleep();
}

}  // namespace scenes
