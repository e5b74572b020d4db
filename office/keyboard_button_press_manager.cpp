/*
 * Passes the computer's own `canPressButton` to the fingertip helper when a collider leaves, the
 * same flag the trackpad clears and sets in its triggers.
 */
#include "office/keyboard_button_press_manager.h"

#include "hands/fingertip_press.h"
#include "office/comp_keyboard_manager.h"
#include "platform/physics/collider.h"

void KeyboardButtonPressManager::OnTriggerExit(rw::Collider& other) {
  if (CompKeyboardManager* manager = compKeyboardManager.get())
    fingertip::RearmOnLeave(other, manager->canPressButton);
}

void KeyboardButtonPressManager::Validate(rw::Validator& v) const {
  v.Required(compKeyboardManager, "compKeyboardManager");
}
