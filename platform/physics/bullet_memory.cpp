#include "bullet_memory.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <type_traits>

#include "bullet.h"

namespace rw::physics_detail {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

// Every block carries a header in the 16 bytes before it: its size class, and for a block
// straight from the heap where its storage starts. Bullet asks for 16-byte alignment; blocks that
// need more, and blocks above the largest class, go straight to the heap.
//
// Classes: 16-byte steps up to 640 bytes (shapes, proxies, tree nodes, collision algorithms),
// then powers of two from 1 KiB to 4 MiB (the arrays Bullet grows by doubling).
constexpr size_t kHeader = 16;
constexpr size_t kStep = 16;
constexpr uint32_t kSmallClasses = 40;  // up to 640 bytes
constexpr size_t kLargeFirst = 1024;
constexpr uint32_t kLargeClasses = 13;  // 1 KiB .. 4 MiB
constexpr uint32_t kClasses = kSmallClasses + kLargeClasses;
constexpr uint32_t kDirect = ~0u;
constexpr size_t kMinChunk = size_t{256} << 10;

struct Header {
  void* storage;  // direct blocks only
  uint32_t sizeClass;
};
static_assert(sizeof(Header) <= kHeader);

struct FreeBlock {
  FreeBlock* next;
};

constexpr size_t ClassBytes(uint32_t c) {
  return c < kSmallClasses ? (c + 1) * kStep : kLargeFirst << (c - kSmallClasses);
}

uint32_t ClassOf(size_t size) {
  if (size <= kSmallClasses * kStep)
    return size == 0 ? 0 : static_cast<uint32_t>((size + kStep - 1) / kStep - 1);
  for (uint32_t c = kSmallClasses; c < kClasses; ++c)
    if (size <= ClassBytes(c)) return c;
  return kDirect;
}

struct Pool {
  FreeBlock* free[kClasses] = {};
  std::byte* at = nullptr;  // the uncarved rest of the newest chunk
  size_t left = 0;
  BulletMemoryStats stats;

  // A block of class c (its header room included) as the start of its storage.
  static void* Block(std::byte* storage, uint32_t c) {
    void* block = storage + kHeader;
    *reinterpret_cast<Header*>(storage) = {nullptr, c};
    return block;
  }

  // Whatever is left of the newest chunk becomes free blocks, largest classes first, so no room
  // is lost when a larger chunk takes its place.
  void CarveRest() {
    for (uint32_t c = kClasses; c-- > 0 && left >= kHeader + ClassBytes(0);) {
      const size_t bytes = kHeader + ClassBytes(c);
      while (left >= bytes) {
        auto* block = static_cast<FreeBlock*>(Block(at, c));
        block->next = free[c];
        free[c] = block;
        at += bytes;
        left -= bytes;
      }
    }
  }

  // A chunk that grows the pool is at least as large as all before it together, so growth takes
  // ever fewer; a reserved one is as large as asked.
  void NewChunk(size_t atLeast, bool growth) {
    CarveRest();
    size_t bytes = std::max(atLeast, kMinChunk);
    if (growth) bytes = std::max(bytes, stats.chunkBytes);
    bytes = (bytes + kStep - 1) / kStep * kStep;
    // operator new gives 16-byte alignment, and every block's size is a multiple of 16.
    at = static_cast<std::byte*>(::operator new(bytes));
    left = bytes;
    stats.chunkBytes += bytes;
    ++stats.chunks;
  }

  void* Take(uint32_t c) {
    const size_t bytes = kHeader + ClassBytes(c);
    stats.inUseBytes += bytes;
    stats.peakBytes = std::max(stats.peakBytes, stats.inUseBytes);
    if (FreeBlock* block = free[c]) {
      free[c] = block->next;
      return block;
    }
    if (left < bytes) NewChunk(bytes, true);
    void* block = Block(at, c);
    at += bytes;
    left -= bytes;
    return block;
  }

  void Give(void* block, uint32_t c) {
    stats.inUseBytes -= kHeader + ClassBytes(c);
    auto* f = static_cast<FreeBlock*>(block);
    f->next = free[c];
    free[c] = f;
  }
};

static_assert(std::is_trivially_destructible_v<Pool>);

Pool& ThePool() {
  // Trivially destructible, so Bullet objects in static storage may still free into it after
  // main returns.
  static Pool pool;
  return pool;
}

Header& HeaderOf(void* block) {
  return *reinterpret_cast<Header*>(static_cast<std::byte*>(block) - kHeader);
}

void* Allocate(size_t size, int alignment) {
  const size_t align = alignment > 0 ? static_cast<size_t>(alignment) : 1;
  const uint32_t sizeClass = ClassOf(size);
  if (align <= kHeader && sizeClass != kDirect) return ThePool().Take(sizeClass);
  void* storage = ::operator new(size + align + kHeader);
  auto at = reinterpret_cast<uintptr_t>(storage) + kHeader;
  at = (at + align - 1) / align * align;
  void* block = reinterpret_cast<void*>(at);
  HeaderOf(block) = {storage, kDirect};
  return block;
}

void Free(void* block) {
  if (!block) return;
  const Header header = HeaderOf(block);
  if (header.sizeClass == kDirect) {
    ::operator delete(header.storage);
    return;
  }
  ThePool().Give(block, header.sizeClass);
}

const bool gInstalled = [] {
  if (kPooled) btAlignedAllocSetCustomAligned(Allocate, Free);
  return kPooled;
}();

}  // namespace

bool BulletMemoryPooled() {
  return gInstalled;
}

BulletMemoryStats BulletMemory() {
  if (!gInstalled) return {};
  return ThePool().stats;
}

void ReserveBulletMemory(size_t bytes) {
  if (!gInstalled) return;
  Pool& pool = ThePool();
  // What is not in use is in the free lists or not carved yet: the blocks a scene that left gave
  // back serve the next one, so loading the same scene again reserves nothing more.
  const size_t idle = pool.stats.chunkBytes - pool.stats.inUseBytes;
  if (idle < bytes) pool.NewChunk(bytes - idle, false);
}

}  // namespace rw::physics_detail
