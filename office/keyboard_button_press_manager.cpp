#include "office/keyboard_button_press_manager.h"

#include "office/comp_keyboard_manager.h"
#include "platform/physics/collider.h"

void KeyboardButtonPressManager::OnTriggerExit(rw::Collider& other) {
  if (other.sceneObject().name() != "PointerCollider(Clone)") return;
  if (CompKeyboardManager* manager = compKeyboardManager.get()) manager->canPressButton = true;
}

void KeyboardButtonPressManager::Validate(rw::Validator& v) const {
  v.Required(compKeyboardManager, "compKeyboardManager");
}
