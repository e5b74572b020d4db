#include "office/comp_keyboard_button_press.h"

#include "hands/which_hand.h"
#include "office/comp_keyboard_manager.h"
#include "platform/physics/collider.h"

void CompKeyboardButtonPress::OnTriggerEnter(rw::Collider& other) {
  if (other.sceneObject().name() != "PointerCollider(Clone)") return;
  if (CompKeyboardManager* manager = compKeyboardManager.get()) {
    const WhichHand* which = other.GetComponent<WhichHand>();
    manager->handTouchingButton = which ? which->handObject.get() : nullptr;
  }
  if (buttonPressed) buttonPressed();
}

void CompKeyboardButtonPress::Validate(rw::Validator& v) const {
  v.Check(static_cast<bool>(buttonPressed), "buttonPressed", "is not bound");
  v.Required(compKeyboardManager, "compKeyboardManager");
}
