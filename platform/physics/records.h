#pragma once
// What the physics scene keeps per collider, body and joint. Components point at their record
// while they take part in the simulation; the scene owns the records.

#include <memory>
#include <vector>

#include "bullet.h"
#include "platform/core/ref.h"
#include "platform/physics/collider.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/rigidbody.h"

namespace rw::physics_detail {

struct BodyRec;
struct JointRec;

// btCollisionObject::getUserIndex() tells which record getUserPointer() points at.
enum ObjectKind : int { kUnknownObject = 0, kColliderObject = 1, kBodyObject = 2 };

struct ColliderRec {
  Collider* comp = nullptr;
  uint32_t id = 0;
  // The collider's own shape, scaled by its transform. Its user pointer is this record, so
  // contact callbacks find the collider of a compound child.
  std::unique_ptr<btCollisionShape> shape;
  // Triangle meshes: the scaled copy of the mesh that the shape points into.
  std::vector<float> meshVertices;
  std::vector<int> meshIndices;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  // Own collision object: a static collider, or a trigger attached to a body (a body's solid
  // colliders are children of the body's shape instead).
  std::unique_ptr<btCollisionObject> object;
  bool objectInWorld = false;

  BodyRec* body = nullptr;
  btTransform objPose = btTransform::getIdentity();      // relative to the body's object
  btTransform localToBody = btTransform::getIdentity();  // in the body's centre-of-mass frame

  uint32_t stamp = 0;  // transform poseStamp when the pose was last taken in
  Vector3 scale{1, 1, 1};
  btVector3 baseDims{0, 0, 0};  // capsule radius and half cylinder the shape was built with
  int layer = 0;
  bool trigger = false;  // as the simulation has it
  bool needsAttach = true;
  bool shapeDirty = true;
  bool shapeForBody = false;  // the shape was made for a moving body (hull, box features)
  bool awake = false;  // a static object woken for the coming step
  bool dead = false;
  bool recycled = false;  // taken from the spares: its kept shape may serve again
  // A convex hull's source, so a kept hull serves again only for the same mesh at the same scale.
  std::weak_ptr<const CollisionMesh> hullMesh;
  Vector3 hullScale{0, 0, 0};
  PhysicsMaterial material;
};

struct BodyRec {
  Rigidbody* comp = nullptr;
  uint32_t id = 0;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  btCollisionShape* currentShape = nullptr;
  std::vector<ColliderRec*> shapes;    // solid colliders, in compound child order
  std::vector<ColliderRec*> triggers;  // trigger colliders moving with the body
  std::vector<JointRec*> joints;
  btVector3 com{0, 0, 0};  // centre of mass in the object's frame
  float volume = 0;

  uint32_t stamp = 0;
  int layer = 0;
  bool inWorld = false;
  bool kinematicInWorld = false;
  bool needsRebuild = true;
  bool built = false;
  bool dead = false;

  bool hasMovePosition = false;
  bool hasMoveRotation = false;
  Vector3 movePosition;
  Quaternion moveRotation;
  bool teleported = false;     // placed by a pose write since the last step
  bool forceAwake = false;     // a kinematic body that must take part in the coming step
  bool movedThisStep = false;  // kinematic: moved by MovePosition/MoveRotation in this step
  bool activeBefore = false;
  btVector3 velocityBefore{0, 0, 0};
};

struct JointRec {
  HingeJoint* comp = nullptr;
  std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
  BodyRec* own = nullptr;
  BodyRec* connected = nullptr;
  // The joint frame in the own object's frame and in the connected object's frame (or the world),
  // taken when the joint first took hold; angle 0 is that pose.
  btTransform frameOwn = btTransform::getIdentity();
  btTransform frameConnected = btTransform::getIdentity();
  bool seated = false;
  bool needsBuild = true;
  bool paramsDirty = true;
  bool warned = false;
  bool dead = false;
};

}  // namespace rw::physics_detail
