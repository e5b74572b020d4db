#include "scene.h"

#include <algorithm>

#include "bullet_memory.h"
#include "materials.h"
#include "platform/core/log.h"

namespace rw::physics_detail {

// ---- pair rule ------------------------------------------------------------------------------

namespace {

struct PairSide {
  const BodyRec* body = nullptr;
  bool trigger = false;
  bool known = false;
};

PairSide SideOf(const btBroadphaseProxy* proxy) {
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  switch (object->getUserIndex()) {
    case kColliderObject: {
      const auto* rec = static_cast<const ColliderRec*>(object->getUserPointer());
      return {rec->body, rec->trigger, true};
    }
    case kBodyObject:
      return {static_cast<const BodyRec*>(object->getUserPointer()), false, true};
    default:
      return {};
  }
}

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  // Collision groups carry the layer bit and masks the layers a layer meets.
  if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
      (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0)
    return false;
  const PairSide a = SideOf(p0), b = SideOf(p1);
  if (!a.known || !b.known) return true;
  if (a.body && a.body == b.body) return false;  // a body's own colliders
  // Two static solids never touch anything worth reporting; a trigger reports every overlap.
  return a.body || b.body || a.trigger || b.trigger;
}

void Solver::Reserve(int bodies, int joints) {
  // Only the arrays Bullet sizes exactly are reserved; the rest grow by doubling. Contacts: a
  // handful per body at most in a resting pile; friction doubles them.
  const int contacts = 8 * bodies + 64;
  m_tmpSolverBodyPool.reserve(bodies + 1);
  m_orderTmpConstraintPool.reserve(contacts);
  m_orderFrictionConstraintPool.reserve(2 * contacts);
  m_tmpSolverNonContactConstraintPool.reserve(6 * joints + 6);
  m_orderNonContactConstraintPool.reserve(6 * joints + 6);
  m_tmpConstraintSizesPool.reserve(joints + 1);
}

Scene::Scene(World& world) : world_(world) {
  // The pool is installed before main; asking here also keeps it linked into every program.
  (void)BulletMemoryPooled();
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<Solver>();
  dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                        solver_.get(), config_.get());
  dynamics_->getPairCache()->setOverlapFilterCallback(&filter_);
  // Static objects only change when we move them, and then we update their bounds ourselves.
  dynamics_->setForceUpdateAllAabbs(false);
  dynamics_->setGravity(ToBt(gravity_));
  // Boxes and hulls against triangles (and each other) use separating axes: a box that sinks
  // into a triangle within one step would otherwise be pushed out along a made-up normal.
  dynamics_->getDispatchInfo().m_enableSatConvex = true;
  btContactSolverInfo& info = dynamics_->getSolverInfo();
  // Split impulse for every penetration: the default threshold lets shallow overlaps push back
  // with velocity, which adds energy to every bounce.
  info.m_splitImpulse = 1;
  info.m_splitImpulsePenetrationThreshold = 0;
  info.m_restitutionVelocityThreshold = bounceThreshold_;
  layerMasks_.fill(0xffffffffu);
  InstallMaterialCallback();

  pairData_.reserve(256);
  order_.reserve(256);
  current_.reserve(256);
  previous_.reserve(256);
  events_.reserve(256);
  awake_.reserve(64);
  // A collider leaving ends all its pairs at once: a ball in a trough of others, a trigger with
  // a crowd inside it.
  endingScratch_.reserve(64);
}

Scene::~Scene() {
  // Components normally leave before the world's systems go; whatever is left is unhooked here.
  for (auto& j : joints_)
    if (j->constraint) dynamics_->removeConstraint(j->constraint.get());
  for (auto& b : bodies_) {
    if (b->comp && b->comp->rec_ == b.get()) b->comp->rec_ = nullptr;
    if (b->inWorld) dynamics_->removeRigidBody(b->body.get());
  }
  for (auto& c : colliders_) {
    if (c->comp && c->comp->rec_ == c.get()) c->comp->rec_ = nullptr;
    if (c->objectInWorld) dynamics_->removeCollisionObject(c->object.get());
  }
  for (auto& j : joints_)
    if (j->comp && j->comp->rec_ == j.get()) j->comp->rec_ = nullptr;
}

