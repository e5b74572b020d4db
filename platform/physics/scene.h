#pragma once
// The simulation behind PhysicsWorld: the Bullet world, the records of every collider, body and
// joint taking part, the step, the events and the queries.
//
// Components report changes as they happen; the scene applies them in Sync(), which runs at the
// start of every step and of every query. Removals take effect in Bullet at once; records are
// freed at the end of the next Sync, once no Bullet shape refers to them any more.

#include <array>
#include <memory>
#include <vector>

#include "bullet.h"
#include "platform/core/world.h"
#include "platform/physics/contact.h"
#include "platform/physics/physics_query.h"
#include "platform/physics/physics_world.h"
#include "records.h"

namespace rw::physics_detail {

class Scene;

// Volume of a shape in cubic metres (bounding box volume for hulls and meshes).
float ShapeVolume(const btCollisionShape& shape);

// Bullet's solver sizes some of its scratch arrays to the exact count of the step, so a scene
// that stirs (a hand sweeping through balls) keeps finding new maximums and reallocating. Their
// room is reserved up front instead, growing in doubling steps as bodies join.
class Solver : public btSequentialImpulseConstraintSolver {
 public:
  void Reserve(int bodies, int joints);
};

// Decides which broadphase pairs exist: layers, the trigger rule, a body's own colliders.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

class Scene {
 public:
  explicit Scene(World& world);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  World& world() { return world_; }

  // ---- components ----
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void ColliderDestroyed(Collider& c);
  void ColliderShapeChanged(Collider& c);
  void ColliderTriggerChanged(Collider& c);
  void ColliderMaterialChanged(Collider& c);

  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);
  // Mass, kinematic flag or centre of mass changed: the body is rebuilt at the next Sync.
  void BodyStructureChanged(Rigidbody& rb);
  // Drag, gravity flag, constraints, sleeping, detection mode: applied at once when built.
  void BodySettingsChanged(Rigidbody& rb);
  void WakeBody(BodyRec& b);
  // Builds what is pending so a call on a body just added acts at once; null if not possible.
  BodyRec* EnsureBuilt(Rigidbody& rb);

  void AddJoint(HingeJoint& j);
  void RemoveJoint(HingeJoint& j);
  void JointChanged(HingeJoint& j, bool reseat);

  // ---- world settings ----
  Vector3 gravity() const { return gravity_; }
  void setGravity(Vector3 g);
  float bounceThreshold() const { return bounceThreshold_; }
  void setBounceThreshold(float v);
  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool GetIgnoreLayerCollision(int a, int b) const;
  int LayerGroup(int layer) const { return static_cast<int>(1u << (layer & 31)); }
  int LayerMaskFor(int layer) const { return static_cast<int>(layerMasks_[layer & 31]); }

  // ---- budgets (PhysicsWorld::Reserve) ----
  void Reserve(const PhysicsBudget& budget);
  // Once a scene has loaded: room for a quarter more than it has (and a few besides).
  void KeepHeadroom();
  PhysicsMemory memory() const;

  // ---- stepping ----
  void Sync();
  void Step(float dt);

