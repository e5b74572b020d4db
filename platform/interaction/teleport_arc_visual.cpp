/*
 * Draws the teleport arc as a flat ribbon with two vertices per arc point. Creation finds the
 * references and lays out a mesh of fixed size; each late update while aiming rewrites only the
 * vertex positions and the colour, which shows whether the destination is valid.
 */
#include "platform/interaction/teleport.h"
#include "platform/interaction/teleport_visuals.h"
#include "platform/media/visuals.h"

namespace rw {

namespace {

constexpr size_t kVertexCount = 2 * kTeleportArcCapacity;
constexpr size_t kSegmentCount = kTeleportArcCapacity - 1;
// Both windings, so the ribbon shows from above and below whatever the backend culls.
constexpr size_t kIndexCount = 12 * kSegmentCount;

void SizeMesh(Mesh& mesh) {
  // A mesh of the right size keeps its indices; a custom mesh swapped in later is laid out again
  // by the late update.
  if (mesh.vertices.size() == kVertexCount && mesh.indices.size() == kIndexCount) return;
  mesh.name = "TeleportArc";
  mesh.vertices.assign(kVertexCount, Vector3{});
  mesh.normals.clear();
  mesh.uv.clear();
  mesh.indices.resize(kIndexCount);
  for (size_t s = 0; s < kSegmentCount; ++s) {
    // Points s and s + 1 span one quad: for s = 1 the corners are vertices 2 to 5, with 2 and 3
    // the two edges of point 1.
    const uint32_t a = static_cast<uint32_t>(2 * s), b = a + 1, c = a + 2, d = a + 3;
    const uint32_t quad[12] = {a, b, c, b, d, c, a, c, b, b, c, d};
    for (size_t k = 0; k < 12; ++k)
      mesh.indices[12 * s + k] = quad[k];
  }
  ++mesh.version;
}

}  // namespace

void TeleportArcVisual::Resolve() {
  if (!teleport) teleport = GetComponentInParent<TeleportController>();
  if (!renderer) renderer = GetComponent<Renderer>();
}

void TeleportArcVisual::OnCreate() {
  Resolve();
  Renderer* r = renderer.get();
  if (!r) return;
  r->mesh = MeshKind::Custom;
  if (!r->customMesh) r->customMesh = std::make_shared<Mesh>();
  SizeMesh(*r->customMesh);
}

void TeleportArcVisual::OnDisable() {
  if (Renderer* r = renderer.get()) r->setEnabled(false);
}

void TeleportArcVisual::OnLateUpdate() {
  TeleportController* t = teleport.get();
  Renderer* r = renderer.get();
  if (!r) return;
  // Shown after the frame's aim, so the arc drawn is the one the controller tested.
  const bool aiming = t && t->isActiveAndEnabled() && t->currentState() == TeleportState::Aim;
  if (r->enabled() != aiming) r->setEnabled(aiming);
  if (!aiming || !r->customMesh) return;
  Mesh& mesh = *r->customMesh;
  SizeMesh(mesh);

  const TeleportArc& arc = t->arc();
  const int count = arc.count;
  const Transform& self = transform();
  const float half = widthMetres * 0.5f;
  for (int i = 0; i < kTeleportArcCapacity; ++i) {
    // Points past the end fold onto the last one: their triangles have no area.
    const int at = count > 0 ? (i < count ? i : count - 1) : 0;
    const Vector3 p = count > 0 ? arc.points[static_cast<size_t>(at)] : self.position();
    Vector3 along;
    if (count > 1) {
      // Direction comes from the neighbours on both sides, clamped at the ends: of 5 points, point
      // 2 uses 3 minus 1 and point 0 uses 1 minus 0.
      const int prev = at > 0 ? at - 1 : 0;
      const int next = at + 1 < count ? at + 1 : count - 1;
      along = arc.points[static_cast<size_t>(next)] - arc.points[static_cast<size_t>(prev)];
    }
    Vector3 side = Vector3::Cross(Vector3::up(), along).normalized();
    // A vertical stretch, or an arc of fewer than two points, has no sideways direction of its
    // own.
    if (side.sqrMagnitude() == 0) side = Vector3::right();
    const size_t v = 2 * static_cast<size_t>(i);
    // Arc points are in world space, so they are brought into this object's space.
    mesh.vertices[v] = self.InverseTransformPoint(p - side * half);
    mesh.vertices[v + 1] = self.InverseTransformPoint(p + side * half);
  }
  ++mesh.version;

  if (r->material) r->material->color = t->destination().valid ? validColor : invalidColor;
}

}  // namespace rw