// ---- budgets --------------------------------------------------------------------------------

namespace {
// Bullet's memory for one body (its object, broadphase proxy and tree nodes, its share of the
// pair cache, manifolds beyond the dispatcher's pool and the step's arrays) and for one collider
// (its shape, and an object of its own for a static one or a trigger), with room to spare.
constexpr size_t kBulletBytesPerBody = 2048;
constexpr size_t kBulletBytesPerCollider = 1024;
// A body's colliders: a handful of solids and a trigger or two before its lists grow.
constexpr size_t kShapesPerBody = 4;
constexpr size_t kTriggersPerBody = 2;
}  // namespace

void Scene::Reserve(const PhysicsBudget& budget) {
  const size_t bodies = static_cast<size_t>(std::max(0, budget.bodies));
  const size_t colliders = static_cast<size_t>(std::max(0, budget.colliders));
  // Every record there will be is live or spare, so each list can hold them all.
  bodies_.reserve(bodies);
  spareBodies_.reserve(bodies);
  colliders_.reserve(colliders);
  spareColliders_.reserve(colliders);
  scratchColliders_.reserve(std::min<size_t>(colliders, 256));
  // About one pair per collider at the busiest.
  for (auto* list : {&current_, &previous_})
    list->reserve(std::max(list->capacity(), colliders));
  pairData_.reserve(std::max(pairData_.capacity(), colliders));
  order_.reserve(std::max(order_.capacity(), colliders));
  events_.reserve(std::max(events_.capacity(), colliders));
  // Records ready for the budget, beyond those taking part now.
  while (bodies_.size() + spareBodies_.size() < bodies) {
    auto rec = std::make_unique<BodyRec>();
    rec->shapes.reserve(kShapesPerBody);
    rec->triggers.reserve(kTriggersPerBody);
    spareBodies_.push_back(std::move(rec));
  }
  while (colliders_.size() + spareColliders_.size() < colliders)
    spareColliders_.push_back(std::make_unique<ColliderRec>());
  // Memory for what is to come: those taking part now have theirs.
  size_t liveBodies = 0, liveColliders = 0;
  for (const auto& b : bodies_) liveBodies += b->dead ? 0 : 1;
  for (const auto& c : colliders_) liveColliders += c->dead ? 0 : 1;
  ReserveBulletMemory((bodies - std::min(bodies, liveBodies)) * kBulletBytesPerBody +
                      (colliders - std::min(colliders, liveColliders)) * kBulletBytesPerCollider);
  // The solver's arrays, sized to the budget rather than to the next step that outgrows them.
  const int solverBodies = static_cast<int>(bodies) + 1;
  if (solverBodies > reservedBodies_) {
    reservedBodies_ = std::max(64, 2 * solverBodies);
    solver_->Reserve(reservedBodies_, std::max(reservedJoints_, 16));
  }
}

void Scene::KeepHeadroom() {
  // A quarter more than the scene has at its start, and a few besides: the prizes that drop and
  // the balls that join later come out of these without a scene having to declare them.
  size_t liveBodies = 0, liveColliders = 0;
  for (const auto& b : bodies_) liveBodies += b->dead ? 0 : 1;
  for (const auto& c : colliders_) liveColliders += c->dead ? 0 : 1;
  Reserve({.bodies = static_cast<int>(liveBodies + liveBodies / 4 + 16),
           .colliders = static_cast<int>(liveColliders + liveColliders / 4 + 32)});
}

PhysicsMemory Scene::memory() const {
  const BulletMemoryStats bullet = BulletMemory();
  PhysicsMemory m;
  m.heapChunks = bullet.chunks;
  m.chunkBytes = bullet.chunkBytes;
  m.inUseBytes = bullet.inUseBytes;
  m.peakBytes = bullet.peakBytes;
  m.bodyRecords = bodies_.size() + spareBodies_.size();
  m.colliderRecords = colliders_.size() + spareColliders_.size();
  return m;
}

