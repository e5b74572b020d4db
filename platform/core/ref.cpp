/*
 * Lets a reference notice that its object is gone: an Object takes a slot in a process-wide table,
 * and ResolveRef yields the target only while the reference's generation matches the slot's.
 */
#include "platform/core/ref.h"

#include <vector>

namespace rw {

namespace {
struct RefSlot {
  Object* target = nullptr;
  uint32_t generation = 1;
};
// One table for the process; slot 0 is never handed out.
std::vector<RefSlot>& Table() {
  static std::vector<RefSlot> table(1);
  return table;
}
std::vector<uint32_t>& FreeList() {
  static std::vector<uint32_t> free;
  return free;
}
}  // namespace

Object::Object() {
  auto& free = FreeList();
  if (!free.empty()) {
    refIndex_ = free.back();
    free.pop_back();
  } else {
    Table().emplace_back();
    refIndex_ = static_cast<uint32_t>(Table().size() - 1);
  }
  // Looked up only now, since emplace_back may move the slots.
  RefSlot& slot = Table()[refIndex_];
  slot.target = this;
  refGeneration_ = slot.generation;
}

Object::~Object() {
  RefSlot& slot = Table()[refIndex_];
  slot.target = nullptr;
  // References issued so far stop matching, even once another object reuses the slot.
  ++slot.generation;
  if (slot.generation == 0) slot.generation = 1;  // 0 means "never set"
  FreeList().push_back(refIndex_);
}

// Cuts off the references handed out so far while the object lives on in its slot.
void Object::Reissue() {
  RefSlot& slot = Table()[refIndex_];
  ++slot.generation;
  if (slot.generation == 0) slot.generation = 1;
  refGeneration_ = slot.generation;
}

namespace detail {
Object* ResolveRef(uint32_t index, uint32_t generation) {
  const auto& table = Table();
  if (index >= table.size()) return nullptr;
  const RefSlot& slot = table[index];
  return slot.generation == generation ? slot.target : nullptr;
}
}  // namespace detail

}  // namespace rw
