/*
 * Gives a scene object a simulated rigid body by keeping its settings on the component and
 * forwarding them to a Bullet body owned by the physics scene. The scene sets rec_ when the
 * component is enabled and clears it on removal, so the code must work with no record, with a
 * record not yet built, and with a built one. Setters store the value first, then tell the scene,
 * which either applies it to a built body at once or marks the body for rebuilding at its next
 * Sync. Calls that need an exact body go through Built(), which may run that Sync.
 */
#include "platform/physics/rigidbody.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "access.h"
#include "platform/core/log.h"

namespace rw {

using physics_detail::BodyRec;
using physics_detail::FindScene;
using physics_detail::FromBt;
using physics_detail::SceneOf;
using physics_detail::ToBt;

namespace {

// Gives 1 for a free axis and 0 for a frozen one, so multiplying a vector by the result removes
// its frozen parts. Position flags are bits 0 to 2 and rotation flags bits 3 to 5: for rotation,
// axis 1 tests 1 << 4, which is 16.
btVector3 FreeAxes(RigidbodyConstraints c, bool rotation) {
  const int shift = rotation ? 3 : 0;
  auto free = [c, shift](int axis) {
    return HasFlag(c, static_cast<RigidbodyConstraints>(1 << (axis + shift))) ? 0.0f : 1.0f;
  };
  return btVector3(free(0), free(1), free(2));
}

}  // namespace

Rigidbody::~Rigidbody() = default;

// Callers must return on false before changing anything, as the log message promises that the body
// stays as it was. Each kind has one bit in refusalsLogged_, so a bad value sent every frame is
// logged once rather than flooding the log; kind must therefore stay below 32.
bool Rigidbody::Accepts(const char* what, int kind, std::initializer_list<float> values) {
  bool finite = true;
  for (float v : values)
    finite = finite && std::isfinite(v);
  if (finite) return true;
  const uint32_t bit = 1u << kind;
  if (!(refusalsLogged_ & bit)) {
    refusalsLogged_ |= bit;
    LogError("Rigidbody on ", sceneObject().path(), ": ", what,
             " is not a finite number; refused, the body stays as it was");
  }
  return false;
}

void Rigidbody::OnEnable() {
  // This only creates the record and flags the colliders below for attachment; the Bullet body is
  // made later, by a Sync.
  SceneOf(world()).AddBody(*this);
}

void Rigidbody::OnDisable() {
  // RemoveBody copies the velocities of a built body into velocity_ and angularVelocity_, so the
  // getters still answer after disabling.
  if (auto* scene = FindScene(world())) scene->RemoveBody(*this);
}

// Sync walks the scene's colliders, bodies and joints, so alternating pose writes with calls that
// come here costs a full pass each time. With nothing pending the stamps match and the call is
// cheap.
BodyRec* Rigidbody::Built() const {
  if (!rec_) return nullptr;
  // Pending structure or a pose written since the last sync: catch up so the call is exact.
  if (!rec_->built || rec_->needsRebuild || rec_->stamp != transform().poseStamp())
    FindScene(world())->Sync();
  return rec_ && rec_->built ? rec_ : nullptr;
}

// ---- settings -------------------------------------------------------------------------------

void Rigidbody::setMass(float kg) {
  if (!Accepts("mass", kMass, {kg})) return;
  // Bullet treats zero mass as a static body, so zero and negative values are raised to a tiny
  // positive mass.
  mass_ = std::max(kg, 1e-6f);
  // A structural change only marks the record; the rebuild waits for the next Sync.
  if (rec_) FindScene(world())->BodyStructureChanged(*this);
}

void Rigidbody::setDrag(float drag) {
  if (!Accepts("drag", kDrag, {drag})) return;
  drag_ = std::max(drag, 0.0f);
  // Unlike a mass change, this reaches a built body at once and also wakes it.
  if (rec_) FindScene(world())->BodySettingsChanged(*this);
}

void Rigidbody::setAngularDrag(float drag) {
  if (!Accepts("angular drag", kDrag, {drag})) return;
  angularDrag_ = std::max(drag, 0.0f);
  if (rec_) FindScene(world())->BodySettingsChanged(*this);
}

void Rigidbody::setUseGravity(bool on) {
  // Writing the same value again must not wake a resting body.
  if (on == useGravity_) return;
  useGravity_ = on;
  if (rec_) FindScene(world())->BodySettingsChanged(*this);
}

void Rigidbody::setIsKinematic(bool on) {
  if (on == isKinematic_) return;
  isKinematic_ = on;
  if (rec_) FindScene(world())->BodyStructureChanged(*this);
}

void Rigidbody::setConstraints(RigidbodyConstraints c) {
  constraints_ = c;
  if (rec_) FindScene(world())->BodySettingsChanged(*this);
}

void Rigidbody::setMaxAngularVelocity(float radPerSecond) {
  // Only stored: the scene is not told, so the call neither wakes the body nor marks it for
  // rebuilding.
  maxAngularVelocity_ = std::max(radPerSecond, 0.0f);
}

void Rigidbody::setSleepThreshold(float metresPerSecond) {
  sleepThreshold_ = std::max(metresPerSecond, 0.0f);
  if (rec_) FindScene(world())->BodySettingsChanged(*this);
}

void Rigidbody::setCollisionDetectionMode(CollisionDetectionMode mode) {
  detectionMode_ = mode;
  if (rec_) FindScene(world())->BodySettingsChanged(*this);
}

// ---- state ----------------------------------------------------------------------------------

Vector3 Rigidbody::velocity() const {
  // Catches up first, so a pose written since the last step reads as the teleport it is (a
  // kinematic body put down by a hand stands still).
  if (BodyRec* b = Built()) return FromBt(b->body->getLinearVelocity());
  return velocity_;
}

void Rigidbody::setVelocity(Vector3 v) {
  if (!Accepts("velocity", kVelocity, {v.x, v.y, v.z})) return;
  velocity_ = v;
  // The value is already stored, so velocity() can return it while there is no built body. This
  // checks the record directly instead of calling Built(), so setting a velocity never triggers a
  // Sync.
  if (isKinematic_ || !rec_ || !rec_->built) return;
  // Bullet does not apply the linear factor in this setter, so frozen axes are cleared here: (3,
  // 4, 5) with Y frozen becomes (3, 0, 5).
  rec_->body->setLinearVelocity(ToBt(v) * FreeAxes(constraints_, false));
  rec_->body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
  if (BodyRec* b = Built()) return FromBt(b->body->getAngularVelocity());
  return angularVelocity_;
}

void Rigidbody::setAngularVelocity(Vector3 w) {
  if (!Accepts("angular velocity", kAngularVelocity, {w.x, w.y, w.z})) return;
  angularVelocity_ = w;
  if (isKinematic_ || !rec_ || !rec_->built) return;
  rec_->body->setAngularVelocity(ToBt(w) * FreeAxes(constraints_, true));
  rec_->body->activate(true);
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
  const Vector3 v = velocity();
  const Vector3 w = angularVelocity();
  // Spin adds the cross product of angular velocity and the arm from the centre of mass: w = (0,
  // 2, 0) with an arm of (1, 0, 0) adds (0, 0, -2).
  return v + Vector3::Cross(w, worldPoint - worldCenterOfMass());
}

Vector3 Rigidbody::position() const {
  return transform().position();
}
void Rigidbody::setPosition(Vector3 p) {
  if (!Accepts("position", kPosition, {p.x, p.y, p.z})) return;
  // Writing the transform changes its pose stamp, which the next Sync takes as a teleport;
  // MovePosition instead leaves a target on the record.
  transform().setPosition(p);
}
Quaternion Rigidbody::rotation() const {
  return transform().rotation();
}
void Rigidbody::setRotation(Quaternion q) {
  if (!Accepts("rotation", kRotation, {q.x, q.y, q.z, q.w})) return;
  transform().setRotation(q);
}

// A custom centre wins even before the body is built. Otherwise the built body's own centre is
// used, or zero when there is none.
Vector3 Rigidbody::centerOfMass() const {
  if (customCenterOfMass_) return centerOfMass_;
  if (BodyRec* b = Built()) return FromBt(b->com);
  return Vector3::zero();
}

void Rigidbody::setCenterOfMass(Vector3 local) {
  if (!Accepts("centre of mass", kCenterOfMass, {local.x, local.y, local.z})) return;
  centerOfMass_ = local;
  customCenterOfMass_ = true;
  // Collider poses inside the body are stored relative to this centre, so moving it needs a
  // rebuild.
  if (rec_) FindScene(world())->BodyStructureChanged(*this);
}

void Rigidbody::ResetCenterOfMass() {
  customCenterOfMass_ = false;
  if (rec_) FindScene(world())->BodyStructureChanged(*this);
}

Vector3 Rigidbody::worldCenterOfMass() const {
  const Transform& t = transform();
  // The object's scale is not applied, so the local centre is in world-sized units along the
  // object's axes.
  return t.position() + t.rotation() * centerOfMass();
}

// ---- forces ---------------------------------------------------------------------------------

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  if (!Accepts("force", kForce, {force.x, force.y, force.z})) return;
  if (isKinematic_) return;
  BodyRec* b = Built();
  if (!b) return;
  btRigidBody& body = *b->body;
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force:
      body.applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      // Bullet divides by mass again when it integrates: mass 2 and acceleration 3 give a force of
      // 6.
      body.applyCentralForce(f * mass_);
      break;
    case ForceMode::Impulse:
      body.applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      // Mass plays no part here. The linear factor is applied by hand because the setter would
      // otherwise move frozen axes.
      body.setLinearVelocity(body.getLinearVelocity() + f * body.getLinearFactor());
      break;
  }
  // A sleeping body is not integrated, so it has to be woken for the push to show.
  body.activate(true);
}

