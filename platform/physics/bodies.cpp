// Rigid bodies in Bullet: building a body from its colliders, and its settings.
#include <algorithm>
#include <cmath>

#include "scene.h"

namespace rw::physics_detail {

namespace {

// Bullet damps by (1 - d)^dt per step; the drag we expose damps by 1 / (1 + drag * dt).
float DampingFor(float drag, float dt) {
  // The early return also keeps dt = 0 out of the division. For drag 1 and dt 0.02 the result is 1
  // - 1.02^-50, about 0.63, and Bullet's (1 - 0.63)^0.02 gives back 1 / 1.02 per step.
  if (drag <= 0 || dt <= 0) return 0;
  return 1 - std::pow(1 + drag * dt, -1 / dt);
}

// A quaternion and its negative are the same rotation, so w near -1 counts as identity too.
bool IsIdentity(const btTransform& t) {
  return t.getOrigin().length2() < 1e-12f && std::fabs(t.getRotation().w()) > 1 - 1e-7f;
}

// The inertia of a body with no colliders: a half-metre sphere's.
constexpr float kBareInertiaPerKg = 0.1f;

}  // namespace

// The order matters: shapes and poses first, then mass and centre of mass, then the Bullet shape,
// the body and its place in the world, and last the triggers, which are placed from the body's new
// pose.
void Scene::RebuildBody(BodyRec& b) {
  Rigidbody& rb = *b.comp;
  const btTransform objectPose = ObjectPose(rb.transform());
  // Shapes must exist before their volumes are read below. objPose is the collider's pose relative
  // to the body's object, without any centre-of-mass shift.
  for (ColliderRec* c : b.shapes) {
    if (!c->shape || c->shapeDirty) BuildShape(*c);
    c->objPose = objectPose.inverseTimes(ColliderWorldPose(*c->comp));
  }
  for (ColliderRec* c : b.triggers) {
    if (!c->shape || c->shapeDirty) BuildShape(*c);
    c->objPose = objectPose.inverseTimes(ColliderWorldPose(*c->comp));
  }

  // Mass spreads over the solid colliders by volume.
  const float mass = std::max(rb.mass_, 1e-6f);
  float total = 0;
  for (ColliderRec* c : b.shapes)
    total += ShapeVolume(*c->shape);
  btVector3 com(0, 0, 0);
  if (rb.customCenterOfMass_) {
    com = ToBt(rb.centerOfMass_);
  } else if (!b.shapes.empty()) {
    // The centre of mass is the volume-weighted mean of the collider origins: volumes 1 and 3 at x
    // = 0 and x = 4 give x = 3. With no volume at all the colliders share equally, which avoids
    // dividing by zero.
    for (ColliderRec* c : b.shapes) {
      const float w = total > 0 ? ShapeVolume(*c->shape) / total : 1.0f / b.shapes.size();
      com += c->objPose.getOrigin() * w;
    }
  }
  float tensor[3][3] = {};
  for (ColliderRec* c : b.shapes) {
    const float share =
        mass * (total > 0 ? ShapeVolume(*c->shape) / total : 1.0f / b.shapes.size());
    btVector3 local(0, 0, 0);
    if (c->shape->getShapeType() != EMPTY_SHAPE_PROXYTYPE)
      c->shape->calculateLocalInertia(share, local);
    const btMatrix3x3& r = c->objPose.getBasis();
    const btMatrix3x3 diag(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z());
    // Turns the child's diagonal inertia from its own axes into the object's, so that the parts
    // can be summed.
    const btMatrix3x3 part = r * diag * r.transpose();
    // Parallel axes: the child's inertia about the body's centre of mass.
    const btVector3 d = c->objPose.getOrigin() - com;
    // A share of 2 kg at d = (3, 0, 0) has dd = 9 and adds 0 about x but 18 about y and z.
    const float dd = d.length2();
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        tensor[i][j] += part[i][j] + share * ((i == j ? dd : 0) - d[i] * d[j]);
  }
  // The principal axes are taken as the object's: off-diagonal terms are dropped.
  btVector3 inertia = b.shapes.empty() ? btVector3(1, 1, 1) * (mass * kBareInertiaPerKg)
                                       : btVector3(tensor[0][0], tensor[1][1], tensor[2][2]);
  // Bullet reads a zero inertia component as infinite, which would stop the body turning about
  // that axis, hence the floor.
  inertia.setMax(btVector3(1e-7f, 1e-7f, 1e-7f));
  b.com = com;

  // Bullet puts a body's origin at its centre of mass, so child poses are measured from there.
  const btTransform toCom(btMatrix3x3::getIdentity(), -com);
  for (ColliderRec* c : b.shapes)
    c->localToBody = toCom * c->objPose;
  for (ColliderRec* c : b.triggers)
    c->localToBody = toCom * c->objPose;

  std::unique_ptr<btCompoundShape> compound;
  btCollisionShape* shape = &emptyShape_;
  // A lone collider at the centre of mass lends its shape directly. One box offset by (0, 1, 0)
  // qualifies too, unless a custom centre is set, because the centre of mass moves with it.
  if (b.shapes.size() == 1 && IsIdentity(b.shapes[0]->localToBody)) {
    shape = b.shapes[0]->shape.get();
  } else if (!b.shapes.empty()) {
    compound =
        std::make_unique<btCompoundShape>(b.shapes.size() > 8, static_cast<int>(b.shapes.size()));
    // Children go in with the order of b.shapes, because ColliderAt uses a contact's child index
    // to index that list.
    for (ColliderRec* c : b.shapes)
      compound->addChildShape(c->localToBody, c->shape.get());
    shape = compound.get();
  }
  // The Bullet body may still point at the old compound until setCollisionShape below, so it is
  // set aside rather than destroyed here.
  if (b.compound) retiredCompounds_.push_back(std::move(b.compound));
  b.compound = std::move(compound);

  const bool kinematic = rb.isKinematic_;
  if (!b.body || !b.built) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    if (!b.body) {
      b.body = std::make_unique<btRigidBody>(info);
    } else {
      // A recycled record's body, out of the world: made afresh in its own storage.
      b.body->~btRigidBody();
      new (b.body.get()) btRigidBody(info);
    }
    // ColliderAt reads the user index to learn which record type the user pointer holds.
    b.body->setUserIndex(kBodyObject);
    b.body->setUserPointer(&b);
  }
  // A new compound is made while the old one is still alive, so their addresses differ and
  // comparing pointers detects the change.
  const bool readd = !b.inWorld || shape != b.currentShape || kinematic != b.kinematicInWorld;
  // Joint frames sit in the centre-of-mass frame, which may have moved: they are rebuilt below.
  DropJoints(b);
  if (readd) RemoveBodyFromWorld(b);
  b.body->setCollisionShape(shape);
  b.currentShape = shape;
  b.body->setCollisionFlags(btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK |
                            (kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : 0));
  // Mass 0 is Bullet's mark for a body that forces cannot move; a body that turns dynamic again
  // gets its real mass back here.
  if (kinematic)
    b.body->setMassProps(0, btVector3(0, 0, 0));
  else
    b.body->setMassProps(mass, inertia);
  // The world transform is that of the centre of mass, not of the object. Setting the
  // interpolation transform as well stops Bullet blending from the old pose.
  const btTransform pose = objectPose * btTransform(btMatrix3x3::getIdentity(), com);
  b.body->setWorldTransform(pose);
  b.body->setInterpolationWorldTransform(pose);
  b.body->updateInertiaTensor();
  // The component's velocities seed only a fresh body; a later rebuild starts from the speed the
  // simulation has reached.
  if (!b.built) {
    b.body->setLinearVelocity(kinematic ? btVector3(0, 0, 0) : ToBt(rb.velocity_));
    b.body->setAngularVelocity(kinematic ? btVector3(0, 0, 0) : ToBt(rb.angularVelocity_));
    b.built = true;
  }
  b.layer = rb.sceneObject().layer() & 31;
  if (readd) {
    dynamics_->addRigidBody(b.body.get(), LayerGroup(b.layer), LayerMaskFor(b.layer));
    b.inWorld = true;
    b.kinematicInWorld = kinematic;
  }
  // This follows addRigidBody because adding a dynamic body can overwrite its gravity with the
  // world's.
  ApplySettings(b);

