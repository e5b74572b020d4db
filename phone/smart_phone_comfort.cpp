// The phone's movement and turning settings: each change reaches the player rig at once and the
// comfort file 15 s after the last change, so a burst of presses costs one write.
#include <cmath>
#include <cstdio>

#include "locomotion/locomotion_manager.h"
#include "locomotion/move_player_oculus.h"
#include "locomotion/simple_capsule_with_stick_movement.h"
#include "phone/smart_phone_manager.h"
#include "platform/interaction/teleport.h"
#include "platform/media/text.h"

namespace {

// Can be null when no settings object exists, so the callers test it before use.
LocomotionManager* Settings() {
  return LocomotionManager::locomotionManager.get();
}

// Whole numbers without decimals, others as short as they go ("7.5").
void WriteNumber(rw::TextLabel* label, float value, const char* suffix = "") {
  if (!label) return;
  char text[32];
  std::snprintf(text, sizeof text, "%g%s", static_cast<double>(value), suffix);
  label->setText(text);
}

}  // namespace

// ---- shared steps -----------------------------------------------------------------------------

void SmartPhoneManager::RestartComfortSave() {
  // Stopping the earlier wait is what joins a burst into one write: presses at 0 s and 10 s save
  // once, at 25 s. Opening either settings app restarts the wait as well.
  StopRoutine(waitToSaveLoco);
  waitToSaveLoco = StartRoutine(WaitToSaveLocomotion());
}

rw::Routine SmartPhoneManager::WaitToSaveLocomotion() {
  co_await rw::Wait(kComfortSaveDelay);
  // The settings are looked up after the wait, so the values written are those in force at that
  // moment.
  if (LocomotionManager* s = Settings()) s->Save();
}

void SmartPhoneManager::WriteSpeedTexts() {
  const LocomotionManager* s = Settings();
  if (!s) return;
  // The label shows twice the stored speed, so the 0.5 steps read as whole numbers: 2.5 shows "5"
  // and the limit of 5 shows "10". Both hands' labels are written, as either screen may come up
  // next.
  WriteNumber(smoothMoveSpeedTextLeft.get(), s->maxLocoSpeed * 2);
  WriteNumber(smoothMoveSpeedTextRight.get(), s->maxLocoSpeed * 2);
}

void SmartPhoneManager::WriteTurnTexts() {
  const LocomotionManager* s = Settings();
  if (!s) return;
  // Turn speed is shown in steps of 15: 15 reads "1" and 300 reads "20". A value between steps is
  // rounded down, so 100 reads "6".
  WriteNumber(smoothTurnAmountText.get(), std::floor(s->maxTurnSpeed / 15));
  WriteNumber(snapTurnAngleText.get(), s->snapDegrees, "\u00b0");
}

// Works from smoothLeft alone, so it has to run after that setting has changed. With smoothLeft
// true, the left stick loses its snap turn and the right one gets it.
void SmartPhoneManager::ApplySnapSticks() {
  const LocomotionManager* s = Settings();
  SimpleCapsuleWithStickMovement* snap = snapTurner_.get();
  if (!s || !snap) return;
  // The stick that moves never snap-turns.
  snap->leftSnap = !s->smoothLeft;
  snap->rightSnap = s->smoothLeft;
}

void SmartPhoneManager::ApplyRotationRule() {
  const LocomotionManager* s = Settings();
  if (!s) return;
  // While smooth turning is on, neither the teleport nor the snap turner may rotate the player, or
  // two kinds of turning would act together.
  const bool rotate = !s->smoothTurning;
  if (teleportController_) teleportController_->EnableRotationDuringReady = rotate;
  if (snapTurner_) snapTurner_->EnableRotation = rotate;
}

void SmartPhoneManager::ShowSmoothScreen() {
  const LocomotionManager* s = Settings();
  // Without settings the left screen is shown, so one of the two is up in either case.
  const bool left = !s || s->smoothLeft;
  Show(smoothScreenLeft, left);
  Show(smoothScreenRight, !left);
}

// ---- movement app -----------------------------------------------------------------------------

