#include "phone/phone_button_press.h"

#include "hands/which_hand.h"
#include "phone/smart_phone_manager.h"
#include "platform/physics/collider.h"

void PhoneButtonPress::OnTriggerEnter(rw::Collider& other) {
  if (other.name() != "PointerCollider(Clone)") return;
  if (SmartPhoneManager* phone = smartPhoneManager.get()) {
    const WhichHand* which = other.GetComponent<WhichHand>();
    phone->handTouchingButton = which ? which->handObject.get() : nullptr;
  }
  if (buttonPressed) buttonPressed();
}

void PhoneButtonPress::Validate(rw::Validator& v) const {
  v.Required(smartPhoneManager, "smartPhoneManager");
  v.Check(static_cast<bool>(buttonPressed), "buttonPressed", "is not bound to an operation");
}
