#include <cmath>
#include <vector>

#include "arcade/sports/bball_behavior.h"
#include "arcade/sports/bball_manager.h"
#include "platform/core/log.h"
#include "platform/media/text.h"
#include "platform/physics/rigidbody.h"
#include "platform/vr/camera_rig.h"
#include "scenes/arcade/arcade_basketball.h"
#include "scenes/arcade/arcade_sports_autoplay.h"

using rw::Quaternion;
using rw::Vector3;
using rw::vr::Hand;

namespace scenes {

namespace {

constexpr float kGravity = 9.81f;
constexpr float kFlightSeconds = 0.85f;  // from release to the ring: a soft arc under the roof
constexpr int kSwingFrames = 6;
constexpr int kBasketsWanted = 3;

class BasketballScript {
 public:
  BasketballScript(autoplay::Run& run, BBallManager& cabinet, rw::Transform& frame)
      : run_(run), cabinet_(cabinet), frame_(frame) {}

  bool Play();

 private:
  rw::vr::ScriptedPlayer& player() { return *run_.player(); }
  Vector3 At(Vector3 local) const { return frame_.TransformPoint(local); }
  void Look() { player().SetHeadPose(head_, Quaternion::LookRotation(ring_ - head_)); }
  void HandTo(Vector3 to, float metresPerFrame) {
    while (Vector3::Distance(hand_, to) > 1e-3f) {
      hand_ = Vector3::MoveTowards(hand_, to, metresPerFrame);
      player().MoveHand(Hand::Right, hand_);
      run_.Frames(1);
    }
  }
  // The ball lying in the tray nearest the player's hand, or null while all are in flight.
  rw::SceneObject* RestingBall() {
    rw::SceneObject* best = nullptr;
    for (rw::SceneObject* o : run_.world().FindAllWithTag("Ball")) {
      const auto* body = o->GetComponent<rw::Rigidbody>();
      const Vector3 local = frame_.InverseTransformPoint(o->transform().position());
      if (body->velocity().magnitude() < 0.1f && local.z > 0.7f && local.y < 1.2f &&
          (!best || Vector3::Distance(o->transform().position(), hand_) <
                        Vector3::Distance(best->transform().position(), hand_)))
        best = o;
    }
    return best;
  }
  bool Shoot();

  autoplay::Run& run_;
  BBallManager& cabinet_;
  rw::Transform& frame_;
  Vector3 head_, hand_, ring_;
  Vector3 aimCorrection_;  // learnt from the misses: where the last shots crossed the ring's height
};

// One throw: the ball taken from the tray, brought up in front of the player's right shoulder,
// and thrown along the arc that meets the ring's centre. Where it crossed the ring's height on
// its way down corrects the next aim.
bool BasketballScript::Shoot() {
  rw::SceneObject* ball = nullptr;
  if (!run_.WaitFor([&] { return (ball = RestingBall()) != nullptr; }, 8, "a ball in the tray"))
    return false;
  if (!player().GrabWithRight(*ball)) return run_.Fail("could not take a basketball");
  hand_ = player().HandPosition(Hand::Right);
  HandTo(hand_ + Vector3(0, 0.3f, 0), 0.03f);
  const Vector3 start = At({0.1f, 1.3f, 1.45f});
  HandTo(start, 0.03f);
  // The ball leaves the hand after the swing's frames; the swing itself runs straight at the
  // throw's speed, so the release point moves with it.
  const Vector3 offset = ball->transform().position() - player().HandPosition(Hand::Right);
  const float swing = static_cast<float>(kSwingFrames + 1) / 72.0f;
  const Vector3 target = ring_ + Vector3(0, 0.05f, 0) - aimCorrection_;
  const float t = kFlightSeconds;
  const Vector3 v = (target - (start + offset) + Vector3(0, 0.5f * kGravity * t * t, 0)) / (t + swing);
  player().Throw(Hand::Right, v, Vector3::zero(), kSwingFrames);
  hand_ = player().HandPosition(Hand::Right);

  auto* body = ball->GetComponent<rw::Rigidbody>();
  const int before = cabinet_.gameScore;
  bool crossed = false;
  float lastY = ball->transform().position().y;
  // Until the basket, or the ball well below the ring after it came down past it (3 s at most).
  for (int frame = 0; frame < 3 * 72; ++frame) {
    run_.Frames(1);
    const Vector3 p = ball->transform().position();
    if (!crossed && p.y <= ring_.y && lastY > ring_.y && body->velocity().y < 0) {
      crossed = true;
      Vector3 miss = p - ring_;
      miss.y = 0;
      aimCorrection_ += miss * 0.7f;
    }
    lastY = p.y;
    if (cabinet_.gameScore > before || (crossed && p.y < ring_.y - 0.5f)) break;
  }
  HandTo(start, 0.05f);
  run_.Step(cabinet_.gameScore > before
                ? rw::log::Format("basket! the score reads ", cabinet_.gameScore)
                : rw::log::Format("missed (", crossed ? "off the ring" : "short", ")"));
  return true;
}

bool BasketballScript::Play() {
  ring_ = run_.Need(kBasketballHoop)->transform().position();
  rw::SceneObject* button = run_.Need(kBasketballStartButton);
  if (!button) return false;
  // Walk up to the cabinet's front.
  head_ = At({0, 1.6f, 4});
  if (const auto* rig = run_.world().FindFirstOfKind<rw::vr::CameraRig>())
    if (rig->centerEyeAnchor) head_ = rig->centerEyeAnchor->position();
  const Vector3 stand = At({0, 1.6f, 1.85f});
  while (Vector3::Distance(head_, stand) > 1e-3f) {
    head_ = Vector3::MoveTowards(head_, stand, 0.03f);
    Look();
    run_.Frames(1);
  }
  run_.Step("at the basketball cabinet");
  player().PokeWithRight(*button);
  if (!cabinet_.timerIsRunning) return run_.Fail("the start button did not start a round");
  run_.Step("pressed START: a 90-second round");
  hand_ = player().HandPosition(Hand::Right);
  int shots = 0;
  while (cabinet_.gameScore < kBasketsWanted) {
    if (!cabinet_.timerIsRunning) return run_.Fail("the round ended before three baskets");
    if (++shots > 30) return run_.Fail("thirty shots and still not three baskets");
    if (!Shoot()) return false;
  }
  run_.Step(rw::log::Format(cabinet_.gameScore, " baskets in ", shots, " shots; waiting for the buzzer"));
  if (!run_.WaitFor([&] { return !cabinet_.timerIsRunning; }, BBallManager::kRoundSeconds + 2,
                    "the round's end"))
    return false;
  run_.Step(rw::log::Format("the round is over: ", cabinet_.gameScore, " points, high score ",
                            cabinet_.gameHighScoreText->text()));
  player().RestHand(Hand::Right);
  return true;
}

}  // namespace

bool PlayBasketball(autoplay::Run& run) {
  auto* cabinet = run.world().FindFirstOfKind<BBallManager>();
  if (!cabinet) return run.Fail("the arcade has no basketball cabinet");
  if (!run.player()) return run.Fail("the arcade has no player rig");
  BasketballScript script(run, *cabinet, cabinet->transform());
  return script.Play();
}

}  // namespace scenes
