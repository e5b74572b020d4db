#pragma once
// The record of one pooled prefab instance (see World's prefab notes in world.h).

#include <cstddef>
#include <vector>

namespace rw {
class SceneObject;
}

namespace rw::detail {

struct PooledInstance {
  int prefab = -1;  // index into the world's prefabs; -1 once freed
  // The instance's objects in the order its build created them; the root first.
  std::vector<SceneObject*> objects;
  // While the instance is being rebuilt: how many of `objects` the build has taken so far.
  size_t taken = 0;
  bool parking = false;  // its root is in the destroy pass that is running
};

}  // namespace rw::detail
