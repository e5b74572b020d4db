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

  // One started routine in start order. A slot is reused as soon as its routine ends, so an
  // entry names the slot's generation too: an entry whose generation has moved on is stale and
  // is skipped, then dropped by the next compaction.
  struct Entry {
    uint32_t slot;
    uint32_t generation;
  };
  // A routine waiting for the fixed step or the end of the frame, with its place in start order.
  struct Waiter {
    uint32_t slot;
    uint32_t generation;
    uint64_t started;
  };
  // The routines waiting for one of the phases that only a few routines wait for, so that the
  // phase costs what waits for it. Each is listed as it begins its wait; the phase puts them in
  // start order and takes them all.
  struct PhaseList {
    std::vector<Waiter> waiting;
    std::vector<Waiter> due;  // the pass under way (kept for its storage)
    size_t stale = 0;         // entries of `waiting` whose routine has ended
  };
  static constexpr uint8_t kFixedStepList = 1;
  static constexpr uint8_t kEndOfFrameList = 2;
  PhaseList& List(uint8_t which) { return which == kFixedStepList ? fixedStep_ : endOfFrame_; }

  template <class Ready>
  void RunWaiters(Ready ready);
  void RunPhase(uint8_t which, WaitKind kind);
  // This world's own lists (Reserve also makes room in the slot table all worlds share).
  void ReserveLists(size_t routines, size_t delayedCalls);
  void Run(uint32_t slot);
  void Kill(uint32_t slot);
  uint32_t Finish(uint32_t slot);
  // The owner's list of routine slots.
  void Link(uint32_t slot, Behaviour* owner);
  void Unlink(uint32_t slot);
  void Release(uint32_t slot);
  void DropInvocation(Invocation& inv);

  bool IsCurrent(uint32_t slot, uint32_t generation) const;
  bool IsCurrent(const Entry& e) const { return IsCurrent(e.slot, e.generation); }

  World& world_;
  // Every routine in start order, for the frame's phase (which most waits are for). Ended
  // routines leave stale entries, closed up by the frame's walk.
  std::vector<Entry> order_;
  bool walkingOrder_ = false;
  PhaseList fixedStep_;
  PhaseList endOfFrame_;
  uint64_t seq_ = 1;
  uint64_t startSeq_ = 1;
  std::vector<Invocation> invocations_;
  bool invocationsDirty_ = false;
  uint32_t nextInvokeId_ = 1;
};

}  // namespace rw
