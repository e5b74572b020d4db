/*
 * Turns a fingertip touch into a new basketball round: the cabinet's canReset is asked first, then
 * the fingertip check, and only a touch that passes both reaches ResetDarts.
 */
#include "arcade/sports/bball_starter.h"

#include "arcade/sports/bball_manager.h"
#include "hands/fingertip_press.h"
#include "platform/core/validation.h"
#include "platform/media/animation.h"
#include "platform/media/sound.h"
#include "platform/physics/collider.h"

void BBallStarter::OnTriggerEnter(rw::Collider& other) {
  if (!bballManager) return;
  // The cabinet is referenced as a scene object, so its BBallManager is looked up at each touch;
  // without one the touch does nothing.
  BBallManager* cabinet = bballManager->GetComponent<BBallManager>();
  if (!cabinet || !cabinet->canReset) return;
  // The cabinet's cool-down is the debounce: it is checked first, and ResetDarts clears it.
  const fingertip::Press press = fingertip::TakePress(other, {.pointerBy = fingertip::PointerBy::Tag});
  if (!press) return;
  handTouchingButton = press.hand;
  cabinet->ResetDarts();
  // The round has already started here, so a missing animator or sound costs only the feedback.
  if (buttonPush) buttonPush->Play("NewButtonPush2");
  if (auto* sound = GetComponent<rw::SoundSource>()) sound->Play();
}

void BBallStarter::Validate(rw::Validator& v) const {
  v.Required(bballManager, "bballManager");
  // Reports the gaps that OnTriggerEnter passes over silently.
  if (bballManager)
    v.Check(bballManager->GetComponent<BBallManager>() != nullptr, "bballManager",
            "carries no BBallManager");
  v.Required(buttonPush, "buttonPush");
  if (buttonPush && buttonPush->controller())
    v.Check(buttonPush->controller()->FindState("NewButtonPush2") >= 0, "buttonPush",
            "has no state \"NewButtonPush2\"");
  v.Check(GetComponent<rw::SoundSource>() != nullptr, "source", "the button has no sound");
}
