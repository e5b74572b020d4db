/*
 * Passes a collider leaving the button to the fingertip helper, with the phone's press flag for it
 * to re-arm.
 */
#include "phone/phone_button_manager.h"

#include "hands/fingertip_press.h"
#include "phone/smart_phone_manager.h"

void PhoneButtonManager::OnTriggerExit(rw::Collider& other) {
  if (SmartPhoneManager* phone = smartPhoneManager.get())
    fingertip::RearmOnLeave(other, phone->canPressButton);
}

void PhoneButtonManager::Validate(rw::Validator& v) const {
  v.Required(smartPhoneManager, "smartPhoneManager");
}
