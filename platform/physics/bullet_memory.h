#pragma once
// Bullet's own allocations (bodies, shapes, broadphase proxies and tree nodes, pair and manifold
// arrays) go through free lists of a few size classes, so a body that leaves and another that
// joins (a pooled prefab spawned again) reuse the same blocks instead of the heap. Blocks come
// from operator new when a list is empty and are kept for reuse, never given back. Installed
// before main, ahead of any Bullet allocation. Sanitizer builds leave Bullet on the heap, so the
// sanitizer still sees its every block.

namespace rw::physics_detail {

// True when the pool is in use (false in sanitizer builds).
bool BulletMemoryPooled();

}  // namespace rw::physics_detail
