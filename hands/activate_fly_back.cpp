/*
 * Switches LockToPoint's outsideOfArea flag as tagged objects cross the trigger, off on entry and
 * on on exit. Separately, the player crossing an air hockey area changes the bounce threshold of
 * the physics world.
 */
#include "hands/activate_fly_back.h"

#include "hands/lock_to_point.h"
#include "platform/core/log.h"
#include "platform/core/validation.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

void ActivateFlyBack::OnTriggerEnter(rw::Collider& other) {
  const rw::SceneObject& o = other.sceneObject();
  if (airHockey && o.tag() == "ThePlayer") {
    // The threshold belongs to the whole physics world, so other contacts are affected too until
    // the exit handler sets it to 2.
    world().system<rw::PhysicsWorld>().setBounceThreshold(0.01f);
    rw::Log("bounceChangedAir");
  }
  if (o.tag() == tagName)
    if (LockToPoint* lock = o.GetComponent<LockToPoint>()) lock->outsideOfArea = false;
}

void ActivateFlyBack::OnTriggerExit(rw::Collider& other) {
  const rw::SceneObject& o = other.sceneObject();
  if (airHockey && o.tag() == "ThePlayer") {
    world().system<rw::PhysicsWorld>().setBounceThreshold(2);
    rw::Log("bounceChangedBack");
  }
  if (o.tag() == tagName)
    if (LockToPoint* lock = o.GetComponent<LockToPoint>()) lock->outsideOfArea = true;
}

void ActivateFlyBack::Validate(rw::Validator& v) const {
  v.NotEmpty(tagName, "tagName");
}
