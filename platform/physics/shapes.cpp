// Bullet shapes for colliders.
#include <algorithm>

#include "platform/core/log.h"
#include "scene.h"
#include "shape_dims.h"

namespace rw::physics_detail {

namespace {

// Bullet keeps a collision margin inside boxes; a margin larger than a small box would turn it
// inside out, so small boxes get a proportionally small one.
constexpr float kBoxMargin = 0.04f;
// Convex hulls carry their margin outside the points: keep it thin so the hull stays true.
constexpr float kHullMargin = 0.005f;
// Capsules keep a sliver of straight middle so that they can be resized by scaling it.
constexpr float kMinHalfCylinder = 1e-4f;

}  // namespace

void Scene::BuildShape(ColliderRec& rec) {
  const Collider& c = *rec.comp;
  const Vector3 scale = c.transform().lossyScale();
  std::unique_ptr<btCollisionShape> shape;
  rec.meshArray.reset();
  switch (c.shape()) {
    case ColliderShape::Box: {
      const Vector3 half = BoxHalfExtents(static_cast<const BoxCollider&>(c), scale);
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      box->setMargin(std::min(kBoxMargin, 0.25f * std::min({half.x, half.y, half.z})));
      // Polyhedral features give separating-axis contacts against triangles and hulls, which a
      // moving solid box needs to rest steadily on a mesh. They cost most of a box's making, and
      // nothing else reads them: triggers only ask for overlaps, and a static box meets moving
      // boxes, spheres and capsules through dedicated box routines.
      if (rec.body && !c.isTrigger()) box->initializePolyhedralFeatures();
      rec.baseDims = ToBt(half);
      shape = std::move(box);
      break;
    }
    case ColliderShape::Sphere:
      shape = std::make_unique<btSphereShape>(
          SphereRadius(static_cast<const SphereCollider&>(c), scale));
      break;
    case ColliderShape::Capsule: {
      const auto& capsule = static_cast<const CapsuleCollider&>(c);
      float radius, halfCylinder;
      CapsuleDims(capsule, scale, radius, halfCylinder);
      halfCylinder = std::max(halfCylinder, kMinHalfCylinder);
      rec.baseDims = btVector3(radius, halfCylinder, 0);
      const float cylinder = halfCylinder * 2;
      if (capsule.direction() == 0)
        shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
      else if (capsule.direction() == 2)
        shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
      else
        shape = std::make_unique<btCapsuleShape>(radius, cylinder);
      break;
    }
    case ColliderShape::Mesh: {
      const auto& meshCollider = static_cast<const MeshCollider&>(c);
      const CollisionMesh* mesh = meshCollider.sharedMesh().get();
      const bool hull = meshCollider.convex() || rec.body;
      if (!mesh || mesh->vertices.empty() || (!hull && mesh->indices.size() < 3)) {
        shape = std::make_unique<btEmptyShape>();
        break;
      }
      if (hull) {
        if (!meshCollider.convex() && rec.body)
          LogWarning("A mesh collider on a moving body collides as its convex hull: ",
                     c.sceneObject().path());
        auto convex = std::make_unique<btConvexHullShape>();
        for (const Vector3& v : mesh->vertices)
          convex->addPoint(ToBt(Vector3::Scale(v, scale)), false);
        convex->recalcLocalAabb();
        convex->setMargin(kHullMargin);
        convex->initializePolyhedralFeatures();
        shape = std::move(convex);
        rec.hullMesh = meshCollider.sharedMesh();
        rec.hullScale = scale;
        break;
      }
      rec.meshVertices.clear();
      rec.meshVertices.reserve(mesh->vertices.size() * 3);
      for (const Vector3& v : mesh->vertices) {
        const Vector3 s = Vector3::Scale(v, scale);
        rec.meshVertices.insert(rec.meshVertices.end(), {s.x, s.y, s.z});
      }
      const size_t triangles = mesh->indices.size() / 3;
      rec.meshIndices.clear();
      rec.meshIndices.reserve(triangles * 3);
      const uint32_t vertexCount = static_cast<uint32_t>(mesh->vertices.size());
      for (size_t i = 0; i < triangles * 3; ++i) {
        const uint32_t index = mesh->indices[i];
        // An index out of range is a content error: point it at vertex 0 instead of reading
        // past the mesh.
        rec.meshIndices.push_back(index < vertexCount ? static_cast<int>(index) : 0);
      }
      rec.meshArray = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(triangles), rec.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
          static_cast<int>(vertexCount), rec.meshVertices.data(),
          3 * static_cast<int>(sizeof(float)));
      shape = std::make_unique<btBvhTriangleMeshShape>(rec.meshArray.get(), true);
      break;
    }
  }
  shape->setUserPointer(&rec);
  // The old shape may still be referenced by the collider's object or its body's compound: those
  // are given the new one before anything else reads them, so it can go now only if nothing
  // holds it. Keep it alive until the end of this sync otherwise.
  if (rec.shape) retiredShapes_.push_back(std::move(rec.shape));
  rec.shape = std::move(shape);
  rec.scale = scale;
  rec.shapeDirty = false;
  rec.shapeForBody = rec.body != nullptr;
}

