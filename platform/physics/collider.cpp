/*
 * Connects colliders to the physics scene and answers geometric questions about them. Enabling
 * adds a collider to the scene, disabling removes it, and destruction lets the scene end its
 * remaining pairs. Setters store the value and, while rec_ is set, tell the scene what changed.
 * Bounds and closest-point queries work from the current transform and the box each shape reports
 * through LocalBox, so they do not wait for a simulation step.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "access.h"
#include "shape_dims.h"

namespace rw {

using physics_detail::FindScene;
using physics_detail::SceneOf;

bool Bounds::Contains(Vector3 p) const {
  const Vector3 lo = min(), hi = max();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

Collider::~Collider() = default;

void Collider::OnEnable() {
  SceneOf(world()).AddCollider(*this);
}

// FindScene, unlike SceneOf, does not create a physics world merely to leave it.
void Collider::OnDisable() {
  if (auto* scene = FindScene(world())) scene->RemoveCollider(*this);
}

void Collider::OnDestroy() {
  if (auto* scene = FindScene(world())) scene->ColliderDestroyed(*this);
}

// FindScene's result is used unchecked here and in the setters below, so rec_ may be non-null only
// while the world has a scene.
void Collider::ShapeChanged() {
  if (rec_) FindScene(world())->ColliderShapeChanged(*this);
}

void Collider::setIsTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  if (rec_) FindScene(world())->ColliderTriggerChanged(*this);
}

void Collider::setMaterial(const PhysicsMaterial& material) {
  material_ = material;
  // The flag tells a material set on purpose from none, even when its values equal the defaults.
  hasMaterial_ = true;
  if (rec_) FindScene(world())->ColliderMaterialChanged(*this);
}

void Collider::clearMaterial() {
  material_ = PhysicsMaterial{};
  hasMaterial_ = false;
  if (rec_) FindScene(world())->ColliderMaterialChanged(*this);
}

// The nearest active body wins, starting with the collider's own object and climbing through its
// parents. A collider without a scene record has none.
Rigidbody* Collider::attachedRigidbody() const {
  if (!rec_) return nullptr;
  // Walked rather than cached so that a body added this frame already counts.
  for (const Transform* t = &transform(); t; t = t->parent())
    for (Component* c : t->sceneObject().components())
      if (auto* rb = dynamic_cast<Rigidbody*>(c); rb && rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

// The result encloses the rotated local box, not the exact shape, so a sphere turned by 45 degrees
// gets bounds wider than its diameter.
Bounds Collider::bounds() const {
  const Transform& t = transform();
  const Vector3 scale = t.lossyScale();
  Vector3 center, half;
  LocalBox(center, half);
  const Quaternion q = t.rotation();
  const Vector3 c = t.position() + q * Vector3::Scale(scale, center);
  // The box's half extents projected on the world axes.
  const Vector3 ax = q * Vector3::right(), ay = q * Vector3::up(), az = q * Vector3::forward();
  // A box with half extents (1, 2, 3) turned 90 degrees about y yields (3, 2, 1).
  Vector3 e;
  for (int i = 0; i < 3; ++i)
    e[i] = std::fabs(ax[i]) * half.x + std::fabs(ay[i]) * half.y + std::fabs(az[i]) * half.z;
  return {c, e};
}

// Works in a frame at the collider's centre with its rotation undone but lengths still in metres,
// then turns the answer back. A point inside a box, sphere or capsule is its own answer.
Vector3 Collider::ClosestPoint(Vector3 worldPoint) const {
  const Transform& t = transform();
  const Vector3 scale = t.lossyScale();
  Vector3 center, half;
  LocalBox(center, half);
  const Quaternion q = t.rotation();
  const Vector3 c = t.position() + q * Vector3::Scale(scale, center);
  const Vector3 local = Quaternion::Inverse(q) * (worldPoint - c);
  switch (shape()) {
    case ColliderShape::Box: {
      const Vector3 clamped{math::Clamp(local.x, -half.x, half.x),
                            math::Clamp(local.y, -half.y, half.y),
                            math::Clamp(local.z, -half.z, half.z)};
      return c + q * clamped;
    }
    case ColliderShape::Sphere: {
      const float r = half.x;
      // Returning here also keeps a point at the very centre, which has no direction, from being
      // normalized.
      if (local.sqrMagnitude() <= r * r) return worldPoint;
      return c + q * (local.normalized() * r);
    }
    case ColliderShape::Capsule: {
      const auto& capsule = static_cast<const CapsuleCollider&>(*this);
      float r, halfCylinder;
      physics_detail::CapsuleDims(capsule, scale, r, halfCylinder);
      Vector3 onAxis;
      const int axis = capsule.direction();
      // Finds the nearest point on the axis segment, then steps out by the radius. With radius
      // 0.5, half cylinder 1 along y and local (2, 3, 0), the axis point is (0, 1, 0) and the
      // answer about (0.35, 1.35, 0).
      onAxis[axis] = math::Clamp(local[axis], -halfCylinder, halfCylinder);
      const Vector3 d = local - onAxis;
      if (d.sqrMagnitude() <= r * r) return worldPoint;
      return c + q * (onAxis + d.normalized() * r);
    }
    case ColliderShape::Mesh:
      break;
  }
  // A mesh is answered by its world-aligned bounds, so the point may lie off the actual surface.
  const Bounds b = bounds();
  const Vector3 lo = b.min(), hi = b.max();
  return {math::Clamp(worldPoint.x, lo.x, hi.x), math::Clamp(worldPoint.y, lo.y, hi.y),
          math::Clamp(worldPoint.z, lo.z, hi.z)};
}

// ---- shapes ---------------------------------------------------------------------------------
// LocalBox answers in metres: the transform's scale applied, rotation not.

void BoxCollider::setCenter(Vector3 c) {
  if (c.ExactlyEquals(center_)) return;  // scene code may write the same value every step
  center_ = c;
  ShapeChanged();
}
void BoxCollider::setSize(Vector3 s) {
  if (s.ExactlyEquals(size_)) return;
  size_ = s;
  ShapeChanged();
}
void BoxCollider::LocalBox(Vector3& center, Vector3& halfExtents) const {
  // The centre stays unscaled, since bounds and ClosestPoint multiply it by the scale; only the
  // half extents have it applied already.
  center = center_;
  halfExtents = physics_detail::BoxHalfExtents(*this, transform().lossyScale());
}

void SphereCollider::setCenter(Vector3 c) {
  if (c.ExactlyEquals(center_)) return;
  center_ = c;
  ShapeChanged();
}
void SphereCollider::setRadius(float r) {
  if (r == radius_) return;
  radius_ = r;
  ShapeChanged();
}
void SphereCollider::LocalBox(Vector3& center, Vector3& halfExtents) const {
  center = center_;
  const float r = physics_detail::SphereRadius(*this, transform().lossyScale());
  halfExtents = {r, r, r};
}

void CapsuleCollider::setCenter(Vector3 c) {
  if (c.ExactlyEquals(center_)) return;
  center_ = c;
  ShapeChanged();
}
void CapsuleCollider::setRadius(float r) {
  if (r == radius_) return;
  radius_ = r;
  ShapeChanged();
}
void CapsuleCollider::setHeight(float h) {
  if (h == height_) return;
  height_ = h;
  ShapeChanged();
}
void CapsuleCollider::setDirection(int axis) {
  // Clamping comes before the comparison, so asking for axis 7 when the axis is already 2 changes
  // nothing.
  axis = std::clamp(axis, 0, 2);
  if (axis == direction_) return;
  direction_ = axis;
  ShapeChanged();
}
void CapsuleCollider::LocalBox(Vector3& center, Vector3& halfExtents) const {
  center = center_;
  float r, halfCylinder;
  physics_detail::CapsuleDims(*this, transform().lossyScale(), r, halfCylinder);
  halfExtents = {r, r, r};
  // The caps add the radius at each end of the cylinder.
  halfExtents[direction_] = r + halfCylinder;
}

void MeshCollider::setSharedMesh(std::shared_ptr<const CollisionMesh> mesh) {
  // Meshes are compared by pointer, so another mesh with equal vertices still counts as a change.
  if (mesh == mesh_) return;
  mesh_ = std::move(mesh);
  ShapeChanged();
}
void MeshCollider::setConvex(bool convex) {
  if (convex == convex_) return;
  convex_ = convex;
  ShapeChanged();
}
void MeshCollider::LocalBox(Vector3& center, Vector3& halfExtents) const {
  center = Vector3::zero();
  halfExtents = Vector3::zero();
  // Without vertices the box has no size and sits at the transform's position.
  if (!mesh_ || mesh_->vertices.empty()) return;
  const Vector3 scale = transform().lossyScale();
  // Vertices are scaled before the minimum and maximum are taken, because a negative scale swaps
  // them.
  Vector3 lo = Vector3::Scale(mesh_->vertices[0], scale), hi = lo;
  for (const Vector3& v : mesh_->vertices) {
    const Vector3 s = Vector3::Scale(v, scale);
    lo = Vector3::Min(lo, s);
    hi = Vector3::Max(hi, s);
  }
  // The mesh's box centre is expressed back in unscaled local units, as the centres above are.
  const Vector3 mid = (lo + hi) * 0.5f;
  // Vertices from x = 0 to 2 at scale 3 give mid 3, centre 1 and half extent 3; callers multiply
  // the centre back to 3. An axis of scale 0 is flat at 0, so nothing is lost there.
  center = {scale.x != 0 ? mid.x / scale.x : 0, scale.y != 0 ? mid.y / scale.y : 0,
            scale.z != 0 ? mid.z / scale.z : 0};
  halfExtents = (hi - lo) * 0.5f;
}

}  // namespace rw
