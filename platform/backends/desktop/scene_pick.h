#pragma once
// What the cursor points at, for the poke helper: the nearest visible renderer whose mesh's
// bounding box a ray enters. Boxes are the meshes' local bounds under their transforms, so a
// turned or scaled button is hit where it is drawn.

#include <span>

#include "platform/core/object.h"

namespace rw {
class MediaSystem;
class Renderer;
}  // namespace rw

namespace rw::desktop {

class MeshLibrary;

struct PickHit {
  Vector3 point;
  float distance = 0;
  Renderer* renderer = nullptr;
};

// `direction` is a unit vector. Renderers on or below any of `exclude` (the hands) are skipped.
bool PickRenderer(MediaSystem& media, MeshLibrary& meshes, Vector3 origin, Vector3 direction,
                  float maxDistance, std::span<const Transform* const> exclude, PickHit& hit);

// Where a ray enters the box [lo, hi]; false when it misses or the box lies behind.
bool RayBox(Vector3 origin, Vector3 direction, Vector3 lo, Vector3 hi, float& t);

}  // namespace rw::desktop
