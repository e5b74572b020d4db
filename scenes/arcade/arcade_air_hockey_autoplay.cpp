// The air hockey match of the hall's scripted playthrough, played as a person plays it: the
// paddle in the right hand at the +z end, and every frame a fresh look at the puck (where it is,
// where it is heading) and at Orvex's paddle. Each frame picks one move and carries it on:
//  - guard: in front of the goal mouth, where the puck will cross the guard line;
//  - line up: behind the puck (where it will be by the time the paddle gets there), on the line
//    of a shot at Orvex's goal, going round the puck when the paddle is on its far side;
//  - swing: through the puck along that line at full speed, then back to guard.
// The shot is the one whose path passes farthest from Orvex's paddle: straight at the goal or off
// a side rail, at either side of the goal mouth or its middle. A puck the paddle cannot get behind
// (against the end rail, in a corner) is struck out from where the paddle can stand; a puck that
// lies still out of reach is sent home with the return button. Nothing here depends on how a
// rally goes: the script keeps playing, match after match, until it has won one.

#include <algorithm>
#include <cmath>

#include "arcade/sports/air_hockey_manager.h"
#include "hands/lock_to_point.h"
#include "platform/core/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/vr/camera_rig.h"
#include "scenes/arcade/arcade_air_hockey.h"
#include "scenes/arcade/arcade_layout.h"
#include "scenes/arcade/arcade_sports_autoplay.h"

using rw::Quaternion;
using rw::Vector2;
using rw::Vector3;
using rw::vr::Hand;
namespace layout = scenes::arcade_layout;

