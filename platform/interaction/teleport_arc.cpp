#include "platform/interaction/teleport_arc.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rw {

namespace {

constexpr float kNever = std::numeric_limits<float>::infinity();

Vector3 PointAt(Vector3 origin, Vector3 velocity, float gravity, float t) {
  return origin + velocity * t + Vector3{0, -0.5f * gravity * t * t, 0};
}

// Flight time until the path is `drop` metres below where it started, or kNever.
float TimeToDrop(float upSpeed, float gravity, float drop) {
  if (gravity > 0) return (upSpeed + std::sqrt(upSpeed * upSpeed + 2 * gravity * drop)) / gravity;
  return upSpeed < 0 ? drop / -upSpeed : kNever;
}

}  // namespace

void BuildParabolicArc(Vector3 origin, Vector3 direction, const ParabolicArcSettings& settings,
                       TeleportArc& arc) {
  arc.Clear();
  arc.Add(origin);
  const Vector3 dir = direction.normalized();
  const float gravity = std::max(settings.gravity, 0.0f);
  if (dir.sqrMagnitude() == 0 || !(settings.launchSpeed > 0) || !(settings.stepSeconds > 0)) return;
  const Vector3 velocity = dir * settings.launchSpeed;

  const float sideSpeed = std::sqrt(velocity.x * velocity.x + velocity.z * velocity.z);
  const float toReach = sideSpeed > 0 ? std::max(settings.maxDistance, 0.0f) / sideSpeed : kNever;
  const float toDrop = TimeToDrop(velocity.y, gravity, std::max(settings.maxDrop, 0.0f));
  const float toCapacity = settings.stepSeconds * static_cast<float>(kTeleportArcCapacity - 1);
  const float end = std::min({toReach, toDrop, toCapacity});
  if (!(end > 0)) return;

  // Whole steps first, then the exact end, so the last point sits on the limit that stopped it.
  for (int k = 1;; ++k) {
    const float t = settings.stepSeconds * static_cast<float>(k);
    if (t >= end - 1e-6f || arc.count >= kTeleportArcCapacity - 1) break;
    arc.Add(PointAt(origin, velocity, gravity, t));
  }
  arc.Add(PointAt(origin, velocity, gravity, end));
}

}  // namespace rw
