/*
 * Passes each trigger exit to the fingertip helper with the recorder's canPressButton.
 */
#include "core/vcr_button_press_manager.h"

#include "core/vcr_manager.h"
#include "hands/fingertip_press.h"

void VCRButtonPressManager::OnTriggerExit(rw::Collider& other) {
  if (vcrManager) fingertip::RearmOnLeave(other, vcrManager->canPressButton);
}
