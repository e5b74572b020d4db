/*
 * Plays the skee-ball row from start to finish through the scripted player's head and right hand.
 * Lanes are taken in order, each rolled ball by ball from a fixed plan of holes, with the lane's
 * own score checked after each roll and the lane reset when it differs. Outside arcade-only mode
 * the script then waits for the prize box to unlock, lifts its lid and takes the pog. Each step
 * reports failure as false, which ends the run, and the steps share one remembered head and hand
 * position from which the next movement starts.
 */
#include <vector>

#include "arcade/sports/skee_ball_manager.h"
#include "arcade/sports/skee_ball_manager_manager.h"
#include "arcade/sports/skee_ball_scored.h"
#include "core/hint_system.h"
#include "hands/oculus_circular_drive.h"
#include "platform/core/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/vr/camera_rig.h"
#include "scenes/arcade/arcade_skee_ball.h"
#include "scenes/arcade/arcade_sports_autoplay.h"

using rw::Quaternion;
using rw::Vector3;
using rw::vr::Hand;

namespace scenes {

namespace {

constexpr float kRollSpeed = 1.2f;  // m/s down the alley: slow enough to drop into a hole

class SkeeBallScript {
 public:
  SkeeBallScript(autoplay::Run& run, SkeeBallManagerManager& puzzle) : run_(run), puzzle_(puzzle) {}
  bool Play();

 private:
  // Dereferenced without a check, so PlaySkeeBall must confirm there is a player before it builds
  // the script.
  rw::vr::ScriptedPlayer& player() { return *run_.player(); }
  void Frames(int n) { run_.Frames(n); }
  // Moves at most 3 cm a frame, so the walk passes through frames of simulation instead of
  // jumping. `look` must stay apart from the head's path, or the view direction shrinks to zero.
  void WalkTo(Vector3 head, Vector3 look) {
    while (Vector3::Distance(head_, head) > 1e-3f) {
      head_ = Vector3::MoveTowards(head_, head, 0.03f);
      player().SetHeadPose(head_, Quaternion::LookRotation(look - head_));
      Frames(1);
    }
  }
  // Starts from `hand_`, not from the real hand, so `hand_` has to be read back after a grab or
  // throw that moved the hand by other means; otherwise the first step would jump.
  void HandTo(Vector3 to, float step = 0.03f) {
    while (Vector3::Distance(hand_, to) > 1e-3f) {
      hand_ = Vector3::MoveTowards(hand_, to, step);
      player().MoveHand(Hand::Right, hand_);
      Frames(1);
    }
  }
  bool PlayLane(int n, const std::vector<int>& holes);
  bool Roll(SkeeBallManager& lane, float x);
  bool OpenBoxAndTakeThePog();

