/*
 * Turns an accepted fingertip touch into one key press, with each key's own `canPress` shared
 * between TakePress and the Rearm routine.
 */
#include "office/keyboard_key_presser.h"

#include "hands/fingertip_press.h"
#include "platform/media/animation.h"
#include "platform/physics/collider.h"

void KeyboardKeyPresser::OnTriggerEnter(rw::Collider& other) {
  const fingertip::Press press = fingertip::TakePress(other, canPress);
  if (!press) return;
  handTouchingButton = press.hand;
  if (keyPressed) keyPressed();
  if (rw::Animator* anim = keyPressAnim.get()) anim->Play("KeyboardKeypressAnim2");
  // Reached only by an accepted press, so a refused touch starts no timer.
  StartRoutine(fingertip::Rearm(canPress, kRearmSeconds));
}

void KeyboardKeyPresser::Validate(rw::Validator& v) const {
  v.Required(keyPressAnim, "keyPressAnim");
}