void Rigidbody::AddRelativeForce(Vector3 localForce, ForceMode mode) {
  AddForce(transform().rotation() * localForce, mode);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPosition, ForceMode mode) {
  if (!Accepts("force at a position", kForce,
               {force.x, force.y, force.z, worldPosition.x, worldPosition.y, worldPosition.z}))
    return;
  if (isKinematic_) return;
  BodyRec* b = Built();
  if (!b) return;
  btRigidBody& body = *b->body;
  const btVector3 f = ToBt(force);
  // The arm starts at the centre of mass, not the object's origin; a force through that centre
  // gives no torque.
  const btVector3 arm = ToBt(worldPosition) - body.getCenterOfMassPosition();
  // Bullet's own off-centre calls scale the torque by the linear factor, so a body whose
  // position is frozen would not turn at all; the torque is applied separately instead.
  const bool continuous = mode == ForceMode::Force || mode == ForceMode::Acceleration;
  // Both mass-independent modes are scaled by mass so that Bullet's division cancels it: mass 2
  // and a velocity change of 3 become an impulse of 6.
  const btVector3 applied =
      (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) ? f * mass_ : f;
  if (continuous) {
    body.applyCentralForce(applied);
    body.applyTorque(arm.cross(applied));
  } else {
    body.applyCentralImpulse(applied);
    body.applyTorqueImpulse(arm.cross(applied));
  }
  body.activate(true);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
  if (!Accepts("torque", kTorque, {torque.x, torque.y, torque.z})) return;
  if (isKinematic_) return;
  BodyRec* b = Built();
  if (!b) return;
  btRigidBody& body = *b->body;
  const btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force:
      body.applyTorque(t);
      break;
    case ForceMode::Acceleration: {
      // Torque that gives this angular acceleration: the world inertia tensor times it.
      const btVector3 inv = body.getInvInertiaDiagLocal();
      // An axis with zero inverse inertia cannot be turned by torque; it stays 0 here, which also
      // avoids dividing by zero.
      const btVector3 inertia(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0,
                              inv.z() > 0 ? 1 / inv.z() : 0);
      const btMatrix3x3& r = body.getWorldTransform().getBasis();
      // The diagonal inertia holds only in body axes, so the vector is rotated into them, scaled
      // and rotated back. With inverse inertia 0.5 on an axis, inertia is 2 and an acceleration of
      // 3 needs a torque of 6.
      body.applyTorque(r * (inertia * (r.transpose() * t)));
      break;
    }
    case ForceMode::Impulse:
      body.applyTorqueImpulse(t);
      break;
    case ForceMode::VelocityChange:
      body.setAngularVelocity(body.getAngularVelocity() + t * body.getAngularFactor());
      break;
  }
  body.activate(true);
}

