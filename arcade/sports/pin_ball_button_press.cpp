/*
 * Turns a fingertip entering or leaving the button's trigger into press and release calls on the
 * flippers, with the animation, the sound and a record of the hand. Both handlers go through Set,
 * which chooses the flippers by isLeft.
 */
#include "arcade/sports/pin_ball_button_press.h"

#include "arcade/sports/flipper_script.h"
#include "hands/fingertip_press.h"
#include "platform/core/validation.h"
#include "platform/media/animation.h"
#include "platform/media/sound.h"
#include "platform/physics/collider.h"

void PinBallButtonPress::OnCreate() {
  if (!buttonPush) buttonPush = GetComponent<rw::Animator>();
}

void PinBallButtonPress::Set(bool pressed) {
  // With isLeft set the second entry is null and the loop skips it, so the upper flipper stays
  // untouched; an unassigned reference is skipped the same way.
  for (FlipperScript* f : {flipperScript.get(), isLeft ? nullptr : upperFlipperScript.get()})
    if (f) pressed ? f->ButtonIsPress() : f->ButtonIsReleased();
}

void PinBallButtonPress::OnTriggerEnter(rw::Collider& other) {
  if (!canPress) return;
  const fingertip::Press press = fingertip::TakePress(other, {.pulse = false});
  // A touch that is not accepted returns before Set, so it moves no flipper and leaves
  // handTouchingButton as it was.
  if (!press) return;
  Set(true);
  handTouchingButton = press.hand;
  if (auto* sound = GetComponent<rw::SoundSource>()) sound->Play();
  if (buttonPush) buttonPush->Play("PinballPress");
}

void PinBallButtonPress::OnTriggerExit(rw::Collider& other) {
  // canPress is not asked here: a button disabled during a hold must still let its flippers drop.
  if (!fingertip::IsPointer(other)) return;
  Set(false);
  handTouchingButton = fingertip::HandOf(other);
  if (buttonPush) buttonPush->Play("PinballRelease");
}

void PinBallButtonPress::Validate(rw::Validator& v) const {
  v.Required(flipperScript, "flipperScript");
  if (!isLeft) v.Required(upperFlipperScript, "upperFlipperScript");
  const auto* anim = GetComponent<rw::Animator>();
  v.Check(anim && anim->controller() && anim->controller()->FindState("PinballPress") >= 0 &&
              anim->controller()->FindState("PinballRelease") >= 0,
          "buttonPush", "needs the states \"PinballPress\" and \"PinballRelease\"");
  v.Check(GetComponent<rw::SoundSource>() != nullptr, "source", "the button has no sound");
}