// ---- registration ---------------------------------------------------------------------------

std::unique_ptr<ColliderRec> Scene::TakeColliderRec() {
  if (spareColliders_.empty()) return std::make_unique<ColliderRec>();
  std::unique_ptr<ColliderRec> rec = std::move(spareColliders_.back());
  spareColliders_.pop_back();
  // A fresh record, but for the Bullet objects and list storage it had. Only shapes that stand
  // on their own are kept (a triangle mesh points into the record's mesh arrays).
  std::unique_ptr<btCollisionShape> shape = std::move(rec->shape);
  const int type = shape ? shape->getShapeType() : -1;
  if (type != SPHERE_SHAPE_PROXYTYPE && type != CAPSULE_SHAPE_PROXYTYPE &&
      type != BOX_SHAPE_PROXYTYPE && type != CONVEX_HULL_SHAPE_PROXYTYPE)
    shape.reset();
  // A hull is kept with what it was made from (a collider switched off and on again, the puck
  // flying home, takes its own record back and so its hull).
  std::weak_ptr<const CollisionMesh> hullMesh = std::move(rec->hullMesh);
  const Vector3 hullScale = rec->hullScale;
  std::unique_ptr<btCollisionObject> object = std::move(rec->object);
  std::vector<float> vertices = std::move(rec->meshVertices);
  std::vector<int> indices = std::move(rec->meshIndices);
  const btVector3 dims = rec->baseDims;
  *rec = ColliderRec{};
  rec->shape = std::move(shape);
  rec->baseDims = dims;
  if (type == CONVEX_HULL_SHAPE_PROXYTYPE && rec->shape) {
    rec->hullMesh = std::move(hullMesh);
    rec->hullScale = hullScale;
  }
  rec->recycled = rec->shape != nullptr;
  if (object) {
    // Made afresh in its own storage, so nothing of its last use remains.
    object->~btCollisionObject();
    new (object.get()) btCollisionObject();
    object->setUserIndex(kColliderObject);
    object->setUserPointer(rec.get());
    rec->object = std::move(object);
  }
  vertices.clear();
  indices.clear();
  rec->meshVertices = std::move(vertices);
  rec->meshIndices = std::move(indices);
  return rec;
}

std::unique_ptr<BodyRec> Scene::TakeBodyRec() {
  if (spareBodies_.empty()) return std::make_unique<BodyRec>();
  std::unique_ptr<BodyRec> rec = std::move(spareBodies_.back());
  spareBodies_.pop_back();
  // The Bullet body is kept and made afresh in place at the first build (it is out of the
  // world); the lists keep their storage.
  std::unique_ptr<btRigidBody> body = std::move(rec->body);
  auto shapes = std::move(rec->shapes);
  auto triggers = std::move(rec->triggers);
  auto joints = std::move(rec->joints);
  *rec = BodyRec{};
  rec->body = std::move(body);
  shapes.clear();
  triggers.clear();
  joints.clear();
  rec->shapes = std::move(shapes);
  rec->triggers = std::move(triggers);
  rec->joints = std::move(joints);
  return rec;
}

void Scene::AddCollider(Collider& c) {
  if (c.rec_) return;
  auto rec = TakeColliderRec();
  rec->comp = &c;
  if (c.physicsId_ == 0) c.physicsId_ = nextColliderId_++;
  rec->id = c.physicsId_;
  rec->material = c.material_;
  rec->trigger = c.isTrigger_;
  c.rec_ = rec.get();
  colliders_.push_back(std::move(rec));
}

void Scene::RemoveCollider(Collider& c) {
  ColliderRec* rec = c.rec_;
  if (!rec) return;
  c.rec_ = nullptr;
  Detach(*rec);
  rec->dead = true;
  rec->comp = nullptr;
  needsCompact_ = true;
}

