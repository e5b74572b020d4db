#pragma once
// The one place the physics area includes Bullet, plus conversions between its maths and ours.
// Our world is left-handed and Bullet's formulas are handedness-free: the numbers map one to one.

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "platform/core/maths.h"

namespace rw::physics_detail {

inline btVector3 ToBt(Vector3 v) {
  return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quaternion q) {
  return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
  return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform ToBt(Vector3 p, Quaternion q) {
  return btTransform(ToBt(q), ToBt(p));
}

}  // namespace rw::physics_detail
