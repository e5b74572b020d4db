#include "arcade/sports/pinball_manager.h"
#include "arcade/sports/pinball_modifier.h"
#include "platform/core/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/vr/camera_rig.h"
#include "scenes/arcade/arcade_pinball.h"
#include "scenes/arcade/arcade_sports_autoplay.h"

using rw::Quaternion;
using rw::Vector3;
using rw::vr::Button;
using rw::vr::Controller;
using rw::vr::Hand;

namespace scenes {

bool PlayPinball(autoplay::Run& run) {
  rw::World& w = run.world();
  auto* table = w.FindFirstOfKind<PinballManager>();
  rw::vr::ScriptedPlayer* p = run.player();
  if (!table || !p) return run.Fail("the arcade has no pinball table or no player");
  rw::SceneObject* start = run.Need(kPinballStart);
  rw::SceneObject* leftPad = run.Need(kPinballLeftVolume);
  rw::SceneObject* rightPad = run.Need(kPinballRightVolume);
  rw::SceneObject* fieldObject = run.Need(std::string(kPinballTable) + "/Field");
  if (!start || !leftPad || !rightPad || !fieldObject) return false;
  const rw::Transform& field = fieldObject->transform();
  const rw::Transform& cabinet = table->transform();

  // Up to the front of the cabinet.
  Vector3 head = cabinet.TransformPoint({0, 1.6f, 3});
  if (const auto* rig = w.FindFirstOfKind<rw::vr::CameraRig>())
    if (rig->centerEyeAnchor) head = rig->centerEyeAnchor->position();
  const Vector3 stand = cabinet.TransformPoint({0, 1.5f, 1.0f});
  const Vector3 look = cabinet.TransformPoint({0, 0.9f, 0});
  while (Vector3::Distance(head, stand) > 1e-3f) {
    head = Vector3::MoveTowards(head, stand, 0.03f);
    p->SetHeadPose(head, Quaternion::LookRotation(look - head));
    run.Frames(1);
  }
  run.Step("at the pinball table");
  auto rest = [&] {
    p->MoveHand(Hand::Left, leftPad->transform().position());
    p->MoveHand(Hand::Right, rightPad->transform().position());
  };
  auto pressStart = [&] {
    p->PokeWithRight(*start);
    rest();
    run.Frames(2);
  };
  rest();
  run.Frames(3);
  run.Step("both hands rest in the flipper volumes (X or Y left, A or B right)");

  pressStart();
  if (table->gameBalls != 1) return run.Fail("START did not begin a game");
  run.Step("START: ball 1 launched");
  int shownBall = 1, shownScore = 0, flips = 0;
  double still = 0;
  Vector3 stillAt;
  bool leftUp = false, rightUp = false;
  int leftHeld = 0, leftRest = 0, rightHeld = 0, rightRest = 0;
  auto setLeft = [&](bool up) {
    if (up == leftUp) return;
    leftUp = up;
    up ? p->PressButton(Button::One, Controller::LTouch) : p->ReleaseButton(Button::One, Controller::LTouch);
    flips += up;
  };
  auto setRight = [&](bool up) {
    if (up == rightUp) return;
    rightUp = up;
    up ? p->PressButton(Button::One, Controller::RTouch) : p->ReleaseButton(Button::One, Controller::RTouch);
    flips += up;
  };
  for (int frame = 0; frame < 72 * 600 && table->gameBalls != PinballManager::kNoGame; ++frame) {
    if (table->pinballReady) {
      setLeft(false);
      setRight(false);
      run.Frames(36);
      pressStart();
      continue;
    }
    if (rw::SceneObject* ball = w.FindWithTag("Pinball")) {
      const Vector3 at = field.InverseTransformPoint(ball->transform().position());
      const Vector3 v = field.InverseTransformDirection(ball->GetComponent<rw::Rigidbody>()->velocity());
      // Flip as the ball comes down onto a flipper, drop again once it has gone. A flip is held a
      // quarter of a second at most, then the flipper rests a moment: a ball is never cradled for
      // good. The player's left is the field's +x; the plunger lane beyond x -0.23 is not played.
      const bool wantLeft = at.z > 0.33f && at.x > 0 && v.z > -0.2f;
      const bool wantRight = (at.z > 0.33f && at.x < 0 && at.x > -0.23f && v.z > -0.2f) ||
                             (at.z > -0.05f && at.z < 0.06f && at.x < -0.08f && at.x > -0.23f && v.z > 0);
      auto pace = [](bool want, int& held, int& resting) {
        if (resting > 0) {
          --resting;
          return false;
        }
        held = want ? held + 1 : 0;
        if (held > 18) {
          held = 0;
          resting = 22;
          return false;
        }
        return want;
      };
      setLeft(pace(wantLeft, leftHeld, leftRest));
      setRight(pace(wantRight, rightHeld, rightRest));
      // A ball come to rest is sent on with START: flown back from the table, or launched again
      // from the plunger lane it rolled back into. Resting is staying within a centimetre of one
      // spot: a ball that a flipper keeps nudging where it lies jitters, but goes nowhere.
      const auto* state = ball->GetComponent<PinballModifier>();
      const bool resting = state && state->notActive && Vector3::Distance(at, stillAt) < 0.01f;
      if (!resting) stillAt = at;
      still = resting ? still + 1.0 / 72 : 0;
      if (still > 1.5) {
        run.Step(rw::log::Format("the ball lies still at (", at.x, ", ", at.z, "): START ",
                                 state->pinballAtStart ? "launches it again" : "rescues it"));
        pressStart();
        still = 0;
      }
    }
    run.Frames(1);
    if (table->gameBalls != shownBall && table->gameBalls < PinballManager::kNoGame) {
      shownBall = table->gameBalls;
      run.Step(rw::log::Format("drained: ball ", shownBall, " (score ", table->gameScore, ")"));
    }
    if (table->gameScore != shownScore) {
      shownScore = table->gameScore;
      run.Step(rw::log::Format("score ", shownScore));
    }
  }
  setLeft(false);
  setRight(false);
  if (table->gameBalls != PinballManager::kNoGame) return run.Fail("the pinball game did not end in 10 minutes");
  run.Step(rw::log::Format("the last ball drained: game over with ", table->gameScore, " points after ", flips, " flips"));
  p->RestHand(Hand::Left);
  p->RestHand(Hand::Right);
  return true;
}

}  // namespace scenes
