/*
 * Turns a trigger entry that `TakePress` accepts into a press, storing the hand and count before
 * `buttonPressed` runs so the action can read them, then starts the re-arm routine.
 */
#include "scenes/sandbox/sandbox_button.h"

#include "hands/fingertip_press.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"

void SandboxButton::OnTriggerEnter(rw::Collider& other) {
  const fingertip::Press press = fingertip::TakePress(other, canPress);
  if (!press) return;
  handTouchingButton = press.hand;
  ++presses;
  rw::Log("Button pressed by ", handTouchingButton ? handTouchingButton->name() : "nobody");
  if (clickSound) clickSound->Play();
  if (buttonPressed) buttonPressed();
  StartRoutine(fingertip::Rearm(canPress, rearmSeconds));
}
