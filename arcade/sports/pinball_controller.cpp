/*
 * Polls the controller buttons while a hand is inside the trigger and passes each change on to the
 * flippers. The trigger handlers just record which hands are inside; OnUpdate reads that and works
 * in a fixed order: button state, hint, flippers, then sound and movement. showTheHint and
 * waitToRemoveHint limit the hint to once per visit, and playUpSoundOnce and playDownSoundOnce
 * take turns so that a held button acts once.
 */
#include "arcade/sports/pinball_controller.h"

#include "arcade/sports/flipper_script.h"
#include "platform/core/validation.h"
#include "platform/media/sound.h"
#include "platform/physics/collider.h"
#include "platform/vr/vr_input.h"

void PinballController::OnTriggerEnter(rw::Collider& other) {
  if (other.CompareTag("LeftHand")) {
    leftHand = true;
    // Not cleared on exit: HideHint also runs after the hand has left, when leftHand is already
    // false, and still has to know whose model to hide.
    theHoveringHand = "left";
  } else if (other.CompareTag("RightHand")) {
    rightHand = true;
    theHoveringHand = "right";
  }
}

void PinballController::OnTriggerExit(rw::Collider& other) {
  if (other.CompareTag("LeftHand")) leftHand = false;
  if (other.CompareTag("RightHand")) rightHand = false;
}

void PinballController::HideHint() {
  if (theHoveringHand == "left" && leftControllerModel) leftControllerModel->SetActive(false);
  if (theHoveringHand == "right" && rightControllerModel) rightControllerModel->SetActive(false);
  waitToRemoveHint = false;
}

void PinballController::OnUpdate() {
  using rw::vr::Button;
  using rw::vr::Controller;
  const auto& input = world().system<rw::vr::VrInput>();
  if (leftHand) buttonPressed = input.Get(Button::Three, Controller::Touch) || input.Get(Button::Four, Controller::Touch);
  if (rightHand) buttonPressed = input.Get(Button::One, Controller::Touch) || input.Get(Button::Two, Controller::Touch);
  const bool handInside = leftHand || rightHand;
  if (handInside && showTheHint) {
    if (leftHand && leftControllerModel) leftControllerModel->SetActive(true);
    if (rightHand && rightControllerModel) rightControllerModel->SetActive(true);
    // Set again only once no hand is inside, so a second hand joining the first brings up no
    // further model.
    showTheHint = false;
    waitToRemoveHint = true;
  }
  if (!handInside) {
    // With no hand inside neither read above runs, so a button held while leaving would keep its
    // last value and hold the flippers up.
    buttonPressed = false;
    showTheHint = true;
    if (waitToRemoveHint) HideHint();
  }
  // The flippers follow this volume's buttons when they change, not every frame: written every
  // frame, an empty volume would drop the flippers the fingertip buttons hold up.
  if (buttonPressed != wrotePressed_) {
    wrotePressed_ = buttonPressed;
    for (FlipperScript* f : {flipperScript.get(), isLeft ? nullptr : upperFlipperScript.get()})
      if (f) f->buttonPressed = buttonPressed;
  }
  // A button already down when the hand comes in ends the hint in the same update that showed it.
  if (buttonPressed && waitToRemoveHint) HideHint();
  auto* sound = GetComponent<rw::SoundSource>();
  rw::Vector3 local = transform().localPosition();
  if (buttonPressed && playUpSoundOnce) {
    // Only y changes, and to an absolute value; the release writes 0, so the object's resting
    // local y has to be 0.
    transform().setLocalPosition({local.x, -0.005f, local.z});
    if (sound) {
      // Both clips share one source, so whatever still plays is stopped before the clip is
      // swapped.
      sound->Stop();
      sound->setClip(flipperUpSound);
      sound->Play();
    }
    playUpSoundOnce = false;
    playDownSoundOnce = true;
  } else if (!buttonPressed && playDownSoundOnce) {
    transform().setLocalPosition({local.x, 0, local.z});
    if (sound) {
      sound->Stop();
      sound->setClip(flipperDownSound);
      sound->Play();
    }
    playUpSoundOnce = true;
    playDownSoundOnce = false;
  }
}

void PinballController::Validate(rw::Validator& v) const {
  v.Required(flipperScript, "flipperScript");
  if (!isLeft) v.Required(upperFlipperScript, "upperFlipperScript");
  v.Check(flipperUpSound && flipperDownSound, "flipperUpSound", "both flipper sounds are needed");
  v.Required(rightControllerModel, "rightControllerModel");
  v.Required(leftControllerModel, "leftControllerModel");
  v.Check(GetComponent<rw::SoundSource>() != nullptr, "source", "the volume has no sound source");
}
