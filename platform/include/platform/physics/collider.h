#pragma once
// Colliders: the shapes that bodies collide with and that trigger volumes detect.
//
// A collider belongs to the nearest Rigidbody among its object and the object's ancestors
// (attachedRigidbody) and moves with it. A collider without a body is static: it stays where its
// transform puts it, and follows the transform when game code moves it. Sizes are in the
// object's local space: the transform's lossy scale applies on top.
//
// Every parameter may change at run time; the physics world picks the change up before its next
// step or query. Disabling a collider (or deactivating or destroying its object) takes it out of
// the simulation, and the trigger pairs and contacts it was part of end (see physics_world.h).

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/object.h"
#include "platform/physics/physics_material.h"

namespace rw {

class Rigidbody;
namespace physics_detail {
struct ColliderRec;
class Scene;
}  // namespace physics_detail

// An axis-aligned box in world space.
struct Bounds {
  Vector3 center;
  Vector3 extents;  // half the size on each axis

  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  Vector3 size() const { return extents * 2.0f; }
  bool Contains(Vector3 p) const;
};

enum class ColliderShape : uint8_t { Box, Sphere, Capsule, Mesh };

class Collider : public Component {
 public:
  ~Collider() override;

  // A trigger detects overlaps (OnTriggerEnter/Stay/Exit) instead of colliding.
  bool isTrigger() const { return isTrigger_; }
  void setIsTrigger(bool trigger);

  // The body this collider moves with: the nearest enabled Rigidbody on its object or an
  // ancestor. Null for a static collider, and while the collider is not in the simulation.
  Rigidbody* attachedRigidbody() const;

  // The surface material; a collider without one uses the default PhysicsMaterial.
  const PhysicsMaterial& material() const { return material_; }
  bool hasMaterial() const { return hasMaterial_; }
  void setMaterial(const PhysicsMaterial& material);
  void clearMaterial();

  // World-space bounding box of the shape as it is placed now.
  Bounds bounds() const;
  // The point of the shape closest to `worldPoint` (the point itself when it is inside). Exact
  // for boxes, spheres and capsules; a mesh answers with its bounds.
  Vector3 ClosestPoint(Vector3 worldPoint) const;

  virtual ColliderShape shape() const = 0;
  // Stable identity within a world, given in the order colliders first joined the simulation;
  // physics events are ordered by it. 0 until then.
  uint32_t physicsId() const { return physicsId_; }

 protected:
  Collider() = default;
  // Subclasses call this when a shape parameter changed.
  void ShapeChanged();
  // The shape's box in its object's frame: the centre in local units (before scale), the half
  // extents in metres (scale applied, rotation not).
  virtual void LocalBox(Vector3& center, Vector3& halfExtents) const = 0;

 private:
  friend class physics_detail::Scene;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  physics_detail::ColliderRec* rec_ = nullptr;
  uint32_t physicsId_ = 0;
  int pairCount_ = 0;  // trigger pairs and contacts this collider is in, as of the last step
  PhysicsMaterial material_;
  bool hasMaterial_ = false;
  bool isTrigger_ = false;
};

class BoxCollider final : public Collider {
 public:
  Vector3 center() const { return center_; }
  void setCenter(Vector3 c);
  Vector3 size() const { return size_; }
  void setSize(Vector3 s);
  ColliderShape shape() const override { return ColliderShape::Box; }

 protected:
  void LocalBox(Vector3& center, Vector3& halfExtents) const override;

 private:
  Vector3 center_;
  Vector3 size_ = Vector3::one();
};

class SphereCollider final : public Collider {
 public:
  Vector3 center() const { return center_; }
  void setCenter(Vector3 c);
  float radius() const { return radius_; }
  void setRadius(float r);
  ColliderShape shape() const override { return ColliderShape::Sphere; }

 protected:
  void LocalBox(Vector3& center, Vector3& halfExtents) const override;

 private:
  Vector3 center_;
  float radius_ = 0.5f;
};

class CapsuleCollider final : public Collider {
 public:
  Vector3 center() const { return center_; }
  void setCenter(Vector3 c);
  float radius() const { return radius_; }
  void setRadius(float r);
  // Full height along `direction`, the end caps included; never less than the diameter.
  float height() const { return height_; }
  void setHeight(float h);
  // The local axis the capsule lies along: 0 = X, 1 = Y, 2 = Z.
  int direction() const { return direction_; }
  void setDirection(int axis);
  ColliderShape shape() const override { return ColliderShape::Capsule; }

 protected:
  void LocalBox(Vector3& center, Vector3& halfExtents) const override;

 private:
  Vector3 center_;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

// Triangles in the collider's local space: three indices per triangle.
struct CollisionMesh {
  std::vector<Vector3> vertices;
  std::vector<uint32_t> indices;
};

// A triangle mesh for static geometry, or its convex hull (`convex`) for moving bodies. A
// non-convex mesh attached to a rigid body collides as its convex hull. A triangle mesh is a
// surface with no inside: as a trigger it sees what crosses its triangles, not what is within;
// make trigger volumes convex.
class MeshCollider final : public Collider {
 public:
  const std::shared_ptr<const CollisionMesh>& sharedMesh() const { return mesh_; }
  void setSharedMesh(std::shared_ptr<const CollisionMesh> mesh);
  bool convex() const { return convex_; }
  void setConvex(bool convex);
  ColliderShape shape() const override { return ColliderShape::Mesh; }

 protected:
  void LocalBox(Vector3& center, Vector3& halfExtents) const override;

 private:
  std::shared_ptr<const CollisionMesh> mesh_;
  bool convex_ = false;
};

}  // namespace rw
