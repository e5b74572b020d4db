#include "office/keyboard_key_presser.h"

#include "hands/oculus_haptic.h"
#include "hands/which_hand.h"
#include "platform/media/animation.h"
#include "platform/physics/collider.h"

void KeyboardKeyPresser::OnTriggerEnter(rw::Collider& other) {
  if (other.sceneObject().name() != "PointerCollider(Clone)" || !canPress) return;
  canPress = false;
  const WhichHand* which = other.GetComponent<WhichHand>();
  handTouchingButton = which ? which->handObject.get() : nullptr;
  if (rw::SceneObject* hand = handTouchingButton.get())
    if (OculusHaptic* haptic = hand->GetComponent<OculusHaptic>())
      haptic->VibrateTimeFunction(VibrationForce::Light, 0.2f);
  if (keyPressed) keyPressed();
  if (rw::Animator* anim = keyPressAnim.get()) anim->Play("KeyboardKeypressAnim2");
  StartRoutine(Rearm());
}

rw::Routine KeyboardKeyPresser::Rearm() {
  co_await rw::Wait(kRearmSeconds);
  canPress = true;
}

void KeyboardKeyPresser::Validate(rw::Validator& v) const {
  v.Required(keyPressAnim, "keyPressAnim");
}
