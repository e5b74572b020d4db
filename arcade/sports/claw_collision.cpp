/*
 * Passes the claw's contact with the chute wall on to the manager's WallTouched, which takes
 * control away and schedules the return; the sensor itself keeps no state.
 */
#include "arcade/sports/claw_collision.h"

#include "arcade/sports/claw_machine_manager.h"
#include "platform/core/log.h"
#include "platform/core/validation.h"
#include "platform/physics/collider.h"

void ClawCollision::OnTriggerEnter(rw::Collider& other) {
  if (!other.CompareTag("BasketWall")) return;
  rw::Log("Claw machine: the claw touched the chute wall ", other.sceneObject().path());
  if (ClawMachineManager* manager = clawMachineManager.get()) manager->WallTouched();
}

void ClawCollision::Validate(rw::Validator& v) const {
  v.Required(clawMachineManager, "clawMachineManager");
}