void Scene::ColliderShapeChanged(Collider& c) {
  if (ColliderRec* rec = c.rec_) rec->shapeDirty = true;
}

void Scene::ColliderTriggerChanged(Collider& c) {
  ColliderRec* rec = c.rec_;
  if (!rec) return;
  rec->trigger = c.isTrigger_;
  if (rec->body) {
    rec->body->needsRebuild = true;
  } else if (rec->object) {
    int flags = rec->object->getCollisionFlags();
    if (rec->trigger)
      flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    else
      flags &= ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rec->object->setCollisionFlags(flags);
    // The pair rule depends on the flag, so the object's pairs are found afresh.
    RefreshObject(*rec);
    WakeStatic(*rec);
  }
}

void Scene::ColliderMaterialChanged(Collider& c) {
  ColliderRec* rec = c.rec_;
  if (!rec) return;
  rec->material = c.material_;
  if (rec->body && rec->body->body) rec->body->body->activate(true);
  if (!rec->body && rec->object) WakeStatic(*rec);
}

void Scene::AddBody(Rigidbody& rb) {
  if (rb.rec_) return;
  auto rec = TakeBodyRec();
  rec->comp = &rb;
  rec->id = nextBodyId_++;
  rb.rec_ = rec.get();
  bodies_.push_back(std::move(rec));
  // Colliders below this body may belong to it now.
  scratchColliders_.clear();
  rb.sceneObject().GetComponentsInChildren<Collider>(scratchColliders_);
  for (Collider* c : scratchColliders_)
    if (c->rec_) c->rec_->needsAttach = true;
}

void Scene::RemoveBody(Rigidbody& rb) {
  BodyRec* b = rb.rec_;
  if (!b) return;
  if (b->built) {
    rb.velocity_ = FromBt(b->body->getLinearVelocity());
    rb.angularVelocity_ = FromBt(b->body->getAngularVelocity());
  }
  rb.rec_ = nullptr;
  DropJoints(*b);
  RemoveBodyFromWorld(*b);
  for (ColliderRec* c : b->shapes) {
    c->body = nullptr;
    c->needsAttach = true;
  }
  for (ColliderRec* c : b->triggers) {
    RemoveObject(*c);
    c->body = nullptr;
    c->needsAttach = true;
  }
  b->shapes.clear();
  b->triggers.clear();
  b->dead = true;
  b->comp = nullptr;
  needsCompact_ = true;
}

void Scene::BodyStructureChanged(Rigidbody& rb) {
  if (BodyRec* b = rb.rec_) b->needsRebuild = true;
}

void Scene::BodySettingsChanged(Rigidbody& rb) {
  BodyRec* b = rb.rec_;
  if (!b || !b->built) return;
  ApplySettings(*b);
  WakeBody(*b);
}

void Scene::WakeBody(BodyRec& b) {
  if (!b.built) return;
  if (b.comp && b.comp->isKinematic_)
    b.forceAwake = true;
  else
    b.body->activate(true);
}

BodyRec* Scene::EnsureBuilt(Rigidbody& rb) {
  if (!rb.rec_) return nullptr;
  if (!rb.rec_->built || rb.rec_->needsRebuild) Sync();
  return rb.rec_ && rb.rec_->built ? rb.rec_ : nullptr;
}

void Scene::AddJoint(HingeJoint& j) {
  if (j.rec_) return;
  auto rec = std::make_unique<JointRec>();
  rec->comp = &j;
  j.rec_ = rec.get();
  joints_.push_back(std::move(rec));
}

void Scene::RemoveJoint(HingeJoint& j) {
  JointRec* rec = j.rec_;
  if (!rec) return;
  j.rec_ = nullptr;
  if (rec->constraint) dynamics_->removeConstraint(rec->constraint.get());
  for (BodyRec* b : {rec->own, rec->connected}) {
    if (!b) continue;
    auto& list = b->joints;
    list.erase(std::remove(list.begin(), list.end(), rec), list.end());
  }
  rec->own = rec->connected = nullptr;
  rec->dead = true;
  rec->comp = nullptr;
  needsCompact_ = true;
}

