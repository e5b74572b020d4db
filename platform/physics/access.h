#pragma once
// How components reach their world's physics scene.

#include "platform/physics/physics_world.h"
#include "scene.h"

namespace rw::physics_detail {

struct SceneAccess {
  static Scene& Of(PhysicsWorld& physics) { return physics.scene(); }
};

// Creates the physics world on first use.
inline Scene& SceneOf(World& world) {
  return SceneAccess::Of(world.system<PhysicsWorld>());
}
// Null when the world has none (nothing ever joined the simulation).
inline Scene* FindScene(World& world) {
  PhysicsWorld* p = world.findSystem<PhysicsWorld>();
  return p ? &SceneAccess::Of(*p) : nullptr;
}

}  // namespace rw::physics_detail
