#include "scenes/sandbox/phone_showcase.h"

#include "phone/smart_phone_manager.h"

void PhoneShowcase::Validate(rw::Validator& v) const {
  v.Required(phone, "phone");
  v.Required(eye, "eye");
}

void PhoneShowcase::OnStart() {
  SmartPhoneManager* p = phone.get();
  if (!p || !eye) return;
  // 16 cm ahead and a little low, tilted up to face the eyes.
  const rw::Transform& view = eye->transform();
  const rw::Quaternion yaw = rw::Quaternion::Euler(0, view.eulerAngles().y, 0);
  p->transform().SetPositionAndRotation(view.position() + yaw * rw::Vector3(0, -0.03f, 0.16f),
                                        yaw * rw::Quaternion::Euler(11, 0, 0));
  // Two presses, each let go before the next.
  p->canPressButton = true;
  p->TurnPhoneOn();
  p->canPressButton = true;
  p->UnlockPhone();
  p->canPressButton = true;
}