void Scene::JointChanged(HingeJoint& j, bool reseat) {
  JointRec* rec = j.rec_;
  if (!rec) return;
  if (reseat) {
    rec->seated = false;
    rec->needsBuild = true;
  }
  rec->paramsDirty = true;
}

// ---- settings -------------------------------------------------------------------------------

void Scene::setGravity(Vector3 g) {
  gravity_ = g;
  dynamics_->setGravity(ToBt(g));
  // The world only passes gravity on to awake bodies; a sleeping one would wake with the old.
  for (auto& b : bodies_) {
    if (b->dead || !b->built || !b->comp || b->comp->isKinematic_) continue;
    if (b->comp->useGravity_) b->body->setGravity(ToBt(g));
    b->body->activate(true);
  }
}

void Scene::setBounceThreshold(float v) {
  bounceThreshold_ = v > 0 ? v : 0;
  dynamics_->getSolverInfo().m_restitutionVelocityThreshold = bounceThreshold_;
}

void Scene::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    LogError("IgnoreLayerCollision: layers are 0..31, not ", a, " and ", b);
    return;
  }
  const uint32_t before = layerMasks_[a];
  if (ignore) {
    layerMasks_[a] &= ~(1u << b);
    layerMasks_[b] &= ~(1u << a);
  } else {
    layerMasks_[a] |= 1u << b;
    layerMasks_[b] |= 1u << a;
  }
  if (layerMasks_[a] != before) changedLayers_ |= (1u << a) | (1u << b);
}

bool Scene::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (layerMasks_[a] & (1u << b)) == 0;
}

// ---- sync -----------------------------------------------------------------------------------

btTransform Scene::ObjectPose(const Transform& t) {
  return ToBt(t.position(), t.rotation());
}

btTransform Scene::ColliderWorldPose(const Collider& c) {
  const Transform& t = c.transform();
  Vector3 center, half;
  c.LocalBox(center, half);
  // Mesh vertices are already in the object's frame; the other shapes sit at their centre.
  if (c.shape() == ColliderShape::Mesh) center = Vector3::zero();
  const Quaternion q = t.rotation();
  const Vector3 p = t.position() + q * Vector3::Scale(t.lossyScale(), center);
  return ToBt(p, q);
}

void Scene::Sync() {
  if (changedLayers_) ApplyLayerChanges();
  // Static colliders count as solver bodies too (as the fixed body they share, at most).
  const int bodies = static_cast<int>(bodies_.size()) + 1;
  const int joints = static_cast<int>(joints_.size());
  if (bodies > reservedBodies_ || joints > reservedJoints_) {
    reservedBodies_ = std::max(reservedBodies_, std::max(64, 2 * bodies));
    reservedJoints_ = std::max(reservedJoints_, std::max(16, 2 * joints));
    solver_->Reserve(reservedBodies_, reservedJoints_);
  }
  // Colliders first: their attachment and shapes decide how their bodies are rebuilt.
  for (size_t i = 0; i < colliders_.size(); ++i)
    if (!colliders_[i]->dead) SyncCollider(*colliders_[i]);
  for (size_t i = 0; i < bodies_.size(); ++i)
    if (!bodies_[i]->dead) SyncBody(*bodies_[i]);
  for (size_t i = 0; i < joints_.size(); ++i) {
    JointRec& j = *joints_[i];
    if (j.dead) continue;
    if (j.needsBuild) BuildJoint(j);
    if (j.constraint && j.paramsDirty) ApplyJointParams(j);
  }
  if (needsCompact_) Compact();
  retiredShapes_.clear();
  retiredCompounds_.clear();
}

