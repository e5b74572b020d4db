#include "core/eject_button.h"

#include "core/vcr_manager.h"
#include "hands/fingertip_press.h"

void EjectButton::OnTriggerEnter(rw::Collider& other) {
  // The recorder debounces and pulses; the button only says who pressed.
  const fingertip::Press press = fingertip::TakePress(other, {.pulse = false});
  if (!press) return;
  if (vcrManager) vcrManager->handTouchingButton = press.hand;
  if (buttonPressed) buttonPressed();
}
