// The air hockey table in the middle of the hall: surface, rails with a goal slot at each end and
// a pocket behind it, the puck, both paddles, the overhead scoreboard, the blower, the puck return
// button, the play area and the cheating spot at Orvex's end, and (in the story) the prize
// compartment beside the player's end with the pog and the note inside.
//
// The puck keeps its height on the table (its body may not move up or down, nor tip), so it
// stays on the table at any speed; it sweeps between steps (continuous collision) and the rails
// are 10 cm thick. In the story it starts on the television, collider off, until its flight.

#include <cmath>
#include <memory>

#include "arcade/sports/ai_controller.h"
#include "arcade/sports/air_hockey_manager.h"
#include "arcade/sports/air_hockey_score_collider.h"
#include "arcade/sports/cheat_detection_cube.h"
#include "arcade/sports/oculus_paddle.h"
#include "arcade/sports/puck_bounce_noise.h"
#include "arcade/sports/puck_can_score.h"
#include "arcade/sports/puck_come_back.h"
#include "hands/activate_fly_back.h"
#include "hands/lock_to_point.h"
#include "hands/lock_to_point2.h"
#include "platform/interaction/grabbable.h"
#include "platform/media/animation.h"
#include "platform/media/animation_clip.h"
#include "platform/media/particles.h"
#include "platform/media/sound.h"
#include "platform/media/text.h"
#include "platform/media/visuals.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "scenes/arcade/arcade_air_hockey.h"
#include "scenes/arcade/arcade_assets.h"
#include "scenes/arcade/arcade_layout.h"
#include "scenes/arcade/arcade_scene.h"
#include "scenes/common/blocks.h"

using rw::Color;
using rw::Vector3;
namespace layout = scenes::arcade_layout;

