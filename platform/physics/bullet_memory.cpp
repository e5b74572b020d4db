#include "bullet_memory.h"

#include <cstddef>
#include <cstdint>
#include <new>

#include "bullet.h"

namespace rw::physics_detail {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

// Every block carries a header in the 16 bytes before it: where its storage starts and its size
// class. Bullet asks for 16-byte alignment; any other alignment, and blocks above the largest
// class, go straight to operator new.
constexpr size_t kHeader = 16;
constexpr size_t kClassStep = 16;
constexpr uint32_t kClasses = 40;  // up to 640 bytes
constexpr uint32_t kDirect = ~0u;

struct Header {
  void* storage;
  uint32_t sizeClass;
};
static_assert(sizeof(Header) <= kHeader);

struct FreeBlock {
  FreeBlock* next;
};
FreeBlock* gFree[kClasses] = {};

Header& HeaderOf(void* block) {
  return *reinterpret_cast<Header*>(static_cast<std::byte*>(block) - kHeader);
}

void* Allocate(size_t size, int alignment) {
  const size_t align = alignment > 0 ? static_cast<size_t>(alignment) : 1;
  const uint32_t sizeClass =
      size == 0 ? 0 : static_cast<uint32_t>((size + kClassStep - 1) / kClassStep - 1);
  if (align <= kHeader && sizeClass < kClasses) {
    if (FreeBlock* block = gFree[sizeClass]) {
      gFree[sizeClass] = block->next;
      return block;
    }
    // operator new gives 16-byte alignment, so the block after the header has it too.
    void* storage = ::operator new(kHeader + (sizeClass + 1) * kClassStep);
    void* block = static_cast<std::byte*>(storage) + kHeader;
    HeaderOf(block) = {storage, sizeClass};
    return block;
  }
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
  auto* free = static_cast<FreeBlock*>(block);
  free->next = gFree[header.sizeClass];
  gFree[header.sizeClass] = free;
}

const bool gInstalled = [] {
  if (kPooled) btAlignedAllocSetCustomAligned(Allocate, Free);
  return kPooled;
}();

}  // namespace

bool BulletMemoryPooled() {
  return gInstalled;
}

}  // namespace rw::physics_detail
