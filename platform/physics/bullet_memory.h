#pragma once
// Bullet's own allocations (bodies, shapes, broadphase proxies and tree nodes, and the arrays it
// grows: the pair cache, the island lists, the solver's pools) come from size classes carved out
// of large chunks. A freed block goes on its class's free list, so a body that leaves and another
// that joins (a pooled prefab instance spawned again) reuse the same blocks, and an array that
// grows takes a block from room already there. The heap is asked only for a new chunk, each at
// least as large as all before it together, so chunks come ever more rarely; Reserve asks for
// room up front (at a scene's load, from its declared budget) so a scene at its peak takes none.
// Blocks are kept for reuse, never given back. Installed before main, ahead of any Bullet
// allocation. Sanitizer builds leave Bullet on the heap, so the sanitizer still sees its every
// block.

#include <cstddef>

namespace rw::physics_detail {

// True when the pool is in use (false in sanitizer builds).
bool BulletMemoryPooled();

struct BulletMemoryStats {
  size_t chunkBytes = 0;  // taken from the heap for chunks, in all
  size_t chunks = 0;
  size_t inUseBytes = 0;  // in blocks handed to Bullet right now, headers and class rounding in
  size_t peakBytes = 0;   // the most ever in use at once
};
BulletMemoryStats BulletMemory();

// Makes sure the pool holds at least `bytes` beyond what is in use (in free blocks or room not
// yet carved), asking the heap for one chunk if it does not.
void ReserveBulletMemory(size_t bytes);

}  // namespace rw::physics_detail
