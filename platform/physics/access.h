#pragma once
// How components reach their world's physics scene.

#include "platform/physics/physics_world.h"
#include "scene.h"

namespace rw::physics_detail {

// Creates the physics world on first use.
inline Scene& SceneOf(World& world) {
  return world.system<PhysicsWorld>().scene();
}
// Null when the world has none (nothing ever joined the simulation).
inline Scene* FindScene(World& world) {
  PhysicsWorld* p = world.findSystem<PhysicsWorld>();
  return p ? &p->scene() : nullptr;
}

}  // namespace rw::physics_detail
