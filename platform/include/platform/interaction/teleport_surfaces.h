#pragma once
// The marks that level data puts on colliders to say where a teleport may land.
//
// A `TeleportArea` on an object makes the solid colliders of that object and of its children
// valid landing surfaces (a floor, a platform). A `TeleportPrevention` on an object makes its
// colliders and its children's, usually trigger volumes, forbidden zones: a destination inside
// or touching one is refused even when it lies on an area. Either mark counts only while it is
// enabled and its object active, so level code can open and close zones at run time.

#include "platform/core/object.h"

namespace rw {

class Collider;

class TeleportArea final : public Component {
 public:
  // The enabled area that marks this collider (on its object or an ancestor), or null.
  static TeleportArea* Of(const Collider& collider);
};

class TeleportPrevention final : public Component {
 public:
  // The enabled prevention mark on this collider (on its object or an ancestor), or null.
  static TeleportPrevention* Of(const Collider& collider);
};

}  // namespace rw