void Scene::ApplyLayerChanges() {
  const uint32_t changed = changedLayers_;
  changedLayers_ = 0;
  for (auto& c : colliders_) {
    if (c->dead || !c->objectInWorld) continue;
    btBroadphaseProxy* proxy = c->object->getBroadphaseHandle();
    proxy->m_collisionFilterMask = LayerMaskFor(c->layer);
    if (changed & (1u << c->layer)) {
      RefreshObject(*c);
      if (c->body)
        WakeBody(*c->body);
      else
        WakeStatic(*c);
    }
  }
  for (auto& b : bodies_) {
    if (b->dead || !b->inWorld) continue;
    b->body->getBroadphaseHandle()->m_collisionFilterMask = LayerMaskFor(b->layer);
    if (changed & (1u << b->layer)) {
      dynamics_->refreshBroadphaseProxy(b->body.get());
      WakeBody(*b);
    }
  }
}

BodyRec* Scene::FindBodyFor(const Collider& c) const {
  for (const Transform* t = &c.transform(); t; t = t->parent()) {
    for (Component* comp : t->sceneObject().components()) {
      auto* rb = dynamic_cast<Rigidbody*>(comp);
      if (rb && rb->rec_ && !rb->rec_->dead) return rb->rec_;
    }
  }
  return nullptr;
}

void Scene::SyncCollider(ColliderRec& rec) {
  Collider& c = *rec.comp;
  Transform& t = c.transform();
  const int layer = c.sceneObject().layer() & 31;
  if (rec.needsAttach) {
    rec.needsAttach = false;
    Attach(rec);
  } else if (rec.stamp != t.poseStamp()) {
    // Moved, re-parented or rescaled by game code (a body's own write-back keeps the stamp).
    if (FindBodyFor(c) != rec.body) {
      Attach(rec);
    } else {
      if (!(t.lossyScale() == rec.scale)) rec.shapeDirty = true;
      if (!rec.body) {
        PlaceStatic(rec);
      } else if (&c.sceneObject() != &rec.body->comp->sceneObject()) {
        const btTransform rel =
            ObjectPose(rec.body->comp->transform()).inverseTimes(ColliderWorldPose(c));
        const bool same = (rel.getOrigin() - rec.objPose.getOrigin()).length2() < 1e-12f &&
                          rel.getRotation().dot(rec.objPose.getRotation()) > 1 - 1e-7f;
        if (!same && !MoveChildInPlace(rec, rel)) rec.body->needsRebuild = true;
      }
    }
  }
  if (rec.shapeDirty) {
    // What rests on the old size wakes, so it can fall when the shape shrinks away from it.
    if (!rec.body && rec.objectInWorld && !rec.trigger) WakeAround(*rec.object);
    if (ResizeInPlace(rec)) {
      // Same shape object: its pairs stay, only its bounds move.
      if (rec.body) {
        rec.body->needsRebuild = true;
      } else if (rec.objectInWorld) {
        dynamics_->updateSingleAabb(rec.object.get());
        WakeStatic(rec);
      }
    } else {
      BuildShape(rec);
      if (rec.body) {
        rec.body->needsRebuild = true;
      } else if (rec.object) {
        rec.object->setCollisionShape(rec.shape.get());
        RefreshObject(rec);
        WakeStatic(rec);
      }
    }
  }
  // A body's solid colliders use the body's layer; everything else its own object's.
  if (layer != rec.layer && (!rec.body || rec.trigger)) {
    rec.layer = layer;
    if (rec.objectInWorld) {
      btBroadphaseProxy* proxy = rec.object->getBroadphaseHandle();
      proxy->m_collisionFilterGroup = LayerGroup(layer);
      proxy->m_collisionFilterMask = LayerMaskFor(layer);
      RefreshObject(rec);
      if (rec.body)
        WakeBody(*rec.body);
      else
        WakeStatic(rec);
    }
  }
  (void)t.position();  // a clean transform bumps its stamp on the next write
  rec.stamp = t.poseStamp();
}

