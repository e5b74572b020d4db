#include "arcade/sports/pinball_start_button_press.h"

#include "arcade/sports/pinball_manager.h"
#include "arcade/sports/pinball_modifier.h"
#include "hands/fingertip_press.h"
#include "platform/core/validation.h"
#include "platform/media/animation.h"
#include "platform/media/sound.h"
#include "platform/physics/collider.h"

void PinballStartButtonPress::OnCreate() {
  if (!buttonPush) buttonPush = GetComponent<rw::Animator>();
}

void PinballStartButtonPress::OnTriggerEnter(rw::Collider& other) {
  if (!canPress || !fingertip::IsPointer(other)) return;
  activePinball = world().FindWithTag("Pinball");
  if (pinballManager && pinballManager->pinballReady) {
    pinballManager->StartTheGame();
  } else if (PinballModifier* ball = activePinball ? activePinball->GetComponent<PinballModifier>() : nullptr) {
    if (ball->notActive && ball->pinballAtStart && ball->AtRest()) {
      // Back at the plunger with no fresh ball waiting (a launch too weak to reach the top, or a
      // ball that found its way down the lane): launched again from there, as a rescued ball is
      // at the end of its flight. Without this the ball would lie there for good: the lane is the
      // one place a ball is never counted as stuck.
      ball->pinballStuck = false;
      if (pinballManager) pinballManager->StartTheGame();
    } else if (ball->pinballStuck && ball->notActive) {
      ball->HaveBallFlyBack();
    }
  }
  const fingertip::Press press = fingertip::TakePress(other, canPress);
  handTouchingButton = press.hand;
  if (auto* sound = GetComponent<rw::SoundSource>()) sound->Play();
  if (buttonPush) buttonPush->Play("PinballStartButton");
  StartRoutine(fingertip::Rearm(canPress, waitTime));
}

void PinballStartButtonPress::Validate(rw::Validator& v) const {
  v.Required(pinballManager, "pinballManager");
  const auto* anim = GetComponent<rw::Animator>();
  v.Check(anim && anim->controller() && anim->controller()->FindState("PinballStartButton") >= 0, "buttonPush",
          "needs the state \"PinballStartButton\"");
  v.Check(GetComponent<rw::SoundSource>() != nullptr, "source", "the button has no sound");
}