void SmartPhoneManager::LocomotionIconPress() {
  if (!TakePress()) return;
  // Otherwise the home screen's timer would turn the screen black while the app is open.
  StopRoutine(waitToTurnOff);
  WriteSpeedTexts();
  SetHomeIcons(false);
  Show(homeScreen, false);
  const LocomotionManager* s = Settings();
  // Missing settings lead to the teleport screen.
  if (!s || !s->smoothLocomotion)
    Show(teleportScreen, true);
  else
    Show(s->smoothLeft ? smoothScreenLeft : smoothScreenRight, true);
  RestartComfortSave();
}

void SmartPhoneManager::smoothLocomotionPressed() {
  if (!TakePress()) return;
  LocomotionManager* s = Settings();
  Show(teleportScreen, false);
  WriteSpeedTexts();
  // Set before the calls below, which copy the settings to the screens and the mover.
  if (s) s->smoothLocomotion = true;
  ShowSmoothScreen();
  if (teleport) teleport->SetActive(false);
  ApplyRotationRule();
  if (MovePlayerOculus* mover = mover_.get(); mover && s) {
    mover->smoothLocomotionOn = s->smoothLocomotion;
    mover->leftHandSmooth = s->smoothLeft;
    mover->setEnabled(true);
  }
  ApplySnapSticks();
  RestartComfortSave();
}

void SmartPhoneManager::TeleportPressed() {
  if (!TakePress()) return;
  LocomotionManager* s = Settings();
  Show(teleportScreen, true);
  Show(smoothScreenLeft, false);
  Show(smoothScreenRight, false);
  if (s) s->smoothLocomotion = false;
  ApplyRotationRule();
  if (teleport) teleport->SetActive(true);
  // The mover is not disabled here, only its smoothLocomotionOn flag is cleared: smoothTurning
  // belongs to the same component.
  if (MovePlayerOculus* mover = mover_.get(); mover && s) {
    mover->smoothLocomotionOn = s->smoothLocomotion;
    mover->leftHandSmooth = s->smoothLeft;
  }
  ApplySnapSticks();
  RestartComfortSave();
}

void SmartPhoneManager::SwapHandsPressed() {
  if (!TakePress()) return;
  LocomotionManager* s = Settings();
  // Flipped first, because the screen, the mover and the snap sticks all take the new value from
  // it.
  if (s) s->smoothLeft = !s->smoothLeft;
  ShowSmoothScreen();
  if (mover_ && s) mover_->leftHandSmooth = s->smoothLeft;
  ApplySnapSticks();
  RestartComfortSave();
}

void SmartPhoneManager::TurnUpSmoothLocoSpeed() {
  if (!canPressButton) return;
  canPressButton = false;  // a press at the limit is used up
  LocomotionManager* s = Settings();
  // At the limit the press ends here, with no pulse and no new save wait. From 4.5 a press gives
  // 5, and the next one does nothing.
  if (!s || !(s->maxLocoSpeed < 5)) return;
  Pulse();
  s->maxLocoSpeed += 0.5f;
  if (mover_) mover_->maxSpeed = s->maxLocoSpeed;
  WriteSpeedTexts();
  RestartComfortSave();
}

void SmartPhoneManager::TurnDownSmoothLocoSpeed() {
  if (!canPressButton) return;
  canPressButton = false;
  LocomotionManager* s = Settings();
  // The lowest speed reached in steps is 0.5, shown as "1", so the player cannot step down to a
  // standstill.
  if (!s || !(s->maxLocoSpeed > 0.5f)) return;
  Pulse();
  s->maxLocoSpeed -= 0.5f;
  if (mover_) mover_->maxSpeed = s->maxLocoSpeed;
  WriteSpeedTexts();
  RestartComfortSave();
}

// ---- turning app ------------------------------------------------------------------------------

void SmartPhoneManager::TurningIconPress() {
  if (!TakePress()) return;
  StopRoutine(waitToTurnOff);
  WriteTurnTexts();
  SetHomeIcons(false);
  Show(homeScreen, false);
  const LocomotionManager* s = Settings();
  // Snap turning is the screen shown when there are no settings.
  Show(s && s->smoothTurning ? turningSmoothScreen : turningSnapScreen, true);
  RestartComfortSave();
}

