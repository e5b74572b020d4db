/*
 * Turns a fingertip press into a lane reset, with an animation and a sound as the answer.
 */
#include "arcade/sports/skee_ball_starter.h"

#include "arcade/sports/skee_ball_manager.h"
#include "hands/fingertip_press.h"
#include "platform/core/validation.h"
#include "platform/media/animation.h"
#include "platform/media/sound.h"
#include "platform/physics/collider.h"

void SkeeBallStarter::OnTriggerEnter(rw::Collider& other) {
  SkeeBallManager* lane = skeeballManager.get();
  // The lane is asked before the press is taken, so during the cooldown a touch gives no pulse,
  // animation or sound. ResetDarts clears canReset, which also makes a second fingertip entering
  // right after the first do nothing.
  if (!lane || !lane->canReset) return;
  const fingertip::Press press = fingertip::TakePress(other, {.pointerBy = fingertip::PointerBy::Tag});
  if (!press) return;
  handTouchingButton = press.hand;
  lane->ResetDarts();
  if (buttonPush) buttonPush->Play("NewButtonPush");
  if (auto* sound = GetComponent<rw::SoundSource>()) sound->Play();
}

void SkeeBallStarter::Validate(rw::Validator& v) const {
  v.Required(skeeballManager, "skeeballManager");
  v.Required(buttonPush, "buttonPush");
  if (buttonPush && buttonPush->controller())
    v.Check(buttonPush->controller()->FindState("NewButtonPush") >= 0, "buttonPush",
            "has no state \"NewButtonPush\"");
  v.Check(GetComponent<rw::SoundSource>() != nullptr, "source", "the button has no sound");
}