  for (ColliderRec* c : b.triggers) {
    if (!c->object) {
      c->object = std::make_unique<btCollisionObject>();
      c->object->setUserIndex(kColliderObject);
      c->object->setUserPointer(c);
    }
    c->object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                 btCollisionObject::CF_KINEMATIC_OBJECT |
                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
    c->object->setCollisionShape(c->shape.get());
    c->object->setWorldTransform(pose * c->localToBody);
    c->object->setInterpolationWorldTransform(pose * c->localToBody);
    // The pair rule depends on the body the trigger belongs to: find its pairs afresh.
    if (c->objectInWorld)
      RefreshObject(*c);
    else
      AddObject(*c);
  }
  b.teleported = true;
  WakeBody(b);
  b.needsRebuild = false;
}

// Needs a body that already has its collision shape, since the continuous settings are sized from
// it.
void Scene::ApplySettings(BodyRec& b) {
  const Rigidbody& rb = *b.comp;
  btRigidBody& body = *b.body;
  body.setDamping(DampingFor(rb.drag_, lastStep_), DampingFor(rb.angularDrag_, lastStep_));
  auto free = [&rb](RigidbodyConstraints flag) {
    return HasFlag(rb.constraints_, flag) ? 0.0f : 1.0f;
  };
  const btVector3 linear(free(RigidbodyConstraints::FreezePositionX),
                         free(RigidbodyConstraints::FreezePositionY),
                         free(RigidbodyConstraints::FreezePositionZ));
  const btVector3 angular(free(RigidbodyConstraints::FreezeRotationX),
                          free(RigidbodyConstraints::FreezeRotationY),
                          free(RigidbodyConstraints::FreezeRotationZ));
  body.setLinearFactor(linear);
  body.setAngularFactor(angular);
  // The settings below concern simulated motion, so a kinematic body stops here with only damping
  // and axis factors set.
  if (rb.isKinematic_) return;
  // A frozen axis also loses the speed it had along it.
  body.setLinearVelocity(body.getLinearVelocity() * linear);
  body.setAngularVelocity(body.getAngularVelocity() * angular);
  if (rb.useGravity_) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(ToBt(gravity_));
  } else {
    // The flag also keeps Bullet from restoring world gravity when the body is added again.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
  if (rb.sleepThreshold_ <= 0) {
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    // The plain activation setter refuses to leave DISABLE_DEACTIVATION, so the state has to be
    // forced back.
    if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    body.setSleepingThresholds(rb.sleepThreshold_, rb.sleepThreshold_ * 5);
  }
  if (rb.detectionMode_ == CollisionDetectionMode::Continuous) {
    btVector3 lo, hi;
    body.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 size = hi - lo;
    // For a 1 x 0.2 x 2 box this is 0.1, giving a motion threshold of 0.05 and a swept radius of
    // 0.08. The floor matters because a threshold of 0 switches continuous detection off.
    const float smallest = std::max(0.001f, std::min({size.x(), size.y(), size.z()}) * 0.5f);
    body.setCcdMotionThreshold(smallest * 0.5f);
    body.setCcdSweptSphereRadius(smallest * 0.8f);
  } else {
    body.setCcdMotionThreshold(0);
    body.setCcdSweptSphereRadius(0);
  }
}

// Unhooks the joints from both bodies but keeps their records, marked for building again.
void Scene::DropJoints(BodyRec& b) {
  for (JointRec* j : b.joints) {
    if (j->constraint) {
      // The world holds a plain pointer to the constraint, so it must be removed there before it
      // is destroyed.
      dynamics_->removeConstraint(j->constraint.get());
      j->constraint.reset();
    }
    BodyRec* other = j->own == &b ? j->connected : j->own;
    // The list being walked is b's own, so it is left alone here and cleared after the loop.
    if (other && other != &b) {
      auto& list = other->joints;
      list.erase(std::remove(list.begin(), list.end(), j), list.end());
    }
    j->own = j->connected = nullptr;
    j->needsBuild = true;
    j->paramsDirty = true;
  }
  b.joints.clear();
}

}  // namespace rw::physics_detail
