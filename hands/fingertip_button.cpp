/*
 * Turns a fingertip contact into one press: taking it clears the flag, so further contacts are
 * refused until the routine started last sets it again.
 */
#include "hands/fingertip_button.h"

#include "hands/fingertip_press.h"
#include "platform/physics/collider.h"

void FingertipButton::OnTriggerEnter(rw::Collider& other) {
  const fingertip::Press press = fingertip::TakePress(other, canPress);
  if (!press) return;
  handTouchingButton = press.hand;
  ++presses;
  if (clickSound) clickSound->Play();
  if (buttonPressed) buttonPressed();
  StartRoutine(fingertip::Rearm(canPress, rearmSeconds));
}
