#pragma once
// Shape sizes in metres once the transform's scale is applied, shared by the simulation shapes
// and the colliders' own geometry queries so that both agree.

#include <algorithm>
#include <cmath>

#include "platform/physics/collider.h"

namespace rw::physics_detail {

inline constexpr float kMinShapeSize = 1e-4f;

inline Vector3 AbsScale(Vector3 s) {
  return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

inline Vector3 BoxHalfExtents(const BoxCollider& box, Vector3 scale) {
  const Vector3 s = AbsScale(Vector3::Scale(box.size(), scale));
  return {std::max(s.x * 0.5f, kMinShapeSize), std::max(s.y * 0.5f, kMinShapeSize),
          std::max(s.z * 0.5f, kMinShapeSize)};
}

inline float SphereRadius(const SphereCollider& sphere, Vector3 scale) {
  const Vector3 s = AbsScale(scale);
  return std::max(std::fabs(sphere.radius()) * std::max({s.x, s.y, s.z}), kMinShapeSize);
}

// Radius and half the length of the straight middle part, along the capsule's direction.
inline void CapsuleDims(const CapsuleCollider& capsule, Vector3 scale, float& radius,
                        float& halfCylinder) {
  const Vector3 s = AbsScale(scale);
  const int axis = capsule.direction();
  const float along = s[axis];
  const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  radius = std::max(std::fabs(capsule.radius()) * across, kMinShapeSize);
  const float height = std::fabs(capsule.height()) * along;
  halfCylinder = std::max(0.0f, height * 0.5f - radius);
}

}  // namespace rw::physics_detail
