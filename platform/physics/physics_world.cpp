/*
 * Gives a world its physics by forwarding steps, settings and queries to a Scene that it creates
 * and owns. It keeps no physics state of its own beyond that scene, a reference to the world and
 * the handle of a scene-loaded listener. The world must outlive this object, because the
 * destructor still calls it.
 */
#include "platform/physics/physics_world.h"

#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "scene.h"

namespace rw {

PhysicsWorld::PhysicsWorld(World& world)
    : scene_(std::make_unique<physics_detail::Scene>(world)), world_(world) {
  // scene_ is initialized before this body runs, so the listener has a scene to call whenever a
  // load finishes.
  sceneLoadedListener_ =
      world.AddSceneLoadedListener([this](const std::string&) { scene_->KeepHeadroom(); });
}

PhysicsWorld::~PhysicsWorld() {
  // The listener captures this, so leaving it registered would let a later scene load call into a
  // destroyed object.
  world_.RemoveSceneLoadedListener(sceneLoadedListener_);
}

void PhysicsWorld::FixedStep(World& world) {
  // The step length comes from the world passed in, while the scene stays tied to the one given at
  // construction.
  scene_->Step(world.time().fixedDeltaTime);
}

Vector3 PhysicsWorld::gravity() const {
  return scene_->gravity();
}
void PhysicsWorld::setGravity(Vector3 g) {
  scene_->setGravity(g);
}
float PhysicsWorld::bounceThreshold() const {
  return scene_->bounceThreshold();
}
void PhysicsWorld::setBounceThreshold(float v) {
  scene_->setBounceThreshold(v);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  scene_->IgnoreLayerCollision(a, b, ignore);
}
bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  return scene_->GetIgnoreLayerCollision(a, b);
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           LayerMask layers, QueryTriggerInteraction triggers) {
  return scene_->Raycast(origin, direction, hit, maxDistance, layers, triggers);
}

bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                              float maxDistance, LayerMask layers,
                              QueryTriggerInteraction triggers) {
  return scene_->SphereCast(origin, radius, direction, hit, maxDistance, layers, triggers);
}

void PhysicsWorld::Reserve(const PhysicsBudget& budget) {
  scene_->Reserve(budget);
}

PhysicsMemory PhysicsWorld::memory() const {
  return scene_->memory();
}

int PhysicsWorld::OverlapSphere(Vector3 center, float radius, std::vector<Collider*>& results,
                                LayerMask layers, QueryTriggerInteraction triggers) {
  return scene_->OverlapSphere(center, radius, results, layers, triggers);
}

SceneObject& Contact::otherObject() const {
  // Dereferences collider without a check, so it must be set and still alive when this is called.
  return collider->sceneObject();
}

}  // namespace rw
