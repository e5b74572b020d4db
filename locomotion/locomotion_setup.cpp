/*
 * Copies the comfort settings onto the mover and the snap turner, then switches parts of the rig
 * on or off for the chosen movement and turning.
 */
#include "locomotion/locomotion_setup.h"

#include "locomotion/locomotion_manager.h"
#include "locomotion/move_player_oculus.h"
#include "locomotion/simple_capsule_with_stick_movement.h"
#include "platform/core/validation.h"
#include "platform/interaction/teleport.h"

void LocomotionSetup::OnStart() {
  Apply();
}

void LocomotionSetup::Apply() {
  const LocomotionManager* settings = LocomotionManager::locomotionManager.get();
  if (!settings) return;
  MovePlayerOculus* mover = movePlayer ? movePlayer->GetComponent<MovePlayerOculus>() : nullptr;
  SimpleCapsuleWithStickMovement* snap =
      snapTurn ? snapTurn->GetComponent<SimpleCapsuleWithStickMovement>() : nullptr;
  rw::TeleportController* framework =
      teleport ? teleport->GetComponent<rw::TeleportController>() : nullptr;

  // A part that is not assigned or lacks its component is skipped, and the others are still
  // configured.
  if (mover) {
    mover->maxSpeedTurning = settings->maxTurnSpeed;
    mover->sensitivityTurning = settings->maxTurnSpeed;
    mover->smoothLocomotionOn = settings->smoothLocomotion;
    mover->leftHandSmooth = settings->smoothLeft;
    mover->smoothTurning = settings->smoothTurning;
    mover->maxSpeed = settings->maxLocoSpeed;
  }
  if (snap) snap->RotationAngle = settings->snapDegrees;

  if (settings->smoothLocomotion) {
    if (teleport) teleport->SetActive(false);
    if (mover) mover->setEnabled(true);
    if (snap) {
      // With smoothLeft true the left stick moves, so only the right one snaps.
      snap->leftSnap = !settings->smoothLeft;
      snap->rightSnap = settings->smoothLeft;
    }
  }
  // Independent of the movement choice: with teleport movement the mover is enabled too, for
  // turning, while its smoothLocomotionOn stays false. Coming last, it turns snap rotation off
  // whichever stick was picked above.
  if (settings->smoothTurning) {
    if (mover) mover->setEnabled(true);
    if (framework) framework->EnableRotationDuringReady = false;
    if (snap) snap->EnableRotation = false;
  }
}

void LocomotionSetup::Validate(rw::Validator& v) const {
  v.Required(movePlayer, "movePlayer");
  v.Required(snapTurn, "snapTurn");
  v.Required(teleport, "teleport");
}
