#include "phone/phone_button_manager.h"

#include "phone/smart_phone_manager.h"
#include "platform/physics/collider.h"

void PhoneButtonManager::OnTriggerExit(rw::Collider& other) {
  if (other.name() != "PointerCollider(Clone)") return;
  if (SmartPhoneManager* phone = smartPhoneManager.get()) phone->canPressButton = true;
}

void PhoneButtonManager::Validate(rw::Validator& v) const {
  v.Required(smartPhoneManager, "smartPhoneManager");
}
