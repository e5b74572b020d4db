#include "arcade/story/key_pad_keypress.h"

#include "hands/oculus_haptic.h"
#include "hands/which_hand.h"
#include "platform/media/animation.h"
#include "platform/physics/collider.h"

void KeyPadKeypress::OnTriggerEnter(rw::Collider& other) {
  if (other.sceneObject().name() != "PointerCollider(Clone)" || !canPress) return;
  canPress = false;
  const WhichHand* which = other.GetComponent<WhichHand>();
  handTouchingButton = which ? which->handObject.get() : nullptr;
  if (rw::SceneObject* hand = handTouchingButton.get())
    if (OculusHaptic* haptic = hand->GetComponent<OculusHaptic>())
      haptic->VibrateTimeFunction(VibrationForce::Light, 0.5f);
  if (keyPressed) keyPressed();
  if (doAnimate)
    if (rw::Animator* anim = keyPressAnim.get())
      anim->Play(arcadeMachine ? "ButtonAPush" : safe ? "SafeButtonPush" : "PadButtonPush");
  StartRoutine(Rearm());
}

rw::Routine KeyPadKeypress::Rearm() {
  co_await rw::Wait(waitTime);
  canPress = true;
}

void KeyPadKeypress::Validate(rw::Validator& v) const {
  v.Check(static_cast<bool>(keyPressed), "keyPressed", "is not bound");
  if (doAnimate) v.Required(keyPressAnim, "keyPressAnim");
}
