/*
 * Swaps a drained pinball for a fresh one through a routine that removes the old ball, waits, and
 * then reports to the manager.
 */
#include "arcade/sports/bottom_script.h"

#include "arcade/sports/pinball_manager.h"
#include "platform/core/validation.h"
#include "platform/physics/collider.h"

void BottomScript::OnTriggerEnter(rw::Collider& other) {
  if (!other.CompareTag("Pinball")) return;
  pinBall = &other.sceneObject();
  StartRoutine(ReturnPinball());
}

rw::Routine BottomScript::ReturnPinball() {
  // pinBall is read only before the wait, so another ball overwriting it later doesn't disturb
  // this routine.
  if (pinBall) world().Destroy(pinBall.get());
  co_await rw::Wait(kReturnSeconds);
  if (pinballManager) pinballManager->AddABall();
  if (ball && ballPlace) world().Instantiate(ball, ballPlace->position(), ballPlace->rotation());
  // Raised last, after the new ball has been made.
  if (pinballManager) pinballManager->pinballReady = true;
}

void BottomScript::Validate(rw::Validator& v) const {
  v.Check(ball != nullptr, "ball", "no ball template");
  v.Required(ballPlace, "ballPlace");
  v.Required(pinballManager, "pinballManager");
}
