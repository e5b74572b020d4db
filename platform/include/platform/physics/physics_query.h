#pragma once
// Results and options of the physics queries (rays, sweeps, overlaps).

#include <cstdint>
#include <limits>

#include "platform/core/maths.h"

namespace rw {

class Collider;
class Rigidbody;

// A bit per collision layer (1u << SceneObject::layer()).
using LayerMask = uint32_t;
inline constexpr LayerMask kAllLayers = 0xffffffffu;
inline constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

// Whether a query sees trigger colliders. Queries ignore them unless asked.
enum class QueryTriggerInteraction : uint8_t { Ignore, Collide };

struct RaycastHit {
  Vector3 point;       // where the ray or swept shape first touches, in world space
  Vector3 normal;      // surface normal of the hit collider at that point
  float distance = 0;  // along the query direction, from its origin
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the hit collider's body, or null for a static collider
};

}  // namespace rw
