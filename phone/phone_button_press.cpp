#include "phone/phone_button_press.h"

#include "hands/fingertip_press.h"
#include "phone/smart_phone_manager.h"

void PhoneButtonPress::OnTriggerEnter(rw::Collider& other) {
  // The phone's operation decides whether the press counts and pulses the hand itself.
  const fingertip::Press press = fingertip::TakePress(other, {.pulse = false});
  if (!press) return;
  if (SmartPhoneManager* phone = smartPhoneManager.get()) phone->handTouchingButton = press.hand;
  if (buttonPressed) buttonPressed();
}

void PhoneButtonPress::Validate(rw::Validator& v) const {
  v.Required(smartPhoneManager, "smartPhoneManager");
  v.Check(static_cast<bool>(buttonPressed), "buttonPressed", "is not bound to an operation");
}
