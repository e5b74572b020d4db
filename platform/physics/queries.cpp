// Rays, sweeps and overlaps.
#include <algorithm>
#include <cmath>

#include "scene.h"

namespace rw::physics_detail {

namespace {

// Bullet works in single precision: "infinite" queries stop this far out.
constexpr float kQueryReach = 10000.0f;

// Decides which objects a query may touch, before any exact shape test. The ray, sweep and overlap
// callbacks share it through needsCollision.
struct QueryFilter {
  LayerMask layers = kAllLayers;
  bool triggers = false;
  const BodyRec* ignore = nullptr;

  bool Accepts(const btBroadphaseProxy* proxy) const {
    // The object's filter group is matched against the mask bit by bit; one shared bit is enough.
    if ((static_cast<uint32_t>(proxy->m_collisionFilterGroup) & layers) == 0) return false;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // The user index must be checked before the user pointer is cast, since it tells which record
    // type is behind it.
    switch (object->getUserIndex()) {
      case kColliderObject: {
        const auto* rec = static_cast<const ColliderRec*>(object->getUserPointer());
        if (rec->dead || (rec->trigger && !triggers)) return false;
        // A trigger attached to the ignored body has its own collision object, so it is skipped
        // here rather than in the body case.
        return !ignore || rec->body != ignore;
      }
      case kBodyObject:
        // With no body to ignore, ignore is null and the comparison lets the body through. No
        // trigger check is needed: a body's solid colliders are in its shape, its triggers are
        // separate objects.
        return static_cast<const BodyRec*>(object->getUserPointer()) != ignore;
      default:
        return false;
    }
  }
};

struct RayCallback : btCollisionWorld::RayResultCallback {
  QueryFilter filter;
  int child = -1;
  btVector3 normal{0, 1, 0};

  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    // Lowering the closest fraction makes Bullet discard farther candidates, so the last result
    // stored is the nearest.
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    // For a compound, Bullet reports the child index in m_triangleIndex. The index later lets
    // ColliderAt pick the collider; -1 means no shape info came with the hit.
    child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    // A normal in the object's frame is turned into world space by rotation alone, as it is a
    // direction.
    normal = normalInWorld
                 ? r.m_hitNormalLocal
                 : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
};

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
  QueryFilter filter;
  const btCollisionObject* object = nullptr;
  int child = -1;
  btVector3 point{0, 0, 0};
  btVector3 normal{0, 1, 0};

  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    m_closestHitFraction = r.m_hitFraction;
    object = r.m_hitCollisionObject;
    child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    point = r.m_hitPointLocal;
    normal = normalInWorld ? r.m_hitNormalLocal
                           : object->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
};

// A zero normal is passed on as it is, since normalizing it would divide by zero. A collider
// without a body leaves hit.rigidbody null.
void FillHit(RaycastHit& hit, ColliderRec* rec, Vector3 point, btVector3 normal, float distance) {
  hit.point = point;
  hit.normal = FromBt(normal.length2() > 0 ? normal.normalized() : normal);
  hit.distance = distance;
  hit.collider = rec->comp;
  hit.rigidbody = rec->body ? rec->body->comp : nullptr;
}

}  // namespace

bool Scene::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                    LayerMask layers, QueryTriggerInteraction triggers) {
  const Vector3 dir = direction.normalized();
  // Written as !(maxDistance > 0) so that NaN is rejected too. Each path that returns false leaves
  // hit untouched.
  if (dir.sqrMagnitude() == 0 || !(maxDistance > 0)) return false;
  Sync();
  // An infinite maxDistance becomes kQueryReach, which keeps the end point finite.
  const float reach = std::min(maxDistance, kQueryReach);
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + dir * reach);
  RayCallback cb;
  cb.filter.layers = layers;
  cb.filter.triggers = triggers == QueryTriggerInteraction::Collide;
  dynamics_->rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  ColliderRec* rec = ColliderAt(cb.m_collisionObject, cb.child);
  if (!rec || !rec->comp) return false;
  const float t = cb.m_closestHitFraction;
  // The fraction is relative to the clamped reach, not to maxDistance: reach 50 with fraction 0.2
  // is a hit 10 units along the ray.
  FillHit(hit, rec, origin + dir * (reach * t), cb.normal, reach * t);
  return true;
}

