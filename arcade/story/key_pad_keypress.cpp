/*
 * Turns a fingertip touch into one call of the bound operation, with an animation and a pause
 * before the next press. `canPress` is handed to both TakePress and Rearm and links the two.
 */
#include "arcade/story/key_pad_keypress.h"

#include "hands/fingertip_press.h"
#include "platform/media/animation.h"
#include "platform/physics/collider.h"

void KeyPadKeypress::OnTriggerEnter(rw::Collider& other) {
  // Keypad keys pulse longer than the standard press.
  const fingertip::Press press = fingertip::TakePress(other, canPress, {.pulseSeconds = 0.5f});
  if (!press) return;
  handTouchingButton = press.hand;
  if (keyPressed) keyPressed();
  // With both flags set, `arcadeMachine` wins over `safe`.
  if (doAnimate)
    if (rw::Animator* anim = keyPressAnim.get())
      anim->Play(arcadeMachine ? "ButtonAPush" : safe ? "SafeButtonPush" : "PadButtonPush");
  StartRoutine(fingertip::Rearm(canPress, waitTime));
}

void KeyPadKeypress::Validate(rw::Validator& v) const {
  v.Check(static_cast<bool>(keyPressed), "keyPressed", "is not bound");
  if (doAnimate) v.Required(keyPressAnim, "keyPressAnim");
}
