#pragma once
// Timed routines: C++20 coroutines owned by a behaviour and resumed by the world's scheduler.
//
//   Routine Blink() {
//     for (;;) {
//       light->enabled = !light->enabled;
//       co_await Wait(0.5f);
//     }
//   }
//   blinking = StartRoutine(Blink());
//
// A routine runs synchronously up to its first wait. Waits:
//   Wait(s)          seconds of scaled time; resumes on the first frame at or after the time,
//                    and never in the frame the wait began (so Wait(0) resumes next frame)
//   WaitRealtime(s)  the same in unscaled time (keeps running while the time scale is 0)
//   NextFrame()      the next frame's update phase
//   EndOfFrame()     after this frame's render
//   NextFixedStep()  the next fixed step, after the fixed-step hooks and before physics
//   WaitUntil(c)     c is checked every update phase from the next frame on; c must be a named
//                    callable that outlives the wait (a temporary lambda is refused at compile
//                    time: g++ 12 destroys such temporaries twice)
//   co_await Child() starts Child at once; this routine resumes as soon as Child has finished
//   co_await handle  waits until an already running routine ends
// Routines resumed in one phase run in the order they were started. A routine ends when its
// behaviour's object is deactivated or destroyed, or when it is stopped by handle; disabling the
// behaviour alone does not stop it. Frames come from a pool, so starting one during play does
// not touch the general heap once the pool is warm.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace rw {

class Behaviour;

namespace detail {
void* AllocateRoutineFrame(std::size_t size);
void FreeRoutineFrame(void* p, std::size_t size);
// The frame pool (shared by every world of the process), for benchmarks.
struct RoutineFrameStats {
  std::size_t chunks = 0;  // taken from the heap
  std::size_t frames = 0;  // made, in use or free
  std::size_t inUse = 0;
};
RoutineFrameStats RoutineFrames();
}  // namespace detail

enum class WaitKind : uint8_t {
  None,         // running or ready
  Seconds,      // scaled time
  Realtime,     // unscaled time
  NextFrame,
  EndOfFrame,
  FixedStep,
  Condition,
  Child,        // another routine
};

struct RoutinePromise;

class Routine {
 public:
  using promise_type = RoutinePromise;
  using Handle = std::coroutine_handle<RoutinePromise>;

  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  // A routine that was never started is discarded with its frame.
  ~Routine();

  // Hands the frame over (to the scheduler).
  Handle Release() {
    Handle h = h_;
    h_ = {};
    return h;
  }

  // Awaiting a routine object starts it as a child of the awaiting routine.
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<RoutinePromise> parent);
  void await_resume() const noexcept {}

 private:
  Handle h_;
};

class Scheduler;

struct RoutinePromise {
  // Scheduler bookkeeping for this frame.
  Scheduler* scheduler = nullptr;
  uint32_t slot = 0;
  WaitKind wait = WaitKind::None;
  int64_t waitUntilTicks = 0;  // Seconds / Realtime
  int64_t waitBeganFrame = 0;  // frame count when the wait began
  uint64_t waitSeq = 0;        // orders the wait against the scheduler's phases
  bool (*condition)(const void*) = nullptr;
  const void* conditionContext = nullptr;

  Routine get_return_object() { return Routine(Routine::Handle::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception();

  static void* operator new(std::size_t size) { return detail::AllocateRoutineFrame(size); }
  static void operator delete(void* p, std::size_t size) { detail::FreeRoutineFrame(p, size); }
};

// Names one started routine. Stopping through an empty or finished handle does nothing.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  RoutineHandle(uint32_t slot, uint32_t generation) : slot_(slot), generation_(generation) {}
  // True while the routine has not finished or been stopped.
  bool running() const;
  explicit operator bool() const { return running(); }
  uint32_t slot() const { return slot_; }
  uint32_t generation() const { return generation_; }

  bool await_ready() const noexcept { return !running(); }
  void await_suspend(std::coroutine_handle<RoutinePromise> waiter);
  void await_resume() const noexcept {}

 private:
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

namespace detail {
// Records the wait in the suspended routine's promise; the scheduler resumes it.
struct WaitAwaiter {
  WaitKind kind;
  float seconds = 0;
  bool (*condition)(const void*) = nullptr;
  const void* context = nullptr;

  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<RoutinePromise> h) const;
  void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter Wait(float seconds) { return {WaitKind::Seconds, seconds}; }
inline detail::WaitAwaiter WaitRealtime(float seconds) { return {WaitKind::Realtime, seconds}; }
inline detail::WaitAwaiter NextFrame() { return {WaitKind::NextFrame}; }
inline detail::WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame}; }
inline detail::WaitAwaiter NextFixedStep() { return {WaitKind::FixedStep}; }

template <class F>
detail::WaitAwaiter WaitUntil(F& condition) {
  return {WaitKind::Condition, 0,
          [](const void* c) -> bool { return (*static_cast<F*>(const_cast<void*>(c)))(); },
          &condition};
}
template <class F>
detail::WaitAwaiter WaitUntil(F&& condition) = delete;  // bind the condition to a named local

}  // namespace rw
