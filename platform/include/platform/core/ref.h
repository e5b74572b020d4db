#pragma once
// Generation-checked references. Every scene object and component is registered in one table of
// slots; a Ref holds a slot index and the generation it was taken at. When the target leaves the
// world its slot's generation moves on, so every Ref to it reads as null from then on, and a
// routine that resumes after its target died finds null instead of a dangling pointer.

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace rw {

// Anything a Ref can name. Registration happens at construction, release when the world removes
// the object (at the end of the frame of its destruction), not when destruction is requested.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  uint32_t refIndex() const { return refIndex_; }
  uint32_t refGeneration() const { return refGeneration_; }

 private:
  friend class World;
  // Gives this object a new generation: every Ref taken so far reads as null, exactly as after
  // the object left the world. For objects whose storage is kept for reuse (prefab pools).
  void Reissue();

  uint32_t refIndex_;
  uint32_t refGeneration_;
};

namespace detail {
Object* ResolveRef(uint32_t index, uint32_t generation);
}

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {
    if (target) {
      index_ = target->refIndex();
      generation_ = target->refGeneration();
    }
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  // The target, or null once it has left the world (or if this Ref was never set).
  T* get() const {
    if (generation_ == 0) return nullptr;
    return static_cast<T*>(detail::ResolveRef(index_, generation_));
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  operator T*() const { return get(); }

  // Two Refs are equal when they name the same live target, or are both null.
  template <class U>
  bool operator==(const Ref<U>& o) const {
    return static_cast<const Object*>(get()) == static_cast<const Object*>(o.get());
  }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* p) const { return get() == p; }

  void reset() { index_ = generation_ = 0; }

 private:
  uint32_t index_ = 0;
  uint32_t generation_ = 0;  // 0: never set
};

}  // namespace rw
