#pragma once
// What a contact hook receives: the other side of the contact and where the two touch.

#include <array>

#include "platform/core/maths.h"

namespace rw {

class Collider;
class Rigidbody;
class SceneObject;

struct ContactPoint {
  Vector3 point;         // midway between the two surfaces
  Vector3 normal;        // unit, pointing from the other collider towards this one
  float separation = 0;  // negative while the two overlap
};

// The most points one contact reports; the solver keeps at most this many per pair.
inline constexpr int kMaxContactPoints = 4;

struct Contact {
  Collider* collider = nullptr;      // the other collider
  Rigidbody* rigidbody = nullptr;    // the other collider's body; null when it is static
  Collider* thisCollider = nullptr;  // the collider of the behaviour's side
  // The other side's velocity minus this side's, both taken before the step that reported the
  // contact: a ball that hits the floor at 3 m/s reports a length of 3 on either side.
  Vector3 relativeVelocity;
  // Sum of the normal impulses the solver applied at the points in the last step, pointing
  // from the other collider towards this one.
  Vector3 impulse;
  int pointCount = 0;  // 0 when the contact has ended
  std::array<ContactPoint, kMaxContactPoints> points{};

  SceneObject& otherObject() const;
};

}  // namespace rw
