#pragma once
// The physics world of a World: steps the simulation once per fixed step and reports trigger and
// contact events to behaviours. Get it with world.system<PhysicsWorld>(); colliders and bodies
// create it when they first join.
//
// Each fixed step (after OnFixedUpdate and the fixed-step routines):
//  1. Pending changes are applied: transforms that game code moved (static colliders follow,
//     bodies teleport), new, changed and removed colliders, bodies and joints, MovePosition.
//  2. The simulation advances by exactly one fixed step.
//  3. Dynamic and moved kinematic bodies write their poses into their transforms.
//  4. Events are worked out from the exact contact state of the step and dispatched: trigger
//     enters, stays, exits, then contact begins, stays, ends; within each kind, pairs in order of
//     their colliders' physicsId. Every event goes first to the side with the lower id.
// With time scale 0 no fixed step runs, so nothing moves and no event is sent.
//
// Event rules:
//  - A pair of colliders in which at least one is a trigger is a trigger pair: it reports
//    OnTriggerEnter once when the shapes start to overlap, OnTriggerStay on every fixed step while
//    they overlap, and OnTriggerExit once when they stop. Every such pair reports, whether or not
//    either side has a body: a static trigger box sees a fingertip on a kinematic hand, a ball,
//    the player's body collider moved by its transform, or another static collider.
//  - A pair of solid colliders of which at least one has a rigid body reports OnContactBegin once
//    when they come within 1 cm (contacts are predicted slightly before they touch),
//    OnContactStay on every step while they stay that close and OnContactEnd once afterwards.
//    Two static colliders never make a contact.
//  - A hook goes to every behaviour on the collider's object and, if different, on the object of
//    its attached rigid body, whether the behaviour is enabled or not, but never to behaviours
//    on objects marked for destruction.
//  - A collider that leaves the simulation ends its pairs. Disabling it, deactivating its object
//    or removing its body's collider from play: the exits and ends come with the next step's
//    events, to both sides (a disabled and re-enabled collider that still overlaps within the
//    same frame continues its pairs). Destroying it (or its object): the exits and ends are sent
//    at once, during the end-of-frame destruction, to the sides that are not being destroyed.
//  - A collider that joins overlapping something reports enter at the next step.
//  - Sleeping bodies keep their pairs: a ball resting in a trigger keeps getting stay.
//  - Hooks may change the world (destroy, disable, create, teleport, query): the step's events
//    are collected before the first hook runs and are all delivered.
//
// Collision layers: a collider is on its object's layer (a body's solid colliders all use the
// layer of the body's object). IgnoreLayerCollision makes two layers pass through each other
// and report nothing to each other; queries take a LayerMask.

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/run_order.h"
#include "platform/core/world.h"
#include "platform/physics/physics_query.h"

namespace rw {

// What a scene has taking part in the simulation at its busiest, declared as it loads (see
// PhysicsWorld::Reserve).
struct PhysicsBudget {
  int bodies = 0;     // rigid bodies at once
  int colliders = 0;  // colliders at once, static ones and those of bodies
};

// The simulation's own memory, for benchmarks and budget sizing.
struct PhysicsMemory {
  size_t heapChunks = 0;   // chunks the simulation's memory pool has taken from the heap
  size_t chunkBytes = 0;   // their bytes together
  size_t inUseBytes = 0;   // in use by the simulation now
  size_t peakBytes = 0;    // the most ever in use at once
  size_t bodyRecords = 0;  // body records, live and kept for reuse
  size_t colliderRecords = 0;
};

class Collider;
namespace physics_detail {
class Scene;
struct SceneAccess;
}  // namespace physics_detail

class PhysicsWorld final : public WorldSystem {
 public:
  // Physics runs late among the fixed-step systems, after anything that moves objects.
  static constexpr int kOrder = run_order::kPhysics;

  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  int order() const override { return kOrder; }
  void FixedStep(World& world) override;

  Vector3 gravity() const;
  void setGravity(Vector3 g);  // wakes every dynamic body
  // Relative speed (m/s) below which contacts do not bounce; 2 by default. Changes take effect
  // at the next step.
  float bounceThreshold() const;
  void setBounceThreshold(float metresPerSecond);

  // Layers 0..31. Ignoring is symmetric.
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;

  // The first collider the ray from `origin` along `direction` meets within `maxDistance`.
  bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
               float maxDistance = kInfiniteDistance, LayerMask layers = kAllLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
  // As Raycast, for a sphere of `radius` swept from `origin`.
  bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                  float maxDistance = kInfiniteDistance, LayerMask layers = kAllLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
  // Replaces `results` with every collider that touches or overlaps the sphere, in physicsId
  // order; returns their count. Reuse one vector to avoid allocating.
  int OverlapSphere(Vector3 center, float radius, std::vector<Collider*>& results,
                    LayerMask layers = kAllLayers,
                    QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

  // Makes room for a scene's busiest moment before it comes: records for that many bodies and
  // colliders (kept for reuse once they leave), room in the lists that hold them, and memory for
  // their simulation objects, pairs and the step's arrays (about 2 KiB a body and 1 KiB a
  // collider). A scene that stays within its budget spawns and steps without a heap allocation;
  // one that goes over grows as it goes (a chunk at a time, each as large as all before it).
  // Only ever grows; a second call with the same budget, or the same scene loaded again, takes
  // nothing more. Scene builders call it with their peak; every scene, once loaded, gets room
  // for a quarter more bodies and colliders than it starts with (and a few besides) on its own.
  void Reserve(const PhysicsBudget& budget);
  // The simulation's memory pool, shared by every physics world of the process.
  PhysicsMemory memory() const;

 private:
  // The simulation itself is the physics area's own (platform/physics/access.h reaches it).
  friend struct physics_detail::SceneAccess;
  physics_detail::Scene& scene() { return *scene_; }

  std::unique_ptr<physics_detail::Scene> scene_;
  World& world_;
  int sceneLoadedListener_ = 0;
};

}  // namespace rw
