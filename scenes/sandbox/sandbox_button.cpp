#include "scenes/sandbox/sandbox_button.h"

#include "hands/oculus_haptic.h"
#include "hands/which_hand.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"

void SandboxButton::OnTriggerEnter(rw::Collider& other) {
  if (other.name() != "PointerCollider(Clone)" || !canPress) return;
  canPress = false;
  WhichHand* which = other.GetComponent<WhichHand>();
  handTouchingButton = which ? which->handObject.get() : nullptr;
  if (handTouchingButton)
    if (auto* haptic = handTouchingButton->GetComponent<OculusHaptic>())
      haptic->VibrateTimeFunction(VibrationForce::Light, 0.2f);
  ++presses;
  rw::Log("Button pressed by ", handTouchingButton ? handTouchingButton->name() : "nobody");
  if (clickSound) clickSound->Play();
  if (buttonPressed) buttonPressed();
  StartRoutine(Rearm());
}

rw::Routine SandboxButton::Rearm() {
  co_await rw::Wait(rearmSeconds);
  canPress = true;
}
