/*
 * Filters trigger contacts down to fingertip presses and passes each on to the computer's bound
 * operation.
 */
#include "office/comp_keyboard_button_press.h"

#include "hands/fingertip_press.h"
#include "office/comp_keyboard_manager.h"
#include "platform/physics/collider.h"

void CompKeyboardButtonPress::OnTriggerEnter(rw::Collider& other) {
  // The computer pulses when it takes the character (its own debounce).
  const fingertip::Press press = fingertip::TakePress(other, {.pulse = false});
  if (!press) return;
  // Stored before the callback runs, because the manager's press methods read handTouchingButton
  // when they take the press.
  if (CompKeyboardManager* manager = compKeyboardManager.get())
    manager->handTouchingButton = press.hand;
  if (buttonPressed) buttonPressed();
}

void CompKeyboardButtonPress::Validate(rw::Validator& v) const {
  v.Check(static_cast<bool>(buttonPressed), "buttonPressed", "is not bound");
  v.Required(compKeyboardManager, "compKeyboardManager");
}
