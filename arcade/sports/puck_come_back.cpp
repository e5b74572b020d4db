/*
 * Answers an accepted fingertip press by having the table's manager reset the puck, then plays the
 * animation and sound and starts the routine that re-arms canPress. Feedback and re-arming do not
 * depend on the reset, so a press during the puck's flight still uses up the button for a second.
 */
#include "arcade/sports/puck_come_back.h"

#include "arcade/sports/air_hockey_manager.h"
#include "hands/fingertip_press.h"
#include "hands/lock_to_point.h"
#include "platform/core/validation.h"
#include "platform/media/animation.h"
#include "platform/media/sound.h"
#include "platform/physics/collider.h"

void PuckComeBack::OnTriggerEnter(rw::Collider& other) {
  // By the fingertip's tag, self-debounced, with no pulse of its own.
  if (!fingertip::TakePress(other, canPress,
                            {.pointerBy = fingertip::PointerBy::Tag, .pulse = false}))
    return;
  AirHockeyManager* table = airHockeyManager.get();
  // The reset needs a puck that carries a LockToPoint with notActive set; a puck without that
  // component is left where it is.
  if (table && table->airHockeyPuck)
    if (const LockToPoint* lock = table->airHockeyPuck->GetComponent<LockToPoint>();
        lock && lock->notActive)
      table->ResetPuck();
  if (buttonPush) buttonPush->Play("NewButtonPush2");
  if (auto* sound = GetComponent<rw::SoundSource>()) sound->Play();
  StartRoutine(fingertip::Rearm(canPress, kRearmSeconds));
}

void PuckComeBack::Validate(rw::Validator& v) const {
  v.Required(airHockeyManager, "airHockeyManager");
  v.Required(buttonPush, "buttonPush");
  if (buttonPush && buttonPush->controller())
    v.Check(buttonPush->controller()->FindState("NewButtonPush2") >= 0, "buttonPush",
            "has no state \"NewButtonPush2\"");
  v.Check(GetComponent<rw::SoundSource>() != nullptr, "source", "the button has no sound");
}
