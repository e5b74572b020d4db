/*
 * Keeps the air hockey table's inCheatingLocation in step with the player's body: entering the
 * volume raises the flag and leaving lowers it, while colliders with other tags are ignored.
 */
#include "arcade/sports/cheat_detection_cube.h"

#include "arcade/sports/air_hockey_manager.h"
#include "platform/core/validation.h"
#include "platform/physics/collider.h"

void CheatDetectionCube::OnTriggerEnter(rw::Collider& other) {
  if (other.CompareTag("ThePlayer") && airHockeyManager) airHockeyManager->inCheatingLocation = true;
}

void CheatDetectionCube::OnTriggerExit(rw::Collider& other) {
  if (other.CompareTag("ThePlayer") && airHockeyManager)
    airHockeyManager->inCheatingLocation = false;
}

void CheatDetectionCube::Validate(rw::Validator& v) const {
  v.Required(airHockeyManager, "airHockeyManager");
}
