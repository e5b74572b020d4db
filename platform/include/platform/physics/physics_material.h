#pragma once
// Surface properties of a collider: how it bounces and how it grips.

#include <cstdint>

namespace rw {

// How the two colliders' values meet at a contact. When the two sides ask for different modes,
// the later one in this list wins: Maximum over Multiply over Minimum over Average.
enum class PhysicsMaterialCombine : uint8_t { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

struct PhysicsMaterial {
  // Coefficient of restitution: 0 keeps nothing of the approach speed, 1 keeps all of it.
  // Contacts slower than the world's bounce threshold never bounce.
  float bounciness = 0;
  // Friction coefficients. The solver has one coefficient per contact: it uses the combined
  // dynamic friction; the static value is kept for the scene data and not simulated apart.
  float staticFriction = 0.6f;
  float dynamicFriction = 0.6f;
  PhysicsMaterialCombine frictionCombine = PhysicsMaterialCombine::Average;
  PhysicsMaterialCombine bounceCombine = PhysicsMaterialCombine::Average;

  bool operator==(const PhysicsMaterial&) const = default;
};

}  // namespace rw
