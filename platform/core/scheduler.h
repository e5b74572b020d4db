#pragma once
// The routine and delayed-call scheduler behind Behaviour::StartRoutine and Invoke. Private to
// the core: behaviours reach it through their own methods.

#include <cstdint>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace rw {

class World;

class Scheduler {
 public:
  explicit Scheduler(World& world);
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Room for `routines` routines and `delayedCalls` pending Invokes at once, so that reaching
  // that many grows no list (World::ReserveRoutines).
  void Reserve(size_t routines, size_t delayedCalls);

  RoutineHandle Start(Behaviour* owner, Routine::Handle frame);
  void Stop(RoutineHandle handle);
  void StopAll(const Behaviour* owner);

  // Phases of the frame.
  void RunFixedStepWaiters();
  void RunFrameWaiters();
  void RunEndOfFrameWaiters();

  uint32_t Invoke(Behaviour* owner, Behaviour::DelayedCall fn, int64_t delayTicks,
                  int64_t rateTicks);
  void CancelInvokes(const Behaviour* owner);
  void CancelInvoke(const Behaviour* owner, uint32_t id);
  bool IsInvoking(const Behaviour* owner) const;
  void RunDueInvokes();

  // Called by the awaiters of a suspending routine.
  void NoteWait(RoutinePromise& p, const detail::WaitAwaiter& w);
  void BeginChild(RoutinePromise& parent, Routine::Handle child);
  void WaitFor(RoutinePromise& waiter, RoutineHandle target);

  size_t runningCount() const;

 private:
  struct Invocation {
    Behaviour* owner;
    Behaviour::DelayedCall fn;
    int64_t dueTicks;
    int64_t rateTicks;  // 0: once
    uint32_t id;
    bool live;
  };

  template <class Ready>
  void RunWaiters(Ready ready);
  void Run(uint32_t slot);
  void Kill(uint32_t slot);
  uint32_t Finish(uint32_t slot);
  void Compact();
  // The owner's list of routine slots.
  void Link(uint32_t slot, Behaviour* owner);
  void Unlink(uint32_t slot);
  void Release(uint32_t slot);
  void DropInvocation(Invocation& inv);


  // One started routine in start order. A slot is reused as soon as its routine ends, so an
  // entry names the slot's generation too: an entry whose generation has moved on is stale and
  // is skipped, then dropped by the next compaction.
  struct Entry {
    uint32_t slot;
    uint32_t generation;
  };
  bool IsCurrent(const Entry& e) const;

  World& world_;
  std::vector<Entry> order_;  // routines in start order
  bool orderDirty_ = false;
  uint64_t seq_ = 1;
  std::vector<Invocation> invocations_;
  bool invocationsDirty_ = false;
  uint32_t nextInvokeId_ = 1;
};

}  // namespace rw
