/*
 * Plays through the cyber world by moving a scripted player's hands and triggers. PlayCyberWorld
 * takes the acts in story order, and before each one it waits, with a time limit, for the game's
 * own state to show that the act has begun; the first wait that runs out ends the run with false.
 * Both waves share Fight, which on each frame picks targets with Nearest, turns the guns to the
 * points worked out by Lead and pulses the triggers. Kills are read from the game's counters and
 * never set here.
 */
#include "scenes/cyber/cyber_autoplay.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "arcade/story/cyber_games_manager.h"
#include "arcade/story/mini_furbo_controller.h"
#include "arcade/story/mini_sammy_manager.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "story/end_timeline_trigger.h"
#include "story/tommy_controller.h"

using rw::Quaternion;
using rw::Vector3;
using rw::vr::Hand;

namespace scenes {

namespace {

// Where the player holds the guns: at the chest, a little forward, facing the waves (-z).
constexpr Vector3 kRightHand{0.25f, 1.25f, -0.3f};
constexpr Vector3 kLeftHand{-0.25f, 1.25f, -0.3f};
// A bullet leaves the gun at shootForce over one fixed step of its mass (about 21 m/s).
constexpr float kBulletSpeed = 750.0f / 72.0f / 0.5f;
// The triggers are pulled six times a second.
constexpr int kPullFrames = 12;

// `aim` is the point to shoot at, ahead of a moving creature; `distance` is to where the creature
// is now, and is what the targets are sorted by.
struct Target {
  Vector3 aim;
  float distance;
};

// Where a creature will be when a bullet from `from` reaches it: its position and velocity
// carried forward (with gravity for a falling fish), a few rounds of the flight time.
Vector3 Lead(Vector3 from, Vector3 at, Vector3 velocity, Vector3 gravity) {
  Vector3 p = at;
  for (int i = 0; i < 3; ++i) {
    // The flight time depends on the meeting point and the meeting point on the flight time, so
    // each round refines the last. For a creature 20.8 away crossing at 2 a second, the first
    // round gives about 1 s and a point 2 to the side; the second gives about 1.004 s.
    const float t = Vector3::Distance(from, p) / kBulletSpeed;
    // Starts from `at` each time, not from p, or the rounds would add their movements together.
    p = at + velocity * t + gravity * (0.5f * t * t);
  }
  return p;
}

// The two nearest shootable creatures from the list (the same one twice if there is one).
std::vector<Target> Nearest(const std::vector<rw::Ref<rw::SceneObject>>& list, bool fish,
                            Vector3 from, Vector3 goal, Vector3 gravity, float minDistance) {
  std::vector<Target> best;
  for (const auto& ref : list) {
    rw::SceneObject* o = ref.get();
    if (!o) continue;
    Vector3 at = o->transform().position();
    Vector3 v;
    if (fish) {
      const auto* f = o->GetComponent<MiniSammyManager>();
      if (!f || !f->canHit) continue;
      if (auto* b = o->GetComponent<rw::Rigidbody>()) v = b->velocity();
    } else {
      const auto* f = o->GetComponent<MiniFurboController>();
      if (!f || !f->canHit) continue;
      at = at + Vector3{0, 0.2f, 0};  // the middle of the body
      // A furbo is taken to walk straight to the goal at its own speed. The height is left out, so
      // the lead stays level.
      const Vector3 to{goal.x - at.x, 0, goal.z - at.z};
      if (to.sqrMagnitude() > 1e-6f) v = to.normalized() * f->speed;
    }
    const float d = Vector3::Distance(from, at);
    if (d < minDistance) continue;
    best.push_back({Lead(from, at, v, fish ? gravity : Vector3::zero()), d});
  }
  std::sort(best.begin(), best.end(), [](const Target& a, const Target& b) { return a.distance < b.distance; });
  if (best.size() > 2) best.resize(2);
  // The result is either empty or exactly two long, so Fight can read targets[1] after checking
  // only that there are targets.
  if (best.size() == 1) best.push_back(best.front());
  return best;
}

// Aims both guns and pulls both triggers in rhythm until `won` holds.
template <class Won>
bool Fight(autoplay::Run& run, CyberGamesManager& games, bool fish, Won won, double seconds,
           const char* what) {
  // PlayCyberWorld has already returned if there is no player, so the pointer is not checked
  // again.
  rw::vr::ScriptedPlayer& player = *run.player();
  const Vector3 gravity = run.world().system<rw::PhysicsWorld>().gravity();
  const int frames = static_cast<int>(seconds * 72);
  // Starts at -1 so that the first frame reports 0 kills; after that a line appears each time
  // kills / 20 changes, at 20, 40 and so on.
  int shown = -1;
  for (int frame = 0; frame < frames; ++frame) {
    if (won()) {
      // Lets go of both triggers and runs a frame, so the next act does not begin with them held.
      player.SetIndexTrigger(Hand::Right, 0);
      player.SetIndexTrigger(Hand::Left, 0);
      player.Frames(1);
      return true;
    }
    const Vector3 goal = games.myTarget->transform().position();
    // Both aims are worked out from the right hand's place; the left gun turns to its target from
    // its own.
    const std::vector<Target> targets =
        Nearest(fish ? games.allMiniFish : games.allMiniFurbos, fish, kRightHand, goal, gravity,
                fish ? 3.0f : 0.6f);
    if (!targets.empty()) {
      player.MoveHand(Hand::Right, kRightHand, Quaternion::LookRotation(targets[0].aim - kRightHand));
      player.MoveHand(Hand::Left, kLeftHand, Quaternion::LookRotation(targets[1].aim - kLeftHand));
    }
    // Frames 0 to 5 of each twelve hold the triggers and 6 to 11 let go. With nothing to shoot at
    // they stay released, and the hands keep their last pose.
    const bool pull = !targets.empty() && frame % kPullFrames < kPullFrames / 2;
    player.SetIndexTrigger(Hand::Right, pull ? 1.0f : 0.0f);
    player.SetIndexTrigger(Hand::Left, pull ? 1.0f : 0.0f);
    player.Frames(1);
    const int kills = fish ? games.deadFishCount : games.deadFurboCount;
    if (kills / 20 != shown) {
      shown = kills / 20;
      run.Step(rw::log::Format(what, ": ", kills, " shot"));
    }
  }
  return run.Fail(rw::log::Format(what, " not won in ", seconds, " s"));
}

}  // namespace

bool PlayCyberWorld(autoplay::Run& run) {
  rw::World& w = run.world();
  rw::vr::ScriptedPlayer* player = run.player();
  if (!player) return run.Fail("the cyber world has no player rig");
  CyberGamesManager* games = w.FindFirstOfKind<CyberGamesManager>();
  TommyController* tommy = w.FindFirstOfKind<TommyController>();
  rw::SceneObject* pedestal = run.Need("PedestalGun");
  if (!games || !tommy || !pedestal) return run.Fail("the cyber world is missing its games or Tommy");
  player->SetHeadPose({0, 1.6f, 0}, Quaternion::Euler(0, 180, 0));

  run.Step("arrived; the robot rises with the gun");
  auto* gunBox = pedestal->GetComponent<rw::BoxCollider>();
  // The pedestal gun's collider being switched on is the sign that it can be taken. Without a
  // collider this stays false, so the wait times out instead of reading a null pointer.
  auto released = [gunBox] { return gunBox && gunBox->enabled(); };
  if (!run.WaitFor(released, 15, "the robot releasing the pedestal gun")) return false;
  rw::Transform* rightHandObject = w.Find("CustomHandRight") ? &w.Find("CustomHandRight")->transform() : nullptr;
  rw::Transform* rightGunT = rightHandObject ? rightHandObject->Find("RightHandGun") : nullptr;
  rw::Transform* leftHandObject = w.Find("CustomHandLeft") ? &w.Find("CustomHandLeft")->transform() : nullptr;
  rw::Transform* leftGunT = leftHandObject ? leftHandObject->Find("LeftHandGun") : nullptr;
  if (!rightGunT || !leftGunT) return run.Fail("the hands have no guns to hold");
  player->GrabWithRight(*pedestal);
  auto rightArmed = [rightGunT] { return rightGunT->sceneObject().activeSelf(); };
  if (!run.WaitFor(rightArmed, 2, "the right hand holding the gun")) return false;
  player->ReleaseRight();
  run.Step("took the gun from the pedestal with the right hand");

  // Only the left gun is tested, as the right one was waited for above. The script does nothing to
  // get it; the game has to supply it.
  auto bothArmed = [leftGunT] { return leftGunT->sceneObject().activeSelf(); };
  if (!run.WaitFor(bothArmed, 60, "a gun in each hand")) return false;
  run.Step("a gun in each hand");

  auto furbosComing = [games] { return games->furboGameActive; };
  if (!run.WaitFor(furbosComing, 30, "the Furbo game")) return false;
  run.Step("the furbos are coming");
  auto furbosWon = [games] { return games->deadFurboCount >= CyberGamesManager::kFurboWinKills; };
  if (!Fight(run, *games, false, furbosWon, 400, "the Furbo game")) return false;
  run.Step("the Furbo game is won");

  auto fishComing = [games] { return games->fishGameActive; };
  if (!run.WaitFor(fishComing, 40, "the fish game")) return false;
  run.Step("Sammy flings his fish");
  auto fishWon = [games] { return games->deadFishCount >= CyberGamesManager::kFishWinKills; };
  if (!Fight(run, *games, true, fishWon, 400, "the fish game")) return false;
  run.Step("the fish game is won");

  rw::Collider* hitBox = tommy->hitBox.get();
  auto fighting = [hitBox] { return hitBox && hitBox->enabled(); };
  if (!run.WaitFor(fighting, 60, "Tommy's fight face")) return false;
  run.Step("Tommy shows his fight face: shoot him");
  const Vector3 face = tommy->transform().position();
  player->MoveHand(Hand::Right, kRightHand, Quaternion::LookRotation(face - kRightHand));
  // Lets two frames pass with the gun on Tommy before the trigger goes down, so the shot does not
  // leave along the old aim.
  player->Frames(2);
  player->SetIndexTrigger(Hand::Right, 1);
  // Needs no null check: the wait for `fighting` succeeds only when there is a hit box.
  auto down = [hitBox] { return !hitBox->enabled(); };
  if (!run.WaitFor(down, 3, "Tommy hit")) return false;
  player->SetIndexTrigger(Hand::Right, 0);
  run.Step("Tommy is down; the story goes on");

  EndTimelineTrigger* end = w.FindFirstOfKind<EndTimelineTrigger>(true);
  auto leaving = [end] { return end && end->changeScene; };
  if (!run.WaitFor(leaving, 60, "the end timeline's hand-over to the office")) return false;
  run.Step("the robot sinks, Delia's last video plays, and the game heads for the office's end");
  return true;
}

}  // namespace scenes
