/*
 * Turns a fingertip press into the bound key callback plus sound and animation, with canPress
 * linking the press test to the timed re-arm. Subclasses supply the animation state through
 * PressState.
 */
#include "arcade/story/trial_button_press.h"

#include "hands/fingertip_press.h"
#include "platform/media/animation.h"
#include "platform/media/sound.h"

void TrialButtonPress::OnCreate() {
  buttonPush = GetComponent<rw::Animator>();
}

void RageButtonPress::OnCreate() {
  // The base step fetches the animator; without it this button would not animate.
  TrialButtonPress::OnCreate();
  waitTime = 0.8f;  // whatever the scene holds
}

void TrialButtonPress::OnTriggerEnter(rw::Collider& other) {
  const fingertip::Press press = fingertip::TakePress(other, canPress);
  if (!press) return;
  if (keyPressed) keyPressed();
  handTouchingButton = press.hand;
  if (auto* sound = GetComponent<rw::SoundSource>()) sound->Play();
  if (rw::Animator* anim = buttonPush.get()) anim->Play(PressState());
  StartRoutine(fingertip::Rearm(canPress, waitTime));
}

void TrialButtonPress::Validate(rw::Validator& v) const {
  v.Check(static_cast<bool>(keyPressed), "keyPressed", "is not bound");
  v.Check(GetComponent<rw::Animator>() != nullptr, "buttonPush", "the button has no Animator");
}
