#include "core/vcr_button_press_manager.h"

#include "core/vcr_manager.h"
#include "platform/physics/collider.h"

void VCRButtonPressManager::OnTriggerExit(rw::Collider& other) {
  if (other.name() == "PointerCollider(Clone)" && vcrManager) vcrManager->canPressButton = true;
}
