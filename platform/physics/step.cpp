// One fixed step: prepare the bodies, advance Bullet, write the poses back.
#include <cmath>

#include "scene.h"

namespace rw::physics_detail {

void Scene::Step(float dt) {
  if (dt <= 0) return;
  Sync();
  PrepareStep(dt);
  ForgetUnsolvedPoints();
  dynamics_->stepSimulation(dt, 0, dt);
  ReadBack();
  CollectPairs();
  DiffPairs();
  Dispatch();
}

void Scene::PrepareStep(float dt) {
  if (dt != lastStep_) {
    // Drag is worked out per step length.
    lastStep_ = dt;
    for (auto& b : bodies_)
      if (!b->dead && b->built) ApplySettings(*b);
  }
  for (size_t i = 0; i < bodies_.size(); ++i) {
    BodyRec& b = *bodies_[i];
    if (b.dead || !b.inWorld) continue;
    btRigidBody& body = *b.body;
    const bool hasMove = b.hasMovePosition || b.hasMoveRotation;
    btTransform target = body.getWorldTransform();
    if (hasMove) {
      const btTransform& now = body.getWorldTransform();
      const Vector3 p =
          b.hasMovePosition ? b.movePosition : FromBt(now.getOrigin() - now.getBasis() * b.com);
      const Quaternion q = b.hasMoveRotation ? b.moveRotation : FromBt(now.getRotation());
      target = ToBt(p, q.normalized()) * btTransform(btMatrix3x3::getIdentity(), b.com);
    }
    if (b.comp->isKinematic_) {
      // A kinematic body is placed at its target before the step; Bullet gives it the velocity
      // of the move from where it was, so the solver pushes and carries what it touches.
      if (hasMove) body.setWorldTransform(target);
      const bool takesPart = hasMove || b.teleported || b.forceAwake;
      if (takesPart) {
        body.forceActivationState(ACTIVE_TAG);
        b.velocityBefore = (body.getWorldTransform().getOrigin() -
                            body.getInterpolationWorldTransform().getOrigin()) /
                           dt;
      } else {
        // At rest: no stale move velocity, and asleep so that resting neighbours may sleep.
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.setInterpolationWorldTransform(body.getWorldTransform());
        body.forceActivationState(ISLAND_SLEEPING);
        b.velocityBefore.setZero();
      }
      // Only a move's end pose comes from the simulation. A teleported body was put where its
      // transform says, and the transform may have moved on since (an ancestor body's pose
      // written back in the same step carries it along): writing the old pose back would pin
      // it in the world.
      b.movedThisStep = hasMove;
      b.activeBefore = takesPart;
    } else {
      if (hasMove) {
        body.setWorldTransform(target);
        body.setInterpolationWorldTransform(target);
        body.activate(true);
      }
      b.activeBefore = body.isActive();
      b.velocityBefore = body.getLinearVelocity();
    }
    b.hasMovePosition = b.hasMoveRotation = false;
    b.teleported = b.forceAwake = false;
    for (ColliderRec* c : b.triggers) {
      const btTransform pose = body.getWorldTransform() * c->localToBody;
      c->object->setWorldTransform(pose);
      c->object->setInterpolationWorldTransform(pose);
      c->object->forceActivationState(b.activeBefore ? ACTIVE_TAG : ISLAND_SLEEPING);
    }
  }
  KeepJointsAwake();
}

void Scene::ForgetUnsolvedPoints() {
  // Bullet keeps a pair's points from step to step and only drops one that drifts apart along
  // its normal. Nothing pushes a trigger (or two static or kinematic colliders) apart, so a
  // point from an old overlap can linger while the shapes pass through each other and out.
  // Such pairs start each step empty and hold exactly what the narrowphase finds now. Pairs
  // that will not be looked at this step (both sides asleep) keep theirs.
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0) continue;
    const btCollisionObject* a = m->getBody0();
    const btCollisionObject* b = m->getBody1();
    if (!a->isActive() && !b->isActive()) continue;
    const bool solved = a->hasContactResponse() && b->hasContactResponse() &&
                        !(a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject());
    if (!solved) m->clearManifold();
  }
}

void Scene::KeepJointsAwake() {
  for (auto& jr : joints_) {
    JointRec& j = *jr;
    if (j.dead || !j.constraint) continue;
    const HingeJoint& h = *j.comp;
    bool working = false;
    if (h.useMotor_) {
      working = h.motor_.targetVelocity != 0 && h.motor_.force > 0;
    } else if (h.useSpring_ && h.spring_.spring > 0) {
      float target = EffectiveTargetDegrees(h);
      if (h.useLimits_) target = math::Clamp(target, h.limits_.min, h.limits_.max);
      working = std::fabs(JointAngleDegrees(j) - target) > 0.1f ||
                std::fabs(JointVelocityDegrees(j)) > 1.0f;
    }
    if (!working) continue;
    for (BodyRec* b : {j.own, j.connected})
      if (b && !b->comp->isKinematic_) b->body->activate(true);
  }
}

void Scene::ReadBack() {
  for (size_t i = 0; i < bodies_.size(); ++i) {
    BodyRec& b = *bodies_[i];
    if (b.dead || !b.inWorld) continue;
    btRigidBody& body = *b.body;
    if (b.comp->isKinematic_) {
      if (b.movedThisStep) WriteBack(b);
      continue;
    }
    // A body that fell asleep in this step still moved during it.
    if (!b.activeBefore && !body.isActive()) continue;
    const float maxSpin = b.comp->maxAngularVelocity_;
    const btVector3 w = body.getAngularVelocity();
    if (maxSpin >= 0 && w.length2() > maxSpin * maxSpin)
      body.setAngularVelocity(w * (maxSpin / w.length()));
    WriteBack(b);
  }
  for (ColliderRec* rec : awake_) {
    if (rec->objectInWorld) rec->object->forceActivationState(ISLAND_SLEEPING);
    rec->awake = false;
  }
  awake_.clear();
}

void Scene::WriteBack(BodyRec& b) {
  const btTransform& pose = b.body->getWorldTransform();
  const btVector3 origin = pose.getOrigin() - pose.getBasis() * b.com;
  Transform& t = b.comp->transform();
  t.SetPositionAndRotation(FromBt(origin), FromBt(pose.getRotation()));
  (void)t.position();
  b.stamp = t.poseStamp();
  // Colliders on child objects moved with the body: not a change of theirs.
  for (const auto* list : {&b.shapes, &b.triggers}) {
    for (ColliderRec* c : *list) {
      Transform& ct = c->comp->transform();
      if (&ct != &t) (void)ct.position();
      c->stamp = ct.poseStamp();
    }
  }
}

}  // namespace rw::physics_detail