namespace scenes {

namespace {

constexpr float kTop = layout::kAirHockeyCentre.y;  // the playing surface's height
constexpr float kCz = layout::kAirHockeyCentre.z;
constexpr float kHw = layout::kTableHalfWidth;
constexpr float kHl = layout::kTableHalfLength;
constexpr float kRail = 0.1f;          // rail thickness
constexpr float kRailHeight = 0.07f;
constexpr float kSlotHalf = kGoalHalfWidth;
constexpr float kPocketDepth = 0.2f;   // behind the end rail
constexpr float kPuckHeight = 0.015f;
constexpr float kPaddleHeight = 0.03f;

// A cylinder standing on y = bottom, `height` tall.
std::shared_ptr<const rw::CollisionMesh> Cylinder(float radius, float bottom, float height,
                                                  int segments = 16) {
  auto mesh = std::make_shared<rw::CollisionMesh>();
  for (int i = 0; i < segments; ++i) {
    const float a = 2 * rw::kPi * static_cast<float>(i) / static_cast<float>(segments);
    const float x = radius * std::cos(a), z = radius * std::sin(a);
    mesh->vertices.push_back({x, bottom, z});
    mesh->vertices.push_back({x, bottom + height, z});
  }
  return mesh;  // a convex hull needs only the points
}

// A round body part centred on `o`: a cylinder model `height` tall and, from just over the table
// top, a convex cylinder collider far taller than the model (kPuckReach, kPaddleReach). Puck and
// paddles so always meet side to side: two shapes that overlap over their whole height are
// pushed apart sideways even by a fast strike, never up or down (which the puck, kept at its
// height, could not follow, and which would lift a paddle over it).
constexpr float kPuckReach = 0.15f;
constexpr float kPaddleReach = 0.12f;
// The puck's collider floats 2 mm over the top (it slides without rubbing, and still counts as
// touching it). Orvex's paddle floats 12 mm over it, out of contact range: a paddle touching the
// surface would count as pinned and back off for good.
constexpr float kPuckClearance = 0.002f;
constexpr float kOrvexPaddleClearance = 0.012f;

void RoundBody(rw::World& w, rw::SceneObject* o, float radius, float height, Color color,
               float clearance, float reach) {
  auto* collider = o->AddComponent<rw::MeshCollider>();
  collider->setSharedMesh(Cylinder(radius, -height / 2 + clearance, reach));
  collider->setConvex(true);
  rw::SceneObject* model = w.CreateObject("Model", &o->transform());
  model->transform().setLocalScale({2 * radius, height / 2, 2 * radius});
  model->AddComponent<rw::Renderer>(rw::MeshKind::Cylinder, Paint(color));
}

// Every wall the puck can meet is solid up to kWallReach over the top, above the puck's tall
// collider, so puck and wall too are always pushed apart sideways; the model stays rail high.
constexpr float kWallReach = 0.2f;

rw::SceneObject* Wall(rw::World& w, rw::Transform* table, const char* name, Vector3 centre,
                      Vector3 size, std::shared_ptr<rw::Material> paint) {
  rw::SceneObject* wall = StaticBlock(w, name, centre, size, std::move(paint), table);
  const float bottom = centre.y - size.y / 2;
  const float k = (layout::kAirHockeyCentre.y + kWallReach - bottom) / size.y;
  auto* box = wall->GetComponent<rw::BoxCollider>();
  box->setSize({1, k, 1});
  box->setCenter({0, (k - 1) / 2, 0});
  return wall;
}

rw::SceneObject* Rail(rw::World& w, rw::Transform* table, const char* name, Vector3 centre, Vector3 size,
                      const rw::PhysicsMaterial& material) {
  rw::SceneObject* rail = Wall(w, table, name, centre, size, Paint(Color(0.85f, 0.85f, 0.9f), "Rail"));
  rail->setTag("AirHockeySide");
  rail->GetComponent<rw::BoxCollider>()->setMaterial(material);
  return rail;
}

rw::SceneObject* Point(rw::World& w, const char* name, Vector3 at, rw::Transform* parent = nullptr) {
  rw::SceneObject* o = w.CreateObject(name, parent);
  o->transform().setPosition(at);
  return o;
}

// One end of the table: the end rail either side of the slot, the pocket behind it and the goal
// volume inside. `sign` is -1 at Orvex's end, +1 at the player's.
void BuildEnd(rw::World& w, rw::Transform* table, float sign, const rw::PhysicsMaterial& rail,
              AirHockeyManager* manager) {
  const bool orvexEnd = sign < 0;
  const float railZ = kCz + sign * (kHl + kRail / 2);
  const float railY = kTop + kRailHeight / 2;
  const float pieceHalf = (kHw + kRail - kSlotHalf) / 2;
  const float pieceX = kSlotHalf + pieceHalf;
  Rail(w, table, orvexEnd ? "EndRailOrvexLeft" : "EndRailPlayerLeft", {-pieceX, railY, railZ},
       {2 * pieceHalf, kRailHeight, kRail}, rail);
  Rail(w, table, orvexEnd ? "EndRailOrvexRight" : "EndRailPlayerRight", {pieceX, railY, railZ},
       {2 * pieceHalf, kRailHeight, kRail}, rail);

  // The pocket behind the slot: its floor is the table top running on under the end rail (one
  // surface, no seam for the puck to catch on), with walls that soak the puck up (no bounce) so
  // it stays in until it is sent home.
  const float inner = kCz + sign * kHl;  // where the playing area ends
  const float pocketFar = inner + sign * (kRail + kPocketDepth);
  auto pocketPaint = Paint(Color(0.2f, 0.2f, 0.25f), "Pocket");
  Wall(w, table, orvexEnd ? "PocketBackOrvex" : "PocketBackPlayer",
       {0, railY, pocketFar + sign * 0.06f}, {2 * kSlotHalf + 0.2f, kRailHeight, 0.12f}, pocketPaint);
  for (float side : {-1.0f, 1.0f})
    Wall(w, table, side < 0 ? "PocketSideLeft" : "PocketSideRight",
         {side * (kSlotHalf + 0.05f), railY, (inner + sign * kRail + pocketFar) / 2},
         {0.1f, kRailHeight, kPocketDepth}, pocketPaint);

  rw::SceneObject* goal =
      TriggerBox(w, orvexEnd ? "GoalOrvex" : "GoalPlayer",
                 {0, railY, inner + sign * (kRail + kPocketDepth * 0.5f)},
                 {2 * kSlotHalf, kRailHeight, kPocketDepth * 0.8f}, table);
  auto* horn = goal->AddComponent<rw::SoundSource>();
  horn->setClip(arcade_assets::GoalHorn());
  horn->setPlayOnAwake(false);
  auto* score = goal->AddComponent<AirHockeyScoreCollider>();
  score->airHockeyManager = &manager->sceneObject();
  score->source = horn;
  // The goal at the player's end is where Orvex scores: credited to side 1.
  score->isPlayer1 = !orvexEnd;
}

// Two numbers on one face of the scoreboard, facing along `normal`'s yaw.
void ScoreFace(rw::World& w, rw::Transform* board, const char* face, float yaw, Vector3 offset,
               rw::Ref<rw::TextLabel>& orvex, rw::Ref<rw::TextLabel>& player, bool shown) {
  rw::SceneObject* o = w.CreateObject(face, board);
  o->transform().setLocalPosition(offset);
  o->transform().setLocalRotation(rw::Quaternion::Euler(0, yaw, 0));
  auto label = [&](const char* name, const char* text, float x, float y, float size, Color c) {
    rw::SceneObject* l = w.CreateObject(name, &o->transform());
    l->transform().setLocalPosition({x, y, 0});
    auto* t = l->AddComponent<rw::TextLabel>(text);
    t->fontSize = size;
    t->color = c;
    t->width = 0.5f;
    return t;
  };
  // A label reads along its +Z, so its local x runs to the reader's right: Orvex's name and score
  // on the right, the player's on the left.
  label("OrvexName", "ORVEX", 0.25f, 0.12f, 0.07f, Color(1, 0.3f, 0.3f));
  label("PlayerName", "YOU", -0.25f, 0.12f, 0.07f, Color(0.3f, 0.8f, 1));
  orvex = label("OrvexScore", "0", 0.25f, -0.05f, 0.2f, Color(1, 0.3f, 0.3f));
  player = label("PlayerScore", "0", -0.25f, -0.05f, 0.2f, Color(0.3f, 0.8f, 1));
  orvex->setEnabled(shown);
  player->setEnabled(shown);
}

rw::ParticleSystem* Sparkle(rw::World& w, rw::Transform* parent, const char* name) {
  rw::SceneObject* o = w.CreateObject(name, parent);
  auto* p = o->AddComponent<rw::ParticleSystem>();
  p->playOnAwake = false;
  p->startColor = Color(1, 0.9f, 0.4f);
  p->startSize = 0.03f;
  p->startSpeed = 0.3f;
  p->emissionRate = 30;
  p->startLifetime = 0.6f;
  return p;
}

}  // namespace

void BuildAirHockey(ArcadeBuild& arcade) {
  rw::World& w = arcade.world;
  const bool story = !arcade.arcadeOnly;
  rw::SceneObject* root = w.CreateObject(kAirHockeyTable);
  rw::Transform* table = &root->transform();
  auto* manager = root->AddComponent<AirHockeyManager>();
  arcade.airHockey = manager;
  manager->arcadeOnlyMode = arcade.arcadeOnly;
  manager->timerIsRunning = true;
  manager->trashTalkManager = arcade.orvex;
  manager->physicMaterialTable.dynamicFriction = manager->physicMaterialTable.staticFriction = 0.01f;

  StaticBlock(w, "TableBody", {0, (kTop - 0.04f) / 2, kCz}, {2 * kHw + 0.3f, kTop - 0.04f, 2 * kHl + 0.7f},
              Paint(Color(0.1f, 0.2f, 0.5f), "TableBody"), table);
  // The top runs on under the end rails into the goal pockets.
  rw::SceneObject* surface =
      StaticBlock(w, "TableSurface", {0, kTop - 0.02f, kCz},
                  {2 * kHw, 0.04f, 2 * (kHl + kRail + kPocketDepth)}, Paint(Color(0.92f, 0.94f, 1.0f), "TableTop"), table);
  surface->setTag("AirHockeyTop");
  manager->tableSurface = surface;
  rw::SceneObject* centreLine = w.CreateObject("CentreLine", table);
  centreLine->transform().setPosition({0, kTop + 0.001f, kCz});
  centreLine->transform().setLocalScale({2 * kHw, 0.002f, 0.02f});
  centreLine->AddComponent<rw::Renderer>(rw::MeshKind::Box, Paint(Color(0.9f, 0.1f, 0.1f)));

  rw::PhysicsMaterial rail;
  rail.bounciness = 1;
  rail.dynamicFriction = rail.staticFriction = 0;
  const float railY = kTop + kRailHeight / 2;
  for (float side : {-1.0f, 1.0f})
    Rail(w, table, side < 0 ? "SideRailLeft" : "SideRailRight", {side * (kHw + kRail / 2), railY, kCz},
         {kRail, kRailHeight, 2 * kHl + 2 * kRail}, rail);
  BuildEnd(w, table, -1, rail, manager);
  BuildEnd(w, table, +1, rail, manager);
  // The corners are cut off at 45 degrees, so a puck is never left wedged where no paddle
  // reaches it: pushed in, it slides back out along the cut.
  for (float sx : {-1.0f, 1.0f})
    for (float sz : {-1.0f, 1.0f}) {
      const float cut = kCornerCut, thick = 0.06f;
      const float endZ = kCz + sz * kHl;
      const Vector3 mid{sx * (kHw - cut / 2), railY, endZ - sz * cut / 2};
      const Vector3 inward = Vector3(-sx, 0, -sz).normalized();
      rw::SceneObject* corner = Rail(w, table, "CornerCut", mid - inward * (thick / 2),
                                     {cut * 1.42f + thick, kRailHeight, thick}, rail);
      corner->transform().setRotation(
          rw::Quaternion::Euler(0, std::atan2(sz, sx) * rw::kRadToDeg, 0));
    }

  // The puck's home, in the player's half: the player serves.
  rw::SceneObject* home = Point(w, "PuckHome", {0, kTop + kPuckHeight / 2, kCz + 0.45f}, table);

  // ---- the puck ----
  rw::SceneObject* puck = w.CreateObject("AirHockeyPuck");
  puck->setTag("AirHockeyPuck");
  puck->transform().setPosition(home->transform().position());
  RoundBody(w, puck, kPuckRadius, kPuckHeight, Color(0.1f, 0.1f, 0.1f), kPuckClearance, kPuckReach);
  auto* puckShape = puck->GetComponent<rw::MeshCollider>();
  rw::PhysicsMaterial puckMaterial;
  puckMaterial.bounciness = 0.9f;
  puckMaterial.bounceCombine = rw::PhysicsMaterialCombine::Multiply;
  puckMaterial.dynamicFriction = puckMaterial.staticFriction = 0;
  puckMaterial.frictionCombine = rw::PhysicsMaterialCombine::Minimum;
  puckShape->setMaterial(puckMaterial);
  auto* puckBody = puck->AddComponent<rw::Rigidbody>();
  puckBody->setMass(1);  // the glide home balances gravity for a mass of 1
  puckBody->setDrag(0.25f);
  puckBody->setAngularDrag(1);
  puckBody->setCollisionDetectionMode(rw::CollisionDetectionMode::Continuous);
  puckBody->setConstraints(rw::RigidbodyConstraints::FreezePositionY |
                           rw::RigidbodyConstraints::FreezeRotationX |
                           rw::RigidbodyConstraints::FreezeRotationZ);
  puckBody->setSleepThreshold(0.005f);
  auto* clack = puck->AddComponent<rw::SoundSource>();
  clack->setClip(arcade_assets::PuckClack());
  clack->setPlayOnAwake(false);
  clack->setSpatialBlend(1);
  puck->AddComponent<PuckCanScore>();
  puck->AddComponent<PuckBounceNoise>();
  // The puck is struck, never held: a hand cannot take it (it keeps its height on the table).
  puck->AddComponent<rw::Grabbable>()->ignoreGrab = true;
  auto* lock = puck->AddComponent<LockToPoint>();
  lock->snapTo = &home->transform();
  lock->isFloatBack = true;
  lock->isAirHockey = true;
  lock->notActive = true;  // it rests where it is until it is sent home
  lock->particleSystem = Sparkle(w, &puck->transform(), "PuckSparkle");
  manager->airHockeyPuck = puck;
  // In the story the puck waits on the television, collider off, until its flight.
  if (story) puckShape->setEnabled(false);

  // ---- Orvex's paddle ----
  rw::SceneObject* orvexPaddle = w.CreateObject("AirHockeyPaddle1");
  const float paddleY = kTop + kPaddleHeight / 2;
  orvexPaddle->transform().setPosition({0, paddleY, kCz - kHl + 0.2f});
  RoundBody(w, orvexPaddle, kPaddleRadius, kPaddleHeight, Color(0.9f, 0.15f, 0.15f),
            kOrvexPaddleClearance, kPaddleReach);
  rw::PhysicsMaterial paddleMaterial;
  paddleMaterial.bounciness = 0.7f;
  paddleMaterial.dynamicFriction = paddleMaterial.staticFriction = 0.1f;
  orvexPaddle->GetComponent<rw::MeshCollider>()->setMaterial(paddleMaterial);
  auto* orvexBody = orvexPaddle->AddComponent<rw::Rigidbody>();
  orvexBody->setIsKinematic(true);
  orvexBody->setUseGravity(false);
  auto* ai = orvexPaddle->AddComponent<AIController>();
  const float reachX = kHw - kPaddleRadius - 0.01f;
  ai->diskObject = puck;
  ai->xMin = &Point(w, "OrvexXMin", {-reachX, paddleY, kCz}, table)->transform();
  ai->xMax = &Point(w, "OrvexXMax", {reachX, paddleY, kCz}, table)->transform();
  ai->zMax = &Point(w, "OrvexGoalEnd", {0, paddleY, kCz - kHl + kPaddleRadius + 0.02f}, table)->transform();
  ai->zMin = &Point(w, "OrvexCentreLine", {0, paddleY, kCz - kPaddleRadius}, table)->transform();
  ai->defenseZ = &Point(w, "OrvexGuardLine", {0, paddleY, kCz - kHl + 0.2f}, table)->transform();
  ai->stuckSpot = &Point(w, "OrvexRetreat", {0, paddleY, kCz - kHl + 0.35f}, table)->transform();
  ai->speed2 = 2;
  ai->setEnabled(false);  // the table switches it on
  manager->orvexPaddle = orvexPaddle;

  // ---- the player's paddle, waiting at the player's end ----
  rw::SceneObject* paddle = w.CreateObject("AirHockeyPaddle2");
  paddle->transform().setPosition({0.3f, paddleY, kCz + kHl - 0.25f});
  RoundBody(w, paddle, kPaddleRadius, kPaddleHeight, Color(0.15f, 0.5f, 0.95f), kPuckClearance,
            kPaddleReach);
  paddle->GetComponent<rw::MeshCollider>()->setMaterial(paddleMaterial);
  rw::SceneObject* knob = w.CreateObject("Knob", &paddle->transform());
  knob->transform().setLocalPosition({0, 0.045f, 0});
  auto* handle = knob->AddComponent<rw::SphereCollider>();
  handle->setRadius(0.025f);
  rw::SceneObject* knobModel = w.CreateObject("KnobModel", &knob->transform());
  knobModel->transform().setLocalScale(Vector3::one() * 0.05f);
  knobModel->AddComponent<rw::Renderer>(rw::MeshKind::Sphere, Paint(Color(0.15f, 0.5f, 0.95f)));
  auto* paddleBody = paddle->AddComponent<rw::Rigidbody>();
  paddleBody->setMass(2);  // heavier than the puck: a strike drives it, it does not stop the hand
  paddleBody->setDrag(1);
  paddleBody->setConstraints(rw::RigidbodyConstraints::FreezeRotationX |
                             rw::RigidbodyConstraints::FreezeRotationZ);
  paddleBody->setCollisionDetectionMode(rw::CollisionDetectionMode::Continuous);
  // Held by its knob, as a player holds a mallet.
  paddle->AddComponent<OculusPaddle>()->grabPoints = {handle};

  // ---- scoreboard over the table ----
  rw::SceneObject* board = w.CreateObject("Scoreboard", table);
  board->transform().setPosition({0, 2.3f, kCz});
  rw::SceneObject* boardBox = w.CreateObject("Box", &board->transform());
  boardBox->transform().setLocalScale({1.1f, 0.45f, 1.1f});
  boardBox->AddComponent<rw::Renderer>(rw::MeshKind::Box, Paint(Color(0.05f, 0.05f, 0.08f)));
  const bool shown = arcade.arcadeOnly;  // the story's table is dead until the television
  ScoreFace(w, &board->transform(), "Front", 180, {0, 0, 0.56f}, manager->gameScoreTextP1F,
            manager->gameScoreTextP2F, shown);
  ScoreFace(w, &board->transform(), "Back", 0, {0, 0, -0.56f}, manager->gameScoreTextP1B,
            manager->gameScoreTextP2B, shown);
  ScoreFace(w, &board->transform(), "Left", 90, {-0.56f, 0, 0}, manager->gameScoreTextP1L,
            manager->gameScoreTextP2L, shown);
  ScoreFace(w, &board->transform(), "Right", -90, {0.56f, 0, 0}, manager->gameScoreTextP1R,
            manager->gameScoreTextP2R, shown);

  // ---- blower ----
  rw::SceneObject* blower = w.CreateObject("Blower", table);
  blower->transform().setPosition({0, 0.4f, kCz});
  auto* air = blower->AddComponent<rw::SoundSource>();
  air->setClip(arcade_assets::BlowerHum());
  air->setLoop(true);
  air->setPlayOnAwake(false);
  air->setVolume(0.4f);
  manager->airHockeyAir = air;

  // ---- puck return button on a post at the player's left (the table's +x) ----
  const Vector3 post{kHw + 0.3f, 0, kCz + kHl - 0.1f};
  rw::SceneObject* button = w.CreateObject("PuckReturnButton", table);
  button->transform().setPosition(post);
  StaticBlock(w, "Post", {0, 0.45f, 0}, {0.1f, 0.9f, 0.1f}, Paint(Color(0.3f, 0.3f, 0.35f)), &button->transform());
  rw::SceneObject* cap = w.CreateObject("Cap", &button->transform());
  cap->transform().setLocalPosition({0, 0.92f, 0});
  rw::SceneObject* capModel = w.CreateObject("CapModel", &cap->transform());
  capModel->transform().setLocalScale({0.07f, 0.015f, 0.07f});
  capModel->AddComponent<rw::Renderer>(rw::MeshKind::Cylinder, Paint(Color(1, 0.8f, 0.1f)));
  auto* press = cap->AddComponent<rw::BoxCollider>();
  press->setSize({0.07f, 0.04f, 0.07f});
  press->setIsTrigger(true);
  auto* pushAnim = cap->AddComponent<rw::Animator>();
  // The push: the cap's model dips 8 mm and comes back up.
  pushAnim->setController(rw::OneShotController(
      "NewButtonPush2", rw::clips::Press("NewButtonPush2", "CapModel", Vector3::zero(),
                                         {0, -0.008f, 0}, 0.3)));
  auto* click = cap->AddComponent<rw::SoundSource>();
  click->setClip(arcade_assets::ButtonClick());
  click->setPlayOnAwake(false);
  auto* comeBack = cap->AddComponent<PuckComeBack>();
  comeBack->airHockeyManager = manager;
  comeBack->buttonPush = pushAnim;
  rw::SceneObject* sign = w.CreateObject("PuckReturnSign", table);
  sign->transform().SetPositionAndRotation(post + Vector3(0, 1.1f, 0), rw::Quaternion::Euler(0, 180, 0));
  auto* signText = sign->AddComponent<rw::TextLabel>("PUCK\nRETURN");
  signText->fontSize = 0.06f;
  signText->color = Color(1, 0.8f, 0.1f);
  manager->puckResetButton = button;
  manager->puckReturnSign = sign;
  if (story) {
    button->SetActive(false);
    sign->SetActive(false);
  }

  // ---- play area and cheating spot ----
  rw::SceneObject* area = TriggerBox(w, "AirHockeyPlayArea", {0, 1.1f, kCz + 0.4f},
                                     {2 * kHw + 1.4f, 2.2f, 2 * kHl + 2.4f}, table);
  auto* flyBack = area->AddComponent<ActivateFlyBack>();
  flyBack->tagName = "AirHockeyPuck";
  flyBack->airHockey = true;
  rw::SceneObject* cheat = TriggerBox(w, "CheatingSpot", {0, 1.0f, kCz - kHl - 0.85f},
                                      {2 * kHw + 1.4f, 2.0f, 1.3f}, table);
  cheat->AddComponent<CheatDetectionCube>()->airHockeyManager = manager;

  if (story) BuildPrizeCompartment(arcade);
}

void BuildPrizeCompartment(ArcadeBuild& arcade) {
  rw::World& w = arcade.world;
  AirHockeyManager* manager = arcade.airHockey.get();
  const Vector3 at{-(kHw + 0.65f), 0, kCz + kHl - 0.3f};
  rw::SceneObject* root = w.CreateObject("PrizeCompartment");
  root->transform().setPosition(at);
  rw::Transform* c = &root->transform();
  auto shell = Paint(Color(0.6f, 0.45f, 0.1f), "PrizeBox");
  const float floorY = 0.85f, wallH = 0.25f, half = 0.2f;
  StaticBlock(w, "Stand", {0, floorY / 2, 0}, {2 * half + 0.1f, floorY, 2 * half + 0.1f}, shell, c);
  StaticBlock(w, "WallBack", {0, floorY + wallH / 2, -half}, {2 * half, wallH, 0.02f}, shell, c);
  StaticBlock(w, "WallFront", {0, floorY + wallH / 2, half}, {2 * half, wallH, 0.02f}, shell, c);
  StaticBlock(w, "WallLeft", {-half, floorY + wallH / 2, 0}, {0.02f, wallH, 2 * half}, shell, c);
  StaticBlock(w, "WallRight", {half, floorY + wallH / 2, 0}, {0.02f, wallH, 2 * half}, shell, c);
  // The hatch: two doors hinged at the outer edges that swing up about the table's length.
  auto door = [&](const char* name, float hingeX, float panelX) {
    rw::SceneObject* d = w.CreateObject(name, c);
    d->transform().setLocalPosition({hingeX, floorY + wallH + 0.01f, 0});
    rw::SceneObject* panel = w.CreateObject("Panel", &d->transform());
    panel->transform().setLocalPosition({panelX, 0, 0});
    panel->transform().setLocalScale({half, 0.02f, 2 * half});
    panel->AddComponent<rw::Renderer>(rw::MeshKind::Box, Paint(Color(0.75f, 0.55f, 0.15f)));
    return &d->transform();
  };
  manager->prizeDoor1 = door("PrizeDoor1", half, -half / 2);   // opens to (0, 0, -90)
  manager->prizeDoor2 = door("PrizeDoor2", -half, half / 2);   // opens to (0, 0, 90)

  // The ledge in front where the prizes come to rest.
  StaticBlock(w, "PrizeLedge", {0, floorY + 0.03f, half + 0.15f}, {2 * half + 0.1f, 0.06f, 0.25f}, shell, c);
  rw::SceneObject* pogSpot = Point(w, "PogFinalSpot", at + Vector3(-0.1f, floorY + 0.075f, half + 0.15f));
  rw::SceneObject* noteSpot = Point(w, "NoteFinalSpot", at + Vector3(0.1f, floorY + 0.075f, half + 0.15f));
  manager->pogFinalSpot = &pogSpot->transform();
  manager->noteFinalSpot = &noteSpot->transform();

  rw::SceneObject* pog = w.CreateObject("BombPog");
  pog->transform().setPosition(at + Vector3(-0.08f, floorY + 0.003f, 0));
  auto* pogShape = pog->AddComponent<rw::MeshCollider>();
  pogShape->setSharedMesh(Cylinder(0.025f, -0.002f, 0.004f));
  pogShape->setConvex(true);
  auto* pogReach = pog->AddComponent<rw::SphereCollider>();
  pogReach->setRadius(0.03f);
  pogReach->setIsTrigger(true);
  rw::SceneObject* pogModel = w.CreateObject("Model", &pog->transform());
  pogModel->transform().setLocalScale({0.05f, 0.002f, 0.05f});
  pogModel->AddComponent<rw::Renderer>(rw::MeshKind::Cylinder, Paint(Color(0.9f, 0.2f, 0.1f), "BombPog"));
  pog->AddComponent<rw::Rigidbody>()->setMass(0.02f);
  pog->AddComponent<rw::Grabbable>();
  auto* pogDrop = pog->AddComponent<LockToPoint2>();
  pogDrop->snapTo = &pogSpot->transform();
  pogDrop->isAPog = true;
  manager->bombPog = pog;

  rw::SceneObject* note = LooseBox(w, "DeliaNote", at + Vector3(0.08f, floorY + 0.004f, 0),
                                   {0.12f, 0.006f, 0.09f}, 0.02f, Paint(Color(0.95f, 0.95f, 0.85f), "DeliaNote"));
  note->AddComponent<rw::Grabbable>();
  auto* noteDrop = note->AddComponent<LockToPoint2>();
  noteDrop->snapTo = &noteSpot->transform();
  manager->deliaNote = note;
}

}  // namespace scenes
