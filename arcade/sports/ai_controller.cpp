/*
 * Steers a paddle by choosing one target per frame from the puck's z and the stuck flag, then
 * stepping the body toward it. The contact callbacks start and stop the two timers that set and
 * clear that flag. OnLateUpdate reads it and also clears it when the puck crosses over.
 */
#include "arcade/sports/ai_controller.h"

#include <algorithm>

#include "platform/core/validation.h"
#include "platform/physics/rigidbody.h"

void AIController::OnCreate() {
  if (!rb) rb = GetComponent<rw::Rigidbody>();
}

void AIController::OnLateUpdate() {
  rw::Rigidbody* body = rb.get();
  const rw::SceneObject* disk = diskObject.get();
  if (!body || !disk || !xMin || !xMax || !zMin || !zMax || !defenseZ || !stuckSpot) return;
  const float x0 = xMin->position().x, x1 = xMax->position().x;
  const float zGoal = zMax->position().z, zCentre = zMin->position().z;
  rw::Vector3 p = body->position();
  // The step starts from the clamped position, so a paddle pushed out of bounds is brought back.
  // std::clamp needs its low bound no greater than its high one, which Validate checks.
  p.x = std::clamp(p.x, x0, x1);
  p.z = std::clamp(p.z, zGoal, zCentre);
  const rw::Vector3 puck = disk->transform().position();
  rw::Random& random = world().random();

  rw::Vector3 target;
  if (puck.z > zCentre) {
    // Guard.
    if (opponentSide) {
      // Stopping the release timer along with the flag keeps it from firing later, into another
      // retreat.
      if (puckIsStuck) {
        puckIsStuck = false;
        StopRoutine(moveBackRoutine);
      }
      opponentSide = false;
      diskOffset = random.Range(-1.0f, 1.0f) * kGuardOffset;
      speed2 = random.Range(0.1f, 0.3f) * 10;
      // Makes the next attack draw its own speed instead of keeping the guard's.
      changeSpeed = true;
    }
    target = {std::clamp(puck.x + diskOffset, x0, x1), body->position().y,
              defenseZ->position().z};
  } else if (puckIsStuck) {
    // Retreat.
    speed2 = random.Range(0.1f, 0.2f) * 10;
    target = stuckSpot->position();
  } else {
    // Attack.
    if (changeSpeed) {
      changeSpeed = false;
      speed2 = random.Range(1.75f, 2.5f);
    }
    // Arms the draw for the next crossing; a retreat does not set it.
    opponentSide = true;
    target = {std::clamp(puck.x, x0, x1), body->position().y, std::clamp(puck.z, zGoal, zCentre)};
  }
  // Measured against the fixed step even though it runs once a frame.
  body->MovePosition(rw::Vector3::MoveTowards(p, target, speed2 * time().fixedDeltaTime));
}

void AIController::OnContactBegin(const rw::Contact&) {
  moveOutRoutine = StartRoutine(LeaveTimer());
}

void AIController::OnContactEnd(const rw::Contact&) {
  StopRoutine(moveOutRoutine);
  // Without a retreat to end, no release timer is needed.
  if (puckIsStuck) moveBackRoutine = StartRoutine(GoBackTimer());
}

rw::Routine AIController::LeaveTimer() {
  co_await rw::Wait(kStuckSeconds);
  puckIsStuck = true;
}

rw::Routine AIController::GoBackTimer() {
  co_await rw::Wait(kStuckSeconds);
  puckIsStuck = false;
}

void AIController::StopCouroutinies() {
  // Both timers stop before the flag is cleared, since a pending LeaveTimer would set it again.
  StopRoutine(moveOutRoutine);
  StopRoutine(moveBackRoutine);
  puckIsStuck = false;
}

void AIController::Validate(rw::Validator& v) const {
  v.Required(diskObject, "diskObject");
  v.Required(xMin, "xMin");
  v.Required(xMax, "xMax");
  v.Required(zMin, "zMin");
  v.Required(zMax, "zMax");
  v.Required(defenseZ, "defenseZ");
  v.Required(stuckSpot, "stuckSpot");
  // Looks the body up directly because `rb` may stay unset until OnCreate.
  v.Check(GetComponent<rw::Rigidbody>() != nullptr, "rb", "the paddle needs a rigid body");
  if (xMin && xMax)
    v.Check(xMin->position().x <= xMax->position().x, "xMin", "lies right of xMax");
  if (zMin && zMax)
    v.Check(zMax->position().z <= zMin->position().z, "zMax",
            "must be the goal end (the smaller z) and zMin the centre line");
}