bool Scene::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                       float maxDistance, LayerMask layers, QueryTriggerInteraction triggers) {
  const Vector3 dir = direction.normalized();
  if (dir.sqrMagnitude() == 0 || !(maxDistance > 0) || !(radius > 0)) return false;
  Sync();
  const float reach = std::min(maxDistance, kQueryReach);
  btSphereShape sphere(radius);
  SweepCallback cb;
  cb.filter.layers = layers;
  cb.filter.triggers = triggers == QueryTriggerInteraction::Collide;
  const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * reach));
  dynamics_->convexSweepTest(&sphere, from, to, cb);
  if (!cb.hasHit()) return false;
  ColliderRec* rec = ColliderAt(cb.object, cb.child);
  if (!rec || !rec->comp) return false;
  const float t = cb.m_closestHitFraction;
  // The distance is how far the sphere's centre travels, not how far the touch point is from the
  // origin. A sphere of radius 1 cast straight at a wall 5 units away gets a distance of about 4,
  // with the point on the wall.
  FillHit(hit, rec, FromBt(cb.point), cb.normal, reach * t);
  return true;
}

// Sweeps each convex collider of the body separately along the same offset and keeps the nearest
// hit of them all.
bool Scene::SweepTest(BodyRec& body, Vector3 direction, RaycastHit& hit, float maxDistance,
                      QueryTriggerInteraction triggers) {
  const Vector3 dir = direction.normalized();
  if (dir.sqrMagnitude() == 0 || !(maxDistance > 0)) return false;
  Sync();
  if (body.dead || !body.built) return false;
  const float reach = std::min(maxDistance, kQueryReach);
  const btVector3 offset = ToBt(dir * reach);
  const btTransform bodyPose = body.body->getWorldTransform();
  bool found = false;
  // Fractions do not exceed 1, so starting at 2 lets the first hit in.
  float best = 2;
  for (ColliderRec* c : body.shapes) {
    // Bullet's sweep takes convex shapes only, and the static_cast to btConvexShape below relies
    // on this check.
    if (!c->shape->isConvex()) continue;
    SweepCallback cb;
    cb.filter.layers = static_cast<LayerMask>(LayerMaskFor(body.layer));
    cb.filter.triggers = triggers == QueryTriggerInteraction::Collide;
    // Without this the shapes would hit the very body they belong to, as they start inside it.
    cb.filter.ignore = &body;
    // Both the body's pose and localToBody refer to the centre of mass, so their product is the
    // collider's world pose.
    const btTransform from = bodyPose * c->localToBody;
    btTransform to = from;
    // Only the origin moves; the rotation is the same at both ends, so the shape slides without
    // turning.
    to.setOrigin(from.getOrigin() + offset);
    dynamics_->convexSweepTest(static_cast<const btConvexShape*>(c->shape.get()), from, to, cb);
    // On equal fractions the earlier shape in body.shapes keeps the hit. With reach 10 and hits at
    // 0.6 and 0.3, the second replaces the first and the distance becomes 3.
    if (!cb.hasHit() || cb.m_closestHitFraction >= best) continue;
    ColliderRec* rec = ColliderAt(cb.object, cb.child);
    if (!rec || !rec->comp) continue;
    best = cb.m_closestHitFraction;
    FillHit(hit, rec, FromBt(cb.point), cb.normal, reach * best);
    found = true;
  }
  return found;
}

int Scene::OverlapSphere(Vector3 center, float radius, std::vector<Collider*>& results,
                         LayerMask layers, QueryTriggerInteraction triggers) {
  // Cleared before the radius check, so a zero, negative or NaN radius also leaves the caller with
  // an empty list.
  results.clear();
  if (!(radius > 0)) return 0;
  Sync();
  btSphereShape sphere(radius);
  // The probe is a temporary object that is not added to the world; contactTest runs it against
  // the objects there.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));

  struct Callback : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    const btCollisionObject* probe = nullptr;
    std::vector<Collider*>* out = nullptr;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
      // A positive distance is a gap between the surfaces, so the collider is near but does not
      // overlap.
      if (cp.getDistance() > 0) return 0;
      // The probe can arrive on either side of the pair, so the other side is the one that was
      // found.
      const btCollisionObjectWrapper* other = w0->getCollisionObject() == probe ? w1 : w0;
      ColliderRec* rec = ColliderOfWrapper(other);
      if (!rec || !rec->comp) return 0;
      // One collider can report several contact points, but is listed once.
      if (std::find(out->begin(), out->end(), rec->comp) == out->end()) out->push_back(rec->comp);
      return 0;
    }
  } cb;
  cb.filter.layers = layers;
  cb.filter.triggers = triggers == QueryTriggerInteraction::Collide;
  cb.probe = &probe;
  cb.out = &results;
  dynamics_->contactTest(&probe, cb);
  // Sorting by id makes the order of results independent of the order in which Bullet reports
  // contacts.
  std::sort(results.begin(), results.end(),
            [](const Collider* a, const Collider* b) { return a->physicsId() < b->physicsId(); });
  return static_cast<int>(results.size());
}

}  // namespace rw::physics_detail
