/*
 * Turns a fingertip press on a start button into a new set of balls on the left or right side of
 * the lane.
 */
#include "arcade/sports/start_skee_ball.h"

#include "arcade/sports/skee_ball_manager.h"
#include "hands/fingertip_press.h"
#include "platform/core/validation.h"
#include "platform/media/animation.h"
#include "platform/media/sound.h"
#include "platform/physics/collider.h"

void StartSkeeBall::OnTriggerEnter(rw::Collider& other) {
  if (!fingertip::TakePress(other, {.pointerBy = fingertip::PointerBy::Tag, .pulse = false})) return;
  if (buttonPush) buttonPush->Play("buttonPush");
  if (auto* sound = GetComponent<rw::SoundSource>()) sound->Play();
  SkeeBallManager* lane = skeeBallManager.get();
  // The button has already moved and sounded by now, so a press during the cooldown is answered
  // but brings no balls. The start methods do not check canReset themselves, so this test is what
  // holds them back.
  if (!lane || !lane->canReset) return;
  if (leftStart) {
    lane->MakeNewDartsLeft();
    if (leftStartSound) leftStartSound->Play();
  } else {
    lane->MakeNewDartsRight();
    if (rightStartSound) rightStartSound->Play();
  }
}

void StartSkeeBall::Validate(rw::Validator& v) const {
  v.Required(skeeBallManager, "skeeBallManager");
  v.Required(buttonPush, "buttonPush");
  if (buttonPush && buttonPush->controller())
    v.Check(buttonPush->controller()->FindState("buttonPush") >= 0, "buttonPush",
            "has no state \"buttonPush\"");
  v.Check(GetComponent<rw::SoundSource>() != nullptr, "source", "the button has no sound");
  // Only the sound for this button's own side is required, as the other one is not played.
  v.Required(leftStart ? leftStartSound : rightStartSound, leftStart ? "leftStartSound" : "rightStartSound");
}
