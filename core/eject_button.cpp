#include "core/eject_button.h"

#include "core/vcr_manager.h"
#include "hands/which_hand.h"
#include "platform/physics/collider.h"

void EjectButton::OnTriggerEnter(rw::Collider& other) {
  if (other.name() != "PointerCollider(Clone)") return;
  if (vcrManager) {
    WhichHand* which = other.GetComponent<WhichHand>();
    vcrManager->handTouchingButton = which ? which->handObject.get() : nullptr;
  }
  if (buttonPressed) buttonPressed();
}