namespace scenes {

namespace {

// Positions on the table are planned flat: Vector2 (x, z).
constexpr float kTop = layout::kAirHockeyCentre.y;
constexpr float kCentreZ = layout::kAirHockeyCentre.z;
constexpr float kHalfWidth = layout::kTableHalfWidth;
constexpr float kPlayerEndZ = kCentreZ + layout::kTableHalfLength;  // the player's end rail
constexpr float kOrvexEndZ = kCentreZ - layout::kTableHalfLength;   // Orvex's end rail
constexpr float kContact = kPuckRadius + kPaddleRadius;  // centre to centre when they touch
// Where the puck's centre is when it lies against a rail.
constexpr float kPuckX = kHalfWidth - kPuckRadius;
constexpr float kPuckZMin = kOrvexEndZ + kPuckRadius;
constexpr float kPuckZMax = kPlayerEndZ - kPuckRadius;
// Where the paddle's centre may go: clear of the rails, of the cut corners at the player's end
// (|x| + z stays under the cut's line by the paddle's radius), and over the centre line only as
// far as a swing follows through.
constexpr float kPaddleX = kHalfWidth - kPaddleRadius - 0.01f;
constexpr float kPaddleZMax = kPlayerEndZ - kPaddleRadius - 0.01f;
constexpr float kPaddleZMin = kCentreZ - 0.15f;
constexpr float kPaddleCorner = kHalfWidth + kPlayerEndZ - kCornerCut - kPaddleRadius * 1.42f - 0.01f;
constexpr float kPaddleY = kTop + 0.017f;  // the paddle's disc just clear of the surface
constexpr float kGuardZ = kPlayerEndZ - 0.15f;
constexpr float kGuardX = kGoalHalfWidth + 0.05f;  // the guard stays in front of the mouth
constexpr float kAimX = kGoalHalfWidth - kPuckRadius - 0.02f;  // the aim's sides of the mouth
constexpr float kWindUp = 0.05f;      // behind the touching point before the swing
constexpr float kFollowThrough = 0.12f;
constexpr float kMoveStep = 0.05f;    // metres the hand moves in a frame outside a swing (3.6 m/s)
constexpr float kSwingStep = 0.085f;  // in a swing (6 m/s)
constexpr float kLinedUp = 0.025f;    // the paddle this close to its wind-up point starts the swing
// A shot off a rail gives up a little (the bounce takes speed, the path is longer).
constexpr float kBankCost = 0.04f;
constexpr float kClearanceWanted = 0.3f;  // more than this past Orvex's paddle is as good as any
constexpr double kStuckLineUpSeconds = 1.0;  // a paddle held off its wind-up point swings from there
constexpr double kStillOutOfReachSeconds = 4;  // a still puck the paddle cannot reach: the button
constexpr double kStillInReachSeconds = 10;    // one the strikes do not move either
constexpr float kStillSpeed = 0.15f;
constexpr double kPlaySeconds = 15 * 60;

// `v` reflected into [lo, hi], as a path folds at two parallel rails.
float Fold(float v, float lo, float hi) {
  const float span = hi - lo;
  float at = std::fmod(v - lo, 2 * span);
  if (at < 0) at += 2 * span;
  return lo + (at > span ? 2 * span - at : at);
}

Vector2 Flat(Vector3 v) { return {v.x, v.z}; }

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// The distance from `p` to the segment from `a` to `b`.
float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
  const Vector2 ab = b - a;
  const float t = std::clamp(Vector2::Dot(p - a, ab) / std::max(ab.sqrMagnitude(), 1e-6f), 0.0f, 1.0f);
  return Vector2::Distance(p, a + ab * t);
}

bool PaddleCanStand(Vector2 at) {
  return std::abs(at.x) <= kPaddleX && at.y <= kPaddleZMax && at.y >= kPaddleZMin &&
         std::abs(at.x) + at.y <= kPaddleCorner;
}

// The nearest point where the paddle can stand.
Vector2 ToPaddleReach(Vector2 at) {
  at.x = std::clamp(at.x, -kPaddleX, kPaddleX);
  at.y = std::clamp(at.y, kPaddleZMin, kPaddleZMax);
  const float over = std::abs(at.x) + at.y - kPaddleCorner;
  if (over > 0) {  // back along the corner's normal
    at.x -= std::copysign(over / 2, at.x);
    at.y -= over / 2;
  }
  return at;
}

struct Shot {
  Vector2 direction;  // of the swing, through the puck
  Vector2 windUp;     // where the paddle starts it
  float score = -1;  // shots at the goal score from -kBankCost up
};

class HockeyMatch {
 public:
  HockeyMatch(autoplay::Run& run, AirHockeyManager& table, rw::SceneObject& paddle,
              rw::Rigidbody& puckBody, LockToPoint& puckHome, rw::SceneObject& returnButton)
      : run_(run),
        table_(table),
        paddle_(paddle),
        puck_(puckBody.sceneObject()),
        puckBody_(puckBody),
        puckHome_(puckHome),
        returnButton_(returnButton) {}

  bool Play();

 private:
  enum class Move { Guard, LineUp, Swing };

  rw::vr::ScriptedPlayer& player() { return *run_.player(); }
  double Now() const { return run_.world().time().unscaledTime; }
  Vector2 Puck() const { return Flat(puck_.transform().position()); }
  Vector2 PuckVelocity() const { return Flat(puckBody_.velocity()); }
  Vector2 PaddleAt() const { return Flat(paddle_.transform().position()); }
  bool PuckFlyingHome() const { return !puckHome_.notActive; }

  void WalkUp();
  // Where the puck will be in `seconds`, its path folded at the rails and slowed by its drag.
  Vector2 PuckIn(float seconds) const;
  Shot PlanShot(Vector2 puck) const;
  // Where the puck will be when the paddle can be at its wind-up point.
  Vector2 MeetingPoint() const;
  bool Strikable() const;
  Vector2 GuardPoint() const;
  // One frame of play: the move for now, the hand toward it, the head along, a frame run.
  void PlayFrame();
  void HandToward(Vector2 to, float step);
  void ShowScore();
  void WatchForStillPuck();