void Rigidbody::AddRelativeTorque(Vector3 localTorque, ForceMode mode) {
  AddTorque(transform().rotation() * localTorque, mode);
}

// Strength falls linearly to nothing at the radius: force 400, radius 10 and distance 2.5 give 400
// * 0.75 = 300. A radius of zero or less means no falloff and no limit. The push acts at the
// centre of mass, so it adds no spin.
void Rigidbody::AddExplosionForce(float force, Vector3 position, float radius,
                                  float upwardsModifier, ForceMode mode) {
  if (!Accepts("explosion", kExplosion,
               {force, position.x, position.y, position.z, radius, upwardsModifier}))
    return;
  if (isKinematic_ || !rec_) return;
  const Vector3 center = worldCenterOfMass();
  const float distance = Vector3::Distance(center, position);
  float falloff = 1;
  if (radius > 0) {
    if (distance >= radius) return;
    falloff = 1 - distance / radius;
  }
  // Lowering the origin by upwardsModifier tilts the push upwards, but the falloff still uses the
  // real distance.
  Vector3 direction = (center - (position - Vector3::up() * upwardsModifier)).normalized();
  // A centre exactly on the origin has no direction, so the body is pushed straight up.
  if (direction.sqrMagnitude() == 0) direction = Vector3::up();
  AddForce(direction * (force * falloff), mode);
}