bool Scene::MoveChildInPlace(ColliderRec& rec, const btTransform& relativeToObject) {
  BodyRec& b = *rec.body;
  if (!b.built || b.needsRebuild || !b.comp->isKinematic_) return false;
  const btTransform toCom(btMatrix3x3::getIdentity(), -b.com);
  if (rec.trigger) {
    // Triggers on a body take their pose from it every step.
    rec.objPose = relativeToObject;
    rec.localToBody = toCom * relativeToObject;
    return true;
  }
  if (!b.compound) return false;
  const auto it = std::find(b.shapes.begin(), b.shapes.end(), &rec);
  if (it == b.shapes.end()) return false;
  const int index = static_cast<int>(it - b.shapes.begin());
  if (index >= b.compound->getNumChildShapes()) return false;
  rec.objPose = relativeToObject;
  rec.localToBody = toCom * relativeToObject;
  b.compound->updateChildTransform(index, rec.localToBody, true);
  if (b.inWorld) dynamics_->updateSingleAabb(b.body.get());
  WakeBody(b);
  return true;
}

void Scene::Attach(ColliderRec& rec) {
  BodyRec* target = FindBodyFor(*rec.comp);
  Detach(rec);
  // The shape is made for where it goes: a moving body's meshes are hulls and its boxes carry
  // polyhedral features; a static one's need neither.
  rec.body = target;
  if (rec.shape && rec.shapeForBody != (target != nullptr)) rec.shapeDirty = true;
  if (rec.recycled) {
    rec.recycled = false;
    rec.shapeDirty = !ReuseShape(rec);
  }
  if (!rec.shape || rec.shapeDirty) BuildShape(rec);
  rec.layer = rec.comp->sceneObject().layer() & 31;
  if (target) {
    (rec.trigger ? target->triggers : target->shapes).push_back(&rec);
    target->needsRebuild = true;
  } else {
    PlaceStatic(rec);
  }
}

void Scene::Detach(ColliderRec& rec) {
  if (BodyRec* b = rec.body) {
    auto drop = [&rec](std::vector<ColliderRec*>& list) {
      list.erase(std::remove(list.begin(), list.end(), &rec), list.end());
    };
    drop(b->shapes);
    drop(b->triggers);
    b->needsRebuild = true;
    rec.body = nullptr;
  }
  RemoveObject(rec);
}

void Scene::RemoveObject(ColliderRec& rec) {
  if (!rec.objectInWorld) return;
  if (!rec.trigger) WakeAround(*rec.object);
  dynamics_->removeCollisionObject(rec.object.get());
  rec.objectInWorld = false;
  if (rec.awake) {
    awake_.erase(std::remove(awake_.begin(), awake_.end(), &rec), awake_.end());
    rec.awake = false;
  }
}

void Scene::AddObject(ColliderRec& rec) {
  if (rec.objectInWorld) return;
  rec.layer = rec.comp->sceneObject().layer() & 31;
  dynamics_->addCollisionObject(rec.object.get(), LayerGroup(rec.layer), LayerMaskFor(rec.layer));
  rec.objectInWorld = true;
}

void Scene::RefreshObject(ColliderRec& rec) {
  if (!rec.objectInWorld) return;
  WakeAround(*rec.object);
  dynamics_->refreshBroadphaseProxy(rec.object.get());
}

void Scene::WakeAround(const btCollisionObject& object) {
  struct Waker : btBroadphaseAabbCallback {
    const btCollisionObject* self = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
      auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
      btRigidBody* body = btRigidBody::upcast(other);
      if (other != self && body && !body->isStaticOrKinematicObject()) body->activate(true);
      return true;
    }
  } waker;
  waker.self = &object;
  btVector3 lo, hi;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
  const btVector3 reach(0.05f, 0.05f, 0.05f);
  broadphase_->aabbTest(lo - reach, hi + reach, waker);
}

void Scene::WakeStatic(ColliderRec& rec) {
  // Static objects sleep, so that the pairs between two of them cost nothing. A changed one
  // takes part in one step: its pairs are found afresh and the bodies it touches wake.
  if (!rec.objectInWorld || rec.body) return;
  rec.object->forceActivationState(ACTIVE_TAG);
  if (!rec.awake) {
    rec.awake = true;
    awake_.push_back(&rec);
  }
}