  autoplay::Run& run_;
  SkeeBallManagerManager& puzzle_;
  Vector3 head_, hand_;
};

// Takes a ball from the lane's tray and rolls it straight down the alley along the lane's `x`.
bool SkeeBallScript::Roll(SkeeBallManager& lane, float x) {
  const rw::Transform& frame = lane.transform();
  rw::SceneObject* ball = nullptr;
  // A usable ball is still in the start area and slower than 0.2 m/s, which passes over balls
  // already rolled and those still flying home or settling.
  for (const rw::Ref<rw::SceneObject>& b : lane.cloneOfDart)
    if (b && !b->GetComponent<SkeeBallScored>()->outsideOfStart &&
        b->GetComponent<rw::Rigidbody>()->velocity().magnitude() < 0.2f) {
      ball = b.get();
      break;
    }
  if (!ball) return run_.Fail("no ball left in the lane's tray");
  if (!player().GrabWithRight(*ball)) return run_.Fail("could not take a skee-ball");
  hand_ = player().HandPosition(Hand::Right);
  // Where the ball sits relative to the hand. Subtracting it from a target for the ball gives the
  // target for the hand.
  const Vector3 offset = ball->transform().position() - hand_;
  HandTo(hand_ + Vector3(0, 0.12f, 0));
  // Low over the alley's start, just past the tray, then a steady push down the lane.
  const Vector3 release = frame.TransformPoint({x, 0.8f + kSkeeBallRadius + 0.004f, 0.98f});
  HandTo(release + Vector3(0, 0.1f, 0) - offset);
  HandTo(release - offset, 0.01f);
  player().Throw(Hand::Right, frame.TransformDirection({0, 0, -kRollSpeed}), Vector3::zero(), 6);
  hand_ = player().HandPosition(Hand::Right);
  HandTo(frame.TransformPoint({0.2f, 1.1f, 1.8f}), 0.05f);
  // Until it drops into a hole or comes to rest (4 s at most).
  const int before = lane.dartsLeft;
  for (int f = 0; f < 4 * 72 && lane.dartsLeft == before; ++f) Frames(1);
  return true;
}

bool SkeeBallScript::PlayLane(int n, const std::vector<int>& holes) {
  SkeeBallManager& lane = *(n == 1   ? puzzle_.skeeBallManager1
                            : n == 2 ? puzzle_.skeeBallManager2
                            : n == 3 ? puzzle_.skeeBallManager3
                            : n == 4 ? puzzle_.skeeBallManager4
                                     : puzzle_.skeeBallManager5);
  const rw::Transform& frame = lane.transform();
  WalkTo(frame.TransformPoint({0, 1.5f, 2.1f}), frame.TransformPoint({0, 0.8f, -0.5f}));
  if (!run_.WaitFor([&] { return lane.canReset; }, 6, "the lane to take a start")) return false;
  player().PokeWithRight(*run_.Need(std::string(SkeeLaneName(n)) + "/StartLeft"));
  run_.Step(rw::log::Format("lane ", n, ": START pressed, ", lane.scoreToGet, " to make"));
  for (int attempt = 0; attempt < 4; ++attempt) {
    if (!run_.WaitFor([&] { return lane.canReset; }, 6, "the release lamp")) return false;
    // Counts from zero on each attempt, so the lane's score must also be zero by then.
    int sum = 0;
    bool onTrack = true;
    for (int value : holes) {
      float x = 0;
      for (const SkeeHole& h : kSkeeHoles)
        if (h.value == value) x = h.x;
      if (!Roll(lane, x)) return false;
      sum += value;
      run_.Step(rw::log::Format("lane ", n, ": rolled for the ", value, ", the lane shows ", lane.gameScore));
      // Compared after each ball, not just at the end. On lane 3 the score must read 30, then 50;
      // if the second ball lands in the 10 it reads 40 and the attempt stops there.
      if (lane.gameScore != sum) {
        onTrack = false;
        break;
      }
    }
    if (onTrack) return true;
    // Off target: the reset button zeroes the lane and brings the balls home.
    if (!run_.WaitFor([&] { return lane.canReset; }, 6, "the lane to take a reset")) return false;
    player().PokeWithRight(*run_.Need(std::string(SkeeLaneName(n)) + "/Reset"));
    run_.Step(rw::log::Format("lane ", n, ": off target, RESET"));
    Frames(3 * 72);  // the balls fly home
  }
  return run_.Fail(rw::log::Format("lane ", n, " never reached its target"));
}

bool SkeeBallScript::OpenBoxAndTakeThePog() {
  rw::SceneObject* lid = puzzle_.lidOfBox.get();
  rw::SceneObject* handle = run_.Need(std::string(kSkeeBallRow) + "/" + kSkeeBallBox + "/Lid/LidHandle");
  if (!handle) return false;
  const Vector3 hinge = lid->transform().position();
  WalkTo(hinge + lid->transform().TransformDirection({0, 0.5f, -0.7f}), hinge);
  if (!player().GrabWithRight(*handle)) return run_.Fail("could not take the box's lid");
  hand_ = player().HandPosition(Hand::Right);
  // Each step turns this first arm by the full angle about the hinge, so rounding doesn't build up
  // and the hand keeps its distance from the hinge.
  const Vector3 arm = hand_ - hinge;
  const Vector3 axis = lid->transform().right();
  auto* drive = lid->GetComponent<OculusCircularDrive>();
  for (float a = 0; a <= 110; a += 2) {
    hand_ = hinge + Quaternion::AngleAxis(a, axis) * arm;
    player().MoveHand(Hand::Right, hand_);
    Frames(1);
  }
  player().Release(Hand::Right);
  run_.Step(rw::log::Format("the lid is lifted to ", drive->outAngle, " degrees"));
  // A locked lid stops at 4 degrees, so 60 tells a real opening from a rattle.
  if (drive->outAngle < 60) return run_.Fail("the box's lid did not open");
  Frames(10);
  // The builder stores the ribbon first and the pog second.
  rw::SceneObject* pog = puzzle_.stuffInBox[1].get();
  if (!player().GrabWithRight(*pog)) return run_.Fail("could not take the pog from the box");
  hand_ = player().HandPosition(Hand::Right);
  HandTo(hand_ + Vector3(0, 0.3f, 0));
  run_.Step("holding the skee-ball box's pog");
  // Laid back on the box's edge for later: the hands are wanted at the next cabinet.
  HandTo(lid->transform().position() + Vector3(0, 0.05f, 0));
  player().Release(Hand::Right);
  Frames(30);
  return true;
}

bool SkeeBallScript::Play() {
  head_ = puzzle_.transform().TransformPoint({0, 1.6f, 4});
  if (const auto* rig = run_.world().FindFirstOfKind<rw::vr::CameraRig>())
    if (rig->centerEyeAnchor) head_ = rig->centerEyeAnchor->position();
  hand_ = player().HandPosition(Hand::Right);
  // The plaque's numbers, made of the holes' 10, 20 and 30.
  const std::vector<int> plan[5] = {{30}, {20}, {30, 20}, {10}, {30, 10}};
  for (int n = 1; n <= 5; ++n) {
    // Stops before a lane is played if its planned holes no longer add up to its target, as 30 +
    // 20 = 50 does for lane 3.
    if (kSkeeBallTargets[static_cast<size_t>(n - 1)] != [&] {
          int s = 0;
          for (int v : plan[n - 1]) s += v;
          return s;
        }())
      return run_.Fail("the plan does not match the plaque");
    if (!PlayLane(n, plan[n - 1])) return false;
  }
  if (!puzzle_.arcadeOnlyMode) {
    if (!run_.WaitFor([&] { return HintSystem::hintSystem->taskComplete[SkeeBallManagerManager::kStoryTask]; },
                      SkeeBallManagerManager::kSequenceSeconds + 2, "the prize box to unlock"))
      return false;
    run_.Step("all five lanes on target: the prize box is unlocked (task 4 saved)");
    if (!OpenBoxAndTakeThePog()) return false;
  }
  player().RestHand(Hand::Right);
  return true;
}

}  // namespace

bool PlaySkeeBall(autoplay::Run& run) {
  auto* puzzle = run.world().FindFirstOfKind<SkeeBallManagerManager>();
  if (!puzzle) return run.Fail("the arcade has no skee-ball lanes");
  if (!run.player()) return run.Fail("the arcade has no player rig");
  SkeeBallScript script(run, *puzzle);
  return script.Play();
}

}  // namespace scenes