  autoplay::Run& run_;
  AirHockeyManager& table_;
  rw::SceneObject& paddle_;
  rw::SceneObject& puck_;
  rw::Rigidbody& puckBody_;
  LockToPoint& puckHome_;
  rw::SceneObject& returnButton_;
  Vector3 head_;
  Vector3 holdOffset_;  // paddle position minus hand position while held
  Vector2 target_;      // where the hand is putting the paddle
  Move move_ = Move::Guard;
  Vector2 swingEnd_;
  float swingSpeed_ = 6;  // metres a second the hand moves in a swing
  double lineUpSince_ = 0;
  double stillSince_ = 0;
  int shownP1_ = -1, shownP2_ = -1;
  int strikes_ = 0;
};

Vector2 HockeyMatch::PuckIn(float seconds) const {
  const float drag = puckBody_.drag();
  const float travel = drag > 0 ? (1 - std::exp(-drag * seconds)) / drag : seconds;
  const Vector2 p = Puck() + PuckVelocity() * travel;
  return {Fold(p.x, -kPuckX, kPuckX), Fold(p.y, kPuckZMin, kPuckZMax)};
}

Shot HockeyMatch::PlanShot(Vector2 puck) const {
  const Vector2 orvex = Flat(table_.orvexPaddle->transform().position());
  Shot best;
  // Straight at the goal, or at its mirror image behind a side rail (a bank).
  for (int bank = -1; bank <= 1; ++bank)
    for (float aimX : {-kAimX, 0.0f, kAimX}) {
      const Vector2 goal{bank == 0 ? aimX : bank * 2 * kPuckX - aimX, kOrvexEndZ};
      const Vector2 direction = (goal - puck).normalized();
      const Vector2 windUp = puck - direction * (kContact + kWindUp);
      if (!PaddleCanStand(windUp) || direction.y > -0.2f) continue;
      // Where the path passes Orvex's paddle (the unfolded path folded back at the rails).
      const float t = (orvex.y - puck.y) / direction.y;
      const float passX = t > 0 ? Fold(puck.x + direction.x * t, -kPuckX, kPuckX) : orvex.x;
      const float clearance = std::min(std::abs(passX - orvex.x), kClearanceWanted);
      const float score = clearance - (bank != 0 ? kBankCost : 0);
      if (score > best.score) best = {direction, windUp, score};
    }
  if (best.score > -1) return best;  // a shot at the goal
  // No shot at the goal can be lined up (the puck lies against the end rail or in a corner):
  // the swing that sends it farthest up the table from a place the paddle can stand, the rail
  // or the cut corner turning it. Near the player's end the swing goes outward, toward the
  // nearer corner, never along the end rail across the goal mouth.
  const bool nearEnd = puck.y > kPlayerEndZ - 0.2f;
  const float outward = puck.x < 0 ? -1.0f : 1.0f;
  bool found = false;
  for (int step = 0; step < 72; ++step) {
    const float angle = static_cast<float>(step) * 2 * rw::kPi / 72;
    const Vector2 direction{std::cos(angle), std::sin(angle)};
    const Vector2 windUp = puck - direction * (kContact + kWindUp);
    if (!PaddleCanStand(windUp)) continue;
    const float score = -direction.y + (nearEnd ? 0.5f * direction.x * outward : 0);
    if (!found || score > best.score) best = {direction, windUp, score};
    found = true;
  }
  if (!found) best = {{0, -1}, ToPaddleReach(puck + Vector2(0, kContact + kWindUp)), 0};
  return best;
}

Vector2 HockeyMatch::MeetingPoint() const {
  // Two rounds of: how long to the wind-up point, where is the puck by then.
  Vector2 puck = Puck();
  for (int round = 0; round < 2; ++round) {
    const Shot shot = PlanShot(puck);
    const float seconds = Vector2::Distance(PaddleAt(), shot.windUp) / swingSpeed_;
    puck = PuckIn(std::min(seconds, 0.6f));
  }
  return puck;
}

bool HockeyMatch::Strikable() const {
  if (PuckFlyingHome()) return false;
  const Vector2 p = Puck(), v = PuckVelocity();
  const float speed = v.magnitude();
  // In the player's half (the centre line included: Orvex reaches no farther than it) and
  // slow enough to meet, or leaving: a fast puck coming is guarded.
  const bool mine = p.y > kCentreZ - 0.03f && p.y < kPlayerEndZ && std::abs(p.x) < kHalfWidth;
  return mine && (speed < 1.2f || (v.y < 0.3f && speed < 2.5f));
}

Vector2 HockeyMatch::GuardPoint() const {
  const Vector2 p = Puck(), v = PuckVelocity();
  float x = p.x * 0.4f;  // between the puck and the middle of the mouth
  if (v.y > 0.3f && !PuckFlyingHome()) {
    // Where it crosses the guard line, its path folded at the side rails.
    x = Fold(p.x + v.x * (kGuardZ - p.y) / v.y, -kPuckX, kPuckX);
  }
  return {std::clamp(x, -kGuardX, kGuardX), kGuardZ};
}

void HockeyMatch::HandToward(Vector2 to, float step) {
  target_ = Vector2::MoveTowards(target_, ToPaddleReach(to), step);
  player().MoveHand(Hand::Right, Vector3(target_.x, kPaddleY, target_.y) - holdOffset_);
  // The head along the player's end, looking down the table.
  head_ = {std::clamp(target_.x * 0.5f, -0.4f, 0.4f), 1.45f, std::max(kPlayerEndZ + 0.45f, target_.y + 0.75f)};
  player().SetHeadPose(head_, Quaternion::LookRotation(Vector3(0, kTop, kCentreZ) - head_));
}

void HockeyMatch::PlayFrame() {
  if (move_ == Move::Swing) {
    HandToward(swingEnd_, kSwingStep);
    // Through and past the puck: back to guard (and to a new line-up if the puck is still there).
    if (Vector2::Distance(target_, ToPaddleReach(swingEnd_)) < 1e-3f) move_ = Move::Guard;
  } else if (Strikable()) {
    if (move_ != Move::LineUp) {
      move_ = Move::LineUp;
      lineUpSince_ = Now();
    }
    const Vector2 puck = MeetingPoint();
    Shot shot = PlanShot(puck);
    const Vector2 at = PaddleAt();
    // Held off the wind-up point (by a rail, or the puck pinned against one) but close to it,
    // the paddle swings from where it is, as long as that still sends the puck up the table.
    const Vector2 fromHere = (puck - at).normalized();
    const bool heldOff = Now() - lineUpSince_ > kStuckLineUpSeconds &&
                         Vector2::Distance(at, shot.windUp) < 0.1f && fromHere.y < 0.3f;
    if (heldOff) shot = {fromHere, at, 0};
    if (heldOff || (Vector2::Distance(at, shot.windUp) < kLinedUp &&
                    Vector2::Distance(target_, shot.windUp) < kLinedUp)) {
      move_ = Move::Swing;
      swingEnd_ = puck + shot.direction * kFollowThrough;
      ++strikes_;
      HandToward(swingEnd_, kSwingStep);
    } else if (DistanceToSegment(puck, at, shot.windUp) < kContact + 0.01f &&
               Vector2::Distance(at, shot.windUp) > kLinedUp) {
      // The way to the wind-up point runs through the puck: round it on the paddle's side
      // (or the other, where a rail leaves no room), never over it.
      const Vector2 side{shot.direction.y, -shot.direction.x};
      const float sign = Cross(shot.direction, at - puck) >= 0 ? -1.0f : 1.0f;
      Vector2 past = puck + side * (sign * (kContact + 0.06f)) - shot.direction * 0.02f;
      if (!PaddleCanStand(past)) past = puck - side * (sign * (kContact + 0.06f)) - shot.direction * 0.02f;
      HandToward(past, kSwingStep);
    } else {
      HandToward(shot.windUp, kSwingStep);
    }
  } else {
    move_ = Move::Guard;
    HandToward(GuardPoint(), kSwingStep);
  }
  run_.Frames(1);
  ShowScore();
  WatchForStillPuck();
}

void HockeyMatch::ShowScore() {
  if (table_.gameScoreP1 == shownP1_ && table_.gameScoreP2 == shownP2_) return;
  shownP1_ = table_.gameScoreP1;
  shownP2_ = table_.gameScoreP2;
  run_.Step(rw::log::Format("score: Orvex ", shownP1_, " : ", shownP2_, " player"));
}

void HockeyMatch::WatchForStillPuck() {
  if (PuckFlyingHome() || PuckVelocity().magnitude() > kStillSpeed) {
    stillSince_ = Now();
    return;
  }
  const double still = Now() - stillSince_;
  if (still < (Strikable() ? kStillInReachSeconds : kStillOutOfReachSeconds)) return;
  const Vector2 p = Puck();
  run_.Step(rw::log::Format("pressing the puck return button (the puck lies at ", p.x, ", ", p.y, ")"));
  player().PokeWithLeft(returnButton_);
  stillSince_ = Now();
}

void HockeyMatch::WalkUp() {
  head_ = {0, 1.6f, kPlayerEndZ + 2};
  if (const auto* rig = run_.world().FindFirstOfKind<rw::vr::CameraRig>())
    if (rig->centerEyeAnchor) head_ = rig->centerEyeAnchor->position();
  const Vector3 stand{0, 1.5f, kPlayerEndZ + 0.5f};
  const Vector3 table{0, kTop, kCentreZ};
  while (Vector3::Distance(head_, stand) > 1e-3f) {
    head_ = Vector3::MoveTowards(head_, stand, 0.02f);
    player().SetHeadPose(head_, Quaternion::LookRotation(table - head_));
    run_.Frames(1);
  }
}

bool HockeyMatch::Play() {
  if (!table_.tableOn()) return run_.Fail("the air hockey table is not on");
  WalkUp();
  if (!player().GrabWithRight(paddle_)) return run_.Fail("could not take the paddle");
  run_.Step("holding the paddle");
  holdOffset_ = paddle_.transform().position() - player().HandPosition(Hand::Right);
  target_ = PaddleAt();
  swingSpeed_ = kSwingStep / static_cast<float>(player().frameSeconds);
  stillSince_ = Now();
  ShowScore();
  const double giveUpAt = Now() + kPlaySeconds;
  while (table_.gameScoreP2 < AirHockeyManager::kWinningScore) {
    if (Now() > giveUpAt)
      return run_.Fail(rw::log::Format("no match won in ", kPlaySeconds / 60, " minutes of play"));
    PlayFrame();
  }
  run_.Step(rw::log::Format("the match is won, ", table_.gameScoreP1, " : ", table_.gameScoreP2,
                            ", in ", strikes_, " strikes"));
  // The paddle put down at the side of the player's end, out of the way.
  for (int frame = 0; frame < 30; ++frame) {
    HandToward({0.35f, kGuardZ}, kMoveStep);
    run_.Frames(1);
  }
  player().Release(Hand::Right);
  return true;
}

}  // namespace

bool PlayAirHockey(autoplay::Run& run) {
  AirHockeyManager* table = run.world().FindFirstOfKind<AirHockeyManager>();
  if (!table || !table->airHockeyPuck || !table->orvexPaddle || !table->puckResetButton)
    return run.Fail("the arcade has no complete air hockey table");
  auto* puckBody = table->airHockeyPuck->GetComponent<rw::Rigidbody>();
  auto* puckHome = table->airHockeyPuck->GetComponent<LockToPoint>();
  rw::SceneObject* paddle = run.Need("AirHockeyPaddle2");
  // The button is hidden until the table is on: found below its object.
  rw::Transform* cap = table->puckResetButton->transform().Find("Cap");
  if (!puckBody || !puckHome || !paddle || !cap || !run.player())
    return run.Fail("the air hockey table or the player is missing a part");
  HockeyMatch match(run, *table, *paddle, *puckBody, *puckHome, cap->sceneObject());
  return match.Play();
}

}  // namespace scenes