void Scene::PlaceStatic(ColliderRec& rec) {
  if (!rec.object) {
    rec.object = std::make_unique<btCollisionObject>();
    rec.object->setUserIndex(kColliderObject);
    rec.object->setUserPointer(&rec);
  }
  int flags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
              btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (rec.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  rec.object->setCollisionFlags(flags);
  rec.object->setCollisionShape(rec.shape.get());
  rec.object->setWorldTransform(ColliderWorldPose(*rec.comp));
  rec.object->setInterpolationWorldTransform(rec.object->getWorldTransform());
  if (rec.objectInWorld)
    dynamics_->updateSingleAabb(rec.object.get());
  else
    AddObject(rec);
  WakeStatic(rec);
}

void Scene::SyncBody(BodyRec& b) {
  Transform& t = b.comp->transform();
  const int layer = b.comp->sceneObject().layer() & 31;
  if (b.stamp != t.poseStamp()) {
    // A pose that is not a number would poison the whole simulation: the object goes back to
    // where its body is (or, before its first build, to its parent's origin).
    const Vector3 p = t.position();
    const Quaternion q = t.rotation();
    if (!b.comp->Accepts("pose written to its transform", Rigidbody::kTransformPose,
                         {p.x, p.y, p.z, q.x, q.y, q.z, q.w})) {
      if (b.built && b.body) {
        WriteBack(b);
      } else {
        t.setLocalPosition(Vector3::zero());
        t.setLocalRotation(Quaternion::identity());
      }
    }
  }
  if (b.needsRebuild) {
    RebuildBody(b);
  } else if (b.stamp != t.poseStamp()) {
    Teleport(b);
  }
  if (layer != b.layer) {
    b.layer = layer;
    if (b.inWorld) {
      btBroadphaseProxy* proxy = b.body->getBroadphaseHandle();
      proxy->m_collisionFilterGroup = LayerGroup(layer);
      proxy->m_collisionFilterMask = LayerMaskFor(layer);
      dynamics_->refreshBroadphaseProxy(b.body.get());
      WakeBody(b);
    }
  }
  (void)t.position();
  b.stamp = t.poseStamp();
}

void Scene::Teleport(BodyRec& b) {
  const btTransform pose =
      ObjectPose(b.comp->transform()) * btTransform(btMatrix3x3::getIdentity(), b.com);
  b.body->setWorldTransform(pose);
  b.body->setInterpolationWorldTransform(pose);
  b.teleported = true;
  if (b.comp->isKinematic_) {
    b.body->setLinearVelocity(btVector3(0, 0, 0));
    b.body->setAngularVelocity(btVector3(0, 0, 0));
  }
  WakeBody(b);
  for (ColliderRec* c : b.triggers) {
    c->object->setWorldTransform(pose * c->localToBody);
    if (c->objectInWorld) dynamics_->updateSingleAabb(c->object.get());
  }
}

void Scene::RemoveBodyFromWorld(BodyRec& b) {
  if (!b.inWorld) return;
  WakeAround(*b.body);
  dynamics_->removeRigidBody(b.body.get());
  b.inWorld = false;
}

void Scene::Compact() {
  needsCompact_ = false;
  // Bodies first: a dead body's compound still lists shapes of live colliders only, but a live
  // body rebuilt above no longer lists the dead colliders' shapes.
  // Dead records become spares, out of the world, for the next collider or body to join.
  auto keepLive = [](auto& live, auto& spares) {
    size_t kept = 0;
    for (auto& rec : live) {
      if (rec->dead)
        spares.push_back(std::move(rec));
      else if (&live[kept++] != &rec)
        live[kept - 1] = std::move(rec);
    }
    live.resize(kept);
  };
  keepLive(bodies_, spareBodies_);
  keepLive(colliders_, spareColliders_);
  joints_.erase(std::remove_if(joints_.begin(), joints_.end(),
                               [](const std::unique_ptr<JointRec>& j) { return j->dead; }),
                joints_.end());
}

}  // namespace rw::physics_detail