void SmartPhoneManager::snapTurningPressed() {
  if (!TakePress()) return;
  LocomotionManager* s = Settings();
  if (s) s->smoothTurning = false;
  if (MovePlayerOculus* mover = mover_.get(); mover && s) {
    mover->leftHandSmooth = s->smoothLeft;
    mover->smoothTurning = s->smoothTurning;
  }
  // The same rule as ApplyRotationRule, written out, so it holds even when there are no settings
  // to read.
  if (teleportController_) teleportController_->EnableRotationDuringReady = true;
  if (snapTurner_) snapTurner_->EnableRotation = true;
  Show(turningSnapScreen, true);
  Show(turningSmoothScreen, false);
  RestartComfortSave();
}

void SmartPhoneManager::smoothTurningPressed() {
  if (!TakePress()) return;
  LocomotionManager* s = Settings();
  if (s) s->smoothTurning = true;
  if (MovePlayerOculus* mover = mover_.get(); mover && s) {
    mover->leftHandSmooth = s->smoothLeft;
    mover->smoothTurning = s->smoothTurning;
    // The mover may be off while the player teleports, and its smooth turning needs the component
    // enabled.
    mover->setEnabled(true);
  }
  if (teleportController_) teleportController_->EnableRotationDuringReady = false;
  if (snapTurner_) snapTurner_->EnableRotation = false;
  Show(turningSmoothScreen, true);
  Show(turningSnapScreen, false);
  RestartComfortSave();
}

void SmartPhoneManager::TurnUpTurnSpeed() {
  if (!canPressButton) return;
  canPressButton = false;
  LocomotionManager* s = Settings();
  if (!s || !(s->maxTurnSpeed < 300)) return;
  Pulse();
  // Cut off at 300, so a speed of 290 goes to 300 and not to 305.
  s->maxTurnSpeed = std::fmin(s->maxTurnSpeed + 15, 300.0f);
  // Both of the mover's turning values are kept equal to the setting.
  if (mover_) mover_->maxSpeedTurning = mover_->sensitivityTurning = s->maxTurnSpeed;
  WriteTurnTexts();
  RestartComfortSave();
}

void SmartPhoneManager::TurnDownTurnSpeed() {
  if (!canPressButton) return;
  canPressButton = false;
  LocomotionManager* s = Settings();
  if (!s || !(s->maxTurnSpeed > 15)) return;
  Pulse();
  // Cut off at 15, one step on the label, so 20 goes to 15 and not to 5.
  s->maxTurnSpeed = std::fmax(s->maxTurnSpeed - 15, 15.0f);
  if (mover_) mover_->maxSpeedTurning = mover_->sensitivityTurning = s->maxTurnSpeed;
  WriteTurnTexts();
  RestartComfortSave();
}

void SmartPhoneManager::TurnUpTurnDegrees() {
  if (!canPressButton) return;
  canPressButton = false;
  LocomotionManager* s = Settings();
  // Steps of 5 degrees up to 180: 175 goes to 180, and a further press is used up without a pulse.
  if (!s || !(s->snapDegrees < 180)) return;
  Pulse();
  s->snapDegrees += 5;
  if (snapTurner_) snapTurner_->RotationAngle = s->snapDegrees;
  WriteTurnTexts();
  RestartComfortSave();
}

void SmartPhoneManager::TurnDownTurnDegrees() {
  if (!canPressButton) return;
  canPressButton = false;
  LocomotionManager* s = Settings();
  // Stops at 5 degrees, so stepping down never brings the snap angle to zero, where a snap would
  // not turn the player.
  if (!s || !(s->snapDegrees > 5)) return;
  Pulse();
  s->snapDegrees -= 5;
  // The turner keeps its own copy of the angle, so it is updated with the setting and need not
  // wait for the save.
  if (snapTurner_) snapTurner_->RotationAngle = s->snapDegrees;
  WriteTurnTexts();
  RestartComfortSave();
}
