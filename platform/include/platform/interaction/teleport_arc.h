#pragma once
// The aim path of a teleport: a fixed-capacity list of world-space points that the controller
// tests segment by segment against the colliders and that the arc visual draws. Filling one
// allocates nothing, so aiming costs no heap per frame.

#include <array>

#include "platform/core/maths.h"

namespace rw {

// Enough points for a few seconds of flight at the default step.
inline constexpr int kTeleportArcCapacity = 64;

struct TeleportArc {
  std::array<Vector3, kTeleportArcCapacity> points{};
  int count = 0;

  void Clear() { count = 0; }
  // Appends a point; false (and nothing stored) once the arc is full.
  bool Add(Vector3 p) {
    if (count >= kTeleportArcCapacity) return false;
    points[static_cast<size_t>(count++)] = p;
    return true;
  }
  bool full() const { return count >= kTeleportArcCapacity; }
  Vector3 last() const { return count > 0 ? points[static_cast<size_t>(count - 1)] : Vector3{}; }
};

// A thrown point: launched from the hand along its pointing direction, pulled down by gravity.
struct ParabolicArcSettings {
  float launchSpeed = 8;      // metres per second along the pointing direction
  float gravity = 9.81f;      // metres per second squared, downwards; 0 gives a straight ray
  float maxDistance = 12;     // horizontal reach from the hand, metres
  float maxDrop = 10;         // how far below the hand the path may fall, metres
  float stepSeconds = 0.05f;  // flight time between two points
};

// Replaces `arc` with the path from `origin` along `direction`: a point every `stepSeconds` of
// flight, ending exactly where the path reaches `maxDistance` horizontally or falls `maxDrop`
// below the origin, whichever comes first, or where the capacity runs out. A zero direction or a
// launch speed of 0 gives the origin alone (no segment, so no destination).
void BuildParabolicArc(Vector3 origin, Vector3 direction, const ParabolicArcSettings& settings,
                       TeleportArc& arc);

}  // namespace rw