bool Scene::ResizeInPlace(ColliderRec& rec) {
  if (!rec.shape) return false;
  const Collider& c = *rec.comp;
  const Vector3 scale = c.transform().lossyScale();
  if (c.shape() == ColliderShape::Sphere && rec.shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
    static_cast<btSphereShape&>(*rec.shape)
        .setUnscaledRadius(SphereRadius(static_cast<const SphereCollider&>(c), scale));
  } else if (c.shape() == ColliderShape::Capsule &&
             rec.shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
    const auto& capsule = static_cast<const CapsuleCollider&>(c);
    auto& shape = static_cast<btCapsuleShape&>(*rec.shape);
    const int axis = capsule.direction();
    if (shape.getUpAxis() != axis) return false;
    float radius, halfCylinder;
    CapsuleDims(capsule, scale, radius, halfCylinder);
    halfCylinder = std::max(halfCylinder, kMinHalfCylinder);
    // Scaling is taken against the dimensions the shape was built with.
    const float across = radius / rec.baseDims.x();
    btVector3 scaling(across, across, across);
    scaling[axis] = halfCylinder / rec.baseDims.y();
    shape.setLocalScaling(scaling);
  } else if (c.shape() == ColliderShape::Box && rec.shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
    auto& box = static_cast<btBoxShape&>(*rec.shape);
    // Boxes with polyhedral features keep them in the dimensions they were built with: those
    // are rebuilt. So are boxes grown or shrunk past what their margin was chosen for.
    if (box.getConvexPolyhedron()) return false;
    const Vector3 half = BoxHalfExtents(static_cast<const BoxCollider&>(c), scale);
    const float smallest = std::min({half.x, half.y, half.z});
    if (!(smallest > 4 * box.getMargin()) || rec.baseDims.x() <= 0 || rec.baseDims.y() <= 0 ||
        rec.baseDims.z() <= 0)
      return false;
    box.setLocalScaling(btVector3(half.x / rec.baseDims.x(), half.y / rec.baseDims.y(),
                                  half.z / rec.baseDims.z()));
  } else {
    return false;
  }
  rec.scale = scale;
  rec.shapeDirty = false;
  return true;
}

bool Scene::ReuseShape(ColliderRec& rec) {
  if (!rec.shape) return false;
  const Collider& c = *rec.comp;
  if (rec.shape->getShapeType() == CONVEX_HULL_SHAPE_PROXYTYPE) {
    // A hull serves again only as the same mesh's hull at the same scale, on a body.
    if (c.shape() != ColliderShape::Mesh || !rec.body) return false;
    const auto& meshCollider = static_cast<const MeshCollider&>(c);
    const std::shared_ptr<const CollisionMesh> source = rec.hullMesh.lock();
    const Vector3 scale = c.transform().lossyScale();
    if (!source || source != meshCollider.sharedMesh() || !(scale == rec.hullScale)) return false;
    rec.shape->setUserPointer(&rec);
    rec.scale = scale;
    rec.shapeDirty = false;
    rec.shapeForBody = true;
    return true;
  }
  if (c.shape() == ColliderShape::Box && rec.shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
    // A moving solid box needs the polyhedral features that a static or trigger box goes
    // without; a box that has them serves again only at the size it was built for.
    auto& box = static_cast<btBoxShape&>(*rec.shape);
    const bool wantFeatures = rec.body && !c.isTrigger();
    if ((box.getConvexPolyhedron() != nullptr) != wantFeatures) return false;
    if (wantFeatures) {
      const Vector3 scale = c.transform().lossyScale();
      const btVector3 half = ToBt(BoxHalfExtents(static_cast<const BoxCollider&>(c), scale));
      if (half != rec.baseDims || box.getLocalScaling() != btVector3(1, 1, 1)) return false;
      rec.scale = scale;
      rec.shapeDirty = false;
      return true;
    }
  }
  return ResizeInPlace(rec);
}

float ShapeVolume(const btCollisionShape& shape) {
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      return 8 * h.x() * h.y() * h.z();
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      const float r = static_cast<const btSphereShape&>(shape).getRadius();
      return 4.0f / 3.0f * SIMD_PI * r * r * r;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& capsule = static_cast<const btCapsuleShape&>(shape);
      const float r = capsule.getRadius();
      return SIMD_PI * r * r * (2 * capsule.getHalfHeight()) + 4.0f / 3.0f * SIMD_PI * r * r * r;
    }
    case EMPTY_SHAPE_PROXYTYPE:
      return 0;
    default: {
      btVector3 lo, hi;
      shape.getAabb(btTransform::getIdentity(), lo, hi);
      const btVector3 d = hi - lo;
      return d.x() * d.y() * d.z();
    }
  }
}

}  // namespace rw::physics_detail
