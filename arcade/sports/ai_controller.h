#pragma once
// Orvex's air hockey paddle: a reactive opponent without lookahead. Each frame, after the frame
// updates, it moves its kinematic body toward one target by at most `speed2` x the fixed step:
//  - Guard (puck z > zMin.z, the player's half): the goal line `defenseZ`, following the puck's x
//    with a random offset; the first guard frame after an attack (a crossing) ends a retreat and
//    draws the offset (+-0.128) and a speed of 1 to 3;
//  - Retreat (puck in its own half while `puckIsStuck`): `stuckSpot`, at a speed of 1 to 2 drawn
//    every frame;
//  - Attack (otherwise): straight at the puck, at 1.75 to 2.5 drawn on the first attack frame
//    after a guard phase.
// A contact held for 0.5 s (the puck pinned against a rail) sets `puckIsStuck`; once the contact
// has been over for 0.5 s it is cleared. The paddle is meant to touch only the puck and the rails
// (a kinematic body makes no contact with static geometry). While disabled it does not move.

#include "platform/core/world.h"

namespace rw {
class Rigidbody;
}

class AIController : public rw::Behaviour {
 public:
  static constexpr float kStuckSeconds = 0.5f;
  static constexpr float kGuardOffset = 0.128f;

  // The paddle's own body, fetched when it is created.
  rw::Ref<rw::Rigidbody> rb;
  rw::Ref<rw::SceneObject> diskObject;  // the puck
  // The puck was in the opponent's half at the last decision.
  bool opponentSide = true;
  float diskOffset = 0;
  // Bounds: the x of xMin and xMax; z from zMax's (the goal end, the smaller) to zMin's (the
  // centre line, the larger).
  rw::Ref<rw::Transform> xMin;
  rw::Ref<rw::Transform> xMax;
  rw::Ref<rw::Transform> zMin;
  rw::Ref<rw::Transform> zMax;
  rw::Ref<rw::Transform> defenseZ;  // its z is the guarding line
  rw::Ref<rw::Transform> stuckSpot;  // where it backs off to
  rw::RoutineHandle moveOutRoutine;   // the newest stuck timer
  rw::RoutineHandle moveBackRoutine;  // the newest release timer
  float speed2 = 0;  // metres per second
  bool puckIsStuck = false;
  bool changeSpeed = false;

  // Stops both timers and leaves retreat (the table's puck reset).
  void StopCouroutinies();

  void OnContactBegin(const rw::Contact& contact) override;
  void OnContactEnd(const rw::Contact& contact) override;

  void Validate(rw::Validator& v) const override;

 protected:
  void OnCreate() override;
  void OnLateUpdate() override;

 private:
  rw::Routine LeaveTimer();
  rw::Routine GoBackTimer();
};