  // ---- queries ----
  bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
               LayerMask layers, QueryTriggerInteraction triggers);
  bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                  float maxDistance, LayerMask layers, QueryTriggerInteraction triggers);
  int OverlapSphere(Vector3 center, float radius, std::vector<Collider*>& results, LayerMask layers,
                    QueryTriggerInteraction triggers);
  bool SweepTest(BodyRec& body, Vector3 direction, RaycastHit& hit, float maxDistance,
                 QueryTriggerInteraction triggers);

  // ---- helpers shared by the components ----
  // The collider a Bullet object and child index stand for (null for foreign objects).
  static ColliderRec* ColliderAt(const btCollisionObject* object, int childIndex);
  static btTransform ColliderWorldPose(const Collider& c);
  static btTransform ObjectPose(const Transform& t);
  float JointAngleDegrees(const JointRec& j) const;
  float JointVelocityDegrees(const JointRec& j) const;
  // The spring target as the hinge will chase it (see hinge_joint.h), in degrees.
  static float EffectiveTargetDegrees(const HingeJoint& h);
  static ColliderRec* ColliderOfWrapper(const btCollisionObjectWrapper* w);

 private:
  // sync
  void ApplyLayerChanges();
  void SyncCollider(ColliderRec& rec);
  void SyncBody(BodyRec& b);
  BodyRec* FindBodyFor(const Collider& c) const;
  void Attach(ColliderRec& rec);
  void Detach(ColliderRec& rec);
  void PlaceStatic(ColliderRec& rec);
  void RemoveObject(ColliderRec& rec);
  void AddObject(ColliderRec& rec);
  void RefreshObject(ColliderRec& rec);
  void WakeStatic(ColliderRec& rec);
  // Wakes the dynamic bodies around an object whose pairs are about to be rebuilt or dropped:
  // Bullet would otherwise leave a sleeping body resting on something that is gone.
  void WakeAround(const btCollisionObject& object);
  void BuildShape(ColliderRec& rec);
  // Spheres and capsules change size without a new shape (a body capsule that follows the
  // head's height changes every step). False when the shape must be built anew.
  bool ResizeInPlace(ColliderRec& rec);
  // A recycled record's kept shape, resized in place, when it is of the kind the collider needs.
  bool ReuseShape(ColliderRec& rec);
  // Records of colliders and bodies that left, kept with their Bullet objects (out of the world)
  // so that the next to join (a pooled prefab instance spawned again) takes them without
  // allocating.
  std::unique_ptr<ColliderRec> TakeColliderRec();
  std::unique_ptr<BodyRec> TakeBodyRec();
  // A collider on a kinematic body moved relative to it (the rig's body capsule following the
  // head): the compound's child or the trigger is moved where it is, without rebuilding the
  // body. False where only a rebuild will do (dynamic bodies, whose mass properties follow
  // their colliders, and single-shape bodies without a compound).
  bool MoveChildInPlace(ColliderRec& rec, const btTransform& relativeToObject);
  void RebuildBody(BodyRec& b);
  void ApplySettings(BodyRec& b);
  void Teleport(BodyRec& b);
  void RemoveBodyFromWorld(BodyRec& b);
  void DropJoints(BodyRec& b);
  void BuildJoint(JointRec& j);
  void ApplyJointParams(JointRec& j);
  void Compact();

  // step
  void PrepareStep(float dt);
  void ReadBack();
  void WriteBack(BodyRec& b);
  void KeepJointsAwake();
  void ForgetUnsolvedPoints();

  // events
  struct PairData;
  struct PairState;
  struct Event;
  void CollectPairs();
  void DiffPairs();
  void Dispatch();
  void RecountPairs();

  World& world_;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<Solver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
  PairFilter filter_;
  btEmptyShape emptyShape_;

  std::vector<std::unique_ptr<ColliderRec>> colliders_;  // in the order they joined
  std::vector<std::unique_ptr<BodyRec>> bodies_;
  std::vector<std::unique_ptr<JointRec>> joints_;
  std::vector<std::unique_ptr<ColliderRec>> spareColliders_;
  std::vector<std::unique_ptr<BodyRec>> spareBodies_;
  std::vector<ColliderRec*> awake_;  // static objects to put back to sleep after the step
  std::vector<Collider*> scratchColliders_;
  // Shapes replaced during a sync, freed at its end once nothing in Bullet points at them.
  std::vector<std::unique_ptr<btCollisionShape>> retiredShapes_;
  std::vector<std::unique_ptr<btCompoundShape>> retiredCompounds_;
  bool needsCompact_ = false;
  uint32_t nextColliderId_ = 1;
  int reservedBodies_ = 0;
  int reservedJoints_ = 0;
  uint32_t nextBodyId_ = 1;

  Vector3 gravity_{0, -9.81f, 0};
  float bounceThreshold_ = 2;
  std::array<uint32_t, 32> layerMasks_;
  uint32_t changedLayers_ = 0;
  float dampingStep_ = 0;  // the step length the bodies' damping was worked out for
  float lastStep_ = 1.0f / 72.0f;

  // Events: per step, the colliding pairs found in the manifolds (unsorted), their sorted order,
  // the merged current and previous pair lists, and the events between them.
  struct PairData {
    ColliderRec* a;
    ColliderRec* b;
    Vector3 relativeVelocity;  // b's minus a's
    Vector3 impulse;           // on a
    int count;
    std::array<ContactPoint, kMaxContactPoints> points;  // from a's side
  };
  struct PairState {
    uint64_t key;
    Ref<Collider> a, b;
    Ref<Rigidbody> bodyA, bodyB;
    bool trigger;
    uint32_t data;  // index into pairData_ in the step that found it
  };
  enum class EventKind : uint8_t {
    TriggerEnter,
    TriggerStay,
    TriggerExit,
    ContactBegin,
    ContactStay,
    ContactEnd
  };
  struct Event {
    EventKind kind;
    Ref<Collider> a, b;
    Ref<Rigidbody> bodyA, bodyB;
    int32_t data;  // pairData_ index, or -1 for an end without points
  };
  std::vector<PairData> pairData_;
  std::vector<std::pair<uint64_t, uint32_t>> order_;
  std::vector<PairState> current_;
  std::vector<PairState> previous_;
  std::vector<Event> events_;
  int dispatchDepth_ = 0;
  std::vector<Event> endingScratch_;  // ColliderDestroyed's list
  int endingDepth_ = 0;

  void SendEvent(const Event& e);
  void SendTrigger(EventKind kind, Collider& self, Rigidbody* selfBody, Collider& other);
  void SendContact(EventKind kind, Collider& self, Rigidbody* selfBody, Collider& other,
                   Rigidbody* otherBody, const PairData* data, bool flip);
};

}  // namespace rw::physics_detail
