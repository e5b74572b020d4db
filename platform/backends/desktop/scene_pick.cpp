/*
 * Finds the nearest visible renderer along a ray by testing mesh bounding boxes rather than
 * triangles. PickRenderer moves the ray into a candidate's local space and hands it to RayBox,
 * which gives back a ray parameter. Those parameters are compared across renderers, so they must
 * all measure the same world distance.
 */
#include "scene_pick.h"

#include <cmath>
#include <limits>

#include "mesh_library.h"
#include "platform/media/media_system.h"
#include "platform/media/visuals.h"

namespace rw::desktop {

namespace {
// Flat shapes (plane, quad) get this much thickness, so a ray along their face still hits.
constexpr float kMinThickness = 0.002f;
}  // namespace

bool RayBox(Vector3 origin, Vector3 direction, Vector3 lo, Vector3 hi, float& t) {
  float enter = -std::numeric_limits<float>::infinity();
  float exit = std::numeric_limits<float>::infinity();
  for (int axis = 0; axis < 3; ++axis) {
    const float o = origin[axis], d = direction[axis];
    // Parallel to this pair of faces: dividing would blow up, so the ray passes only if its origin
    // already lies between them.
    if (std::fabs(d) < 1e-12f) {
      if (o < lo[axis] || o > hi[axis]) return false;
      continue;
    }
    float t0 = (lo[axis] - o) / d, t1 = (hi[axis] - o) / d;
    if (t0 > t1) std::swap(t0, t1);
    enter = std::fmax(enter, t0);
    exit = std::fmin(exit, t1);
    if (enter > exit) return false;
  }
  if (exit < 0) return false;
  t = enter >= 0 ? enter : 0;  // a ray starting inside hits at once
  return true;
}

bool PickRenderer(MediaSystem& media, MeshLibrary& meshes, Vector3 origin, Vector3 direction,
                  float maxDistance, std::span<const Transform* const> exclude, PickHit& hit) {
  bool found = false;
  // Doubles as the best distance so far, so a hit must be strictly nearer than maxDistance; on a
  // miss, point and renderer keep the caller's values.
  hit.distance = maxDistance;
  media.renderers().ForEach([&](Renderer& r) {
    if (!r.visible()) return;
    const Transform& t = r.transform();
    for (const Transform* e : exclude)
      if (e && (&t == e || t.IsChildOf(e))) return;
    const GpuMesh* mesh = meshes.For(r);
    if (!mesh) return;
    Vector3 lo = mesh->boundsMin, hi = mesh->boundsMax;
    for (int axis = 0; axis < 3; ++axis)
      if (hi[axis] - lo[axis] < kMinThickness) {
        lo[axis] -= kMinThickness * 0.5f;
        hi[axis] += kMinThickness * 0.5f;
      }
    // The ray in the renderer's space, unnormalised, so its parameter stays in world metres.
    const Vector3 o = t.InverseTransformPoint(origin);
    const Vector3 d = t.InverseTransformVector(direction);
    float along = 0;
    if (!RayBox(o, d, lo, hi, along) || along >= hit.distance) return;
    hit.distance = along;
    hit.point = origin + direction * along;
    hit.renderer = &r;
    found = true;
  });
  return found;
}

}  // namespace rw::desktop