// ---- kinematic moves, sleeping, sweeps ------------------------------------------------------

void Rigidbody::MovePosition(Vector3 target) {
  if (!Accepts("move to position", kMovePosition, {target.x, target.y, target.z})) return;
  if (!rec_) {
    transform().setPosition(target);
    return;
  }
  // The target waits on the record and the transform is left alone; a second call before it is
  // used replaces the first.
  rec_->hasMovePosition = true;
  rec_->movePosition = target;
}

void Rigidbody::MoveRotation(Quaternion target) {
  if (!Accepts("move to rotation", kMoveRotation, {target.x, target.y, target.z, target.w})) return;
  if (!rec_) {
    transform().setRotation(target);
    return;
  }
  rec_->hasMoveRotation = true;
  rec_->moveRotation = target;
}

void Rigidbody::Sleep() {
  // Any pending Sync must run before the body is put to sleep, since a teleport or settings change
  // there would wake it again.
  BodyRec* b = Built();
  if (!b || isKinematic_) return;
  // Cleared so that the body does not resume its old motion when it wakes.
  b->body->setLinearVelocity(btVector3(0, 0, 0));
  b->body->setAngularVelocity(btVector3(0, 0, 0));
  b->body->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  // WakeBody only sets forceAwake on a kinematic body, which IsSleeping() checks.
  if (BodyRec* b = Built()) FindScene(world())->WakeBody(*b);
}

// Reports the state as it stands, without a Sync. A kinematic body with a waiting move, a wake
// request or a teleport counts as awake even if Bullet has it asleep.
bool Rigidbody::IsSleeping() const {
  if (!rec_ || !rec_->built) return false;
  if (isKinematic_)
    return !rec_->hasMovePosition && !rec_->hasMoveRotation && !rec_->forceAwake &&
           !rec_->teleported && rec_->body->getActivationState() == ISLAND_SLEEPING;
  return !rec_->body->isActive();
}

bool Rigidbody::SweepTest(Vector3 direction, RaycastHit& hit, float maxDistance,
                          QueryTriggerInteraction triggers) {
  BodyRec* b = Built();
  // With no built body, hit is left untouched.
  if (!b) return false;
  return FindScene(world())->SweepTest(*b, direction, hit, maxDistance, triggers);
}

}  // namespace rw
