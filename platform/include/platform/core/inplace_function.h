#pragma once
// A callable kept in a fixed inline buffer, never on the heap: the scheduler stores delayed calls
// in it so that queuing one during play allocates nothing. A callable that does not fit is a
// compile error (capture a Ref or a pointer instead of a large object).

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace rw {

template <class Signature, std::size_t Capacity = 48>
class InplaceFunction;

template <class R, class... Args, std::size_t Capacity>
class InplaceFunction<R(Args...), Capacity> {
 public:
  InplaceFunction() = default;
  InplaceFunction(std::nullptr_t) {}

  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, InplaceFunction>>>
  InplaceFunction(F&& f) {
    using Fn = std::decay_t<F>;
    static_assert(sizeof(Fn) <= Capacity, "callable too large for InplaceFunction");
    static_assert(alignof(Fn) <= alignof(std::max_align_t));
    new (storage_) Fn(std::forward<F>(f));
    invoke_ = [](void* s, Args... args) -> R {
      return (*static_cast<Fn*>(s))(std::forward<Args>(args)...);
    };
    manage_ = [](void* dst, void* src, bool move) {
      if (move) {
        new (dst) Fn(std::move(*static_cast<Fn*>(src)));
        static_cast<Fn*>(src)->~Fn();
      } else {
        static_cast<Fn*>(dst)->~Fn();
      }
    };
  }

  InplaceFunction(InplaceFunction&& o) noexcept { MoveFrom(o); }
  InplaceFunction& operator=(InplaceFunction&& o) noexcept {
    if (this != &o) {
      Reset();
      MoveFrom(o);
    }
    return *this;
  }
  InplaceFunction(const InplaceFunction&) = delete;
  InplaceFunction& operator=(const InplaceFunction&) = delete;
  ~InplaceFunction() { Reset(); }

  explicit operator bool() const { return invoke_ != nullptr; }
  R operator()(Args... args) { return invoke_(storage_, std::forward<Args>(args)...); }

  void Reset() {
    if (manage_) manage_(storage_, nullptr, false);
    invoke_ = nullptr;
    manage_ = nullptr;
  }

 private:
  void MoveFrom(InplaceFunction& o) {
    if (o.manage_) {
      o.manage_(storage_, o.storage_, true);
      invoke_ = o.invoke_;
      manage_ = o.manage_;
      o.invoke_ = nullptr;
      o.manage_ = nullptr;
    }
  }

  alignas(std::max_align_t) unsigned char storage_[Capacity];
  R (*invoke_)(void*, Args...) = nullptr;
  void (*manage_)(void*, void*, bool) = nullptr;
};

}  // namespace rw
