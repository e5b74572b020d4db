#pragma once
// A list of pointers that keeps its order through removals, for the world's object and hook
// lists: adding appends, removing leaves a hole in constant time, and the holes are closed in one
// pass once they are a good part of the list.
//
// Each entry remembers its slot (SlotOf::Of(entry), kNoSlot while it is not listed), so removal
// never searches. Positions stay put until CompactIfSparse runs: a walk by position sees every
// entry that was there when it began (holes read as null) plus those appended meanwhile. The owner
// never compacts while a walk by position is under way.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

namespace rw {

template <class T, class SlotOf>
class StableList {
 public:
  static constexpr uint32_t kNoSlot = 0xffffffffu;

  // Walks the listed entries in order, stepping over holes.
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T*;
    using difference_type = std::ptrdiff_t;
    using pointer = T* const*;
    using reference = T* const&;

    Iterator() = default;
    Iterator(T* const* at, T* const* end) : at_(at), end_(end) { Skip(); }
    reference operator*() const { return *at_; }
    Iterator& operator++() {
      ++at_;
      Skip();
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const Iterator& o) const { return at_ == o.at_; }

   private:
    void Skip() {
      while (at_ != end_ && !*at_) ++at_;
    }
    T* const* at_ = nullptr;
    T* const* end_ = nullptr;
  };

  // Listed entries (holes not counted).
  size_t size() const { return live_; }
  bool empty() const { return live_ == 0; }
  Iterator begin() const { return {items_.data(), items_.data() + items_.size()}; }
  Iterator end() const { return {items_.data() + items_.size(), items_.data() + items_.size()}; }

  // Positions, holes included: slot(i) is null for a hole.
  size_t slotCount() const { return items_.size(); }
  T* slot(size_t i) const { return items_[i]; }

  void reserve(size_t n) { items_.reserve(n); }

  void Append(T* item) {
    SlotOf::Of(*item) = static_cast<uint32_t>(items_.size());
    items_.push_back(item);
    ++live_;
  }

  // Constant time; an entry that is not listed is left alone.
  void Remove(T* item) {
    uint32_t& slot = SlotOf::Of(*item);
    if (slot == kNoSlot) return;
    items_[slot] = nullptr;
    slot = kNoSlot;
    --live_;
  }

  // Closes the holes once they are a quarter of the slots (and at least kMinHoles), keeping the
  // order: a walk then costs at most 4/3 of the listed entries, and a removal a constant amortised
  // share of one pass. Returns whether it compacted.
  bool CompactIfSparse() {
    const size_t holes = items_.size() - live_;
    if (holes < kMinHoles || holes * 4 < items_.size()) return false;
    size_t to = 0;
    for (T* item : items_) {
      if (!item) continue;
      SlotOf::Of(*item) = static_cast<uint32_t>(to);
      items_[to++] = item;
    }
    items_.resize(to);  // shrinking keeps the capacity, so the next appends do not allocate
    return true;
  }

 private:
  static constexpr size_t kMinHoles = 32;
  std::vector<T*> items_;
  size_t live_ = 0;
};

}  // namespace rw
