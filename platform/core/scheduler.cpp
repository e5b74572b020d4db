#include "scheduler.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <type_traits>

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace rw {

namespace {

constexpr uint32_t kNoSlot = 0xffffffffu;

// Slots live in one table for the whole process, so a RoutineHandle can answer running() without
// knowing its world. Slot 0 is never used: a default handle names nothing.
struct Slot {
  Routine::Handle frame;
  Scheduler* scheduler = nullptr;
  Behaviour* owner = nullptr;
  uint32_t generation = 1;
  uint32_t waiter = kNoSlot;       // routine waiting for this one to end
  uint32_t child = kNoSlot;        // child this routine waits for (co_await Child())
  uint32_t pendingChild = kNoSlot; // child to start as soon as this routine suspends
  uint32_t prevOfOwner = kNoSlot;  // the owner's list of routines
  uint32_t nextOfOwner = kNoSlot;
  uint64_t started = 0;   // the scheduler's start sequence: orders the phase lists
  uint8_t phaseList = 0;  // the scheduler's phase list it waits in, if any
  bool live = false;
  bool running = false;  // on the resume stack right now
  bool killed = false;   // stopped while running; destroyed when it suspends
};

// Room for this many routines alive at once from the start; World::ReserveRoutines asks for more.
constexpr size_t kInitialSlots = 1024;
// Stale entries a phase list keeps at least before it is closed up outside its phase.
constexpr size_t kMinStale = 32;

// What a list of routines in start order needs for `routines` alive: a third more for the stale
// entries of routines stopped since the list was last walked, and a few besides.
size_t WithStaleRoom(size_t routines) { return routines + routines / 3 + 2 * kMinStale; }

// The routines of a phase list in start order. They are listed as they begin to wait, which is
// mostly start order already: a look makes sure before sorting.
template <class List>
void PutInStartOrder(List& list) {
  auto earlier = [](const auto& a, const auto& b) { return a.started < b.started; };
  if (!std::is_sorted(list.begin(), list.end(), earlier))
    std::sort(list.begin(), list.end(), earlier);
}

std::vector<Slot>& Slots() {
  static std::vector<Slot> slots = [] {
    std::vector<Slot> s;
    s.reserve(kInitialSlots);
    s.emplace_back();
    return s;
  }();
  return slots;
}
std::vector<uint32_t>& FreeSlots() {
  static std::vector<uint32_t> free = [] {
    std::vector<uint32_t> f;
    f.reserve(kInitialSlots);
    return f;
  }();
  return free;
}

uint32_t AllocateSlot() {
  auto& free = FreeSlots();
  if (!free.empty()) {
    const uint32_t s = free.back();
    free.pop_back();
    return s;
  }
  Slots().emplace_back();
  // Every slot may be free at once: the free list keeps room for the whole table.
  if (free.capacity() < Slots().capacity()) free.reserve(Slots().capacity());
  return static_cast<uint32_t>(Slots().size() - 1);
}

void ReleaseSlot(uint32_t s) {
  Slot& slot = Slots()[s];
  slot.frame = {};
  slot.owner = nullptr;
  slot.scheduler = nullptr;
  slot.live = false;
  slot.running = false;
  slot.killed = false;
  slot.phaseList = 0;
  slot.waiter = slot.child = slot.pendingChild = kNoSlot;
  slot.prevOfOwner = slot.nextOfOwner = kNoSlot;
  ++slot.generation;
  FreeSlots().push_back(s);
}

// Coroutine frames come from size classes of 64 B to 8 KiB. A freed frame goes on its class's
// free list (linked through the frame itself, so freeing never allocates) and serves the next
// routine of that size. Every class starts with a chunk of 16 KiB (256 frames of 64 B down to 2 of
// 8 KiB), so the first routine of a size needs no heap either; a class that runs dry takes a chunk
// as large as all it holds already, so a class grows ever more rarely and, once a scene has been
// played, its peak is covered for good: the pool lives for the process, across scene loads and
// worlds. Frames above 8 KiB go to the heap, and so does every frame in sanitizer builds, so the
// sanitizer still sees each one.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooledFrames = false;
#else
constexpr bool kPooledFrames = true;
#endif

struct FramePool {
  static constexpr std::size_t kClasses = 8;  // 64 B .. 8 KiB
  static constexpr std::size_t kMinChunkBytes = std::size_t{16} << 10;

  struct FreeFrame {
    FreeFrame* next;
  };
  struct Class {
    FreeFrame* free = nullptr;
    std::size_t frames = 0;  // made so far, in use or free
    std::size_t inUse = 0;
  };
  Class classes[kClasses];
  std::size_t chunks = 0;

  FramePool() {
    if (kPooledFrames)
      for (int c = 0; c < static_cast<int>(kClasses); ++c) Grow(c, 1);
  }

  static constexpr std::size_t ClassBytes(int c) { return std::size_t{64} << c; }
  static int ClassOf(std::size_t size) {
    for (int i = 0; i < static_cast<int>(kClasses); ++i)
      if (size <= ClassBytes(i)) return i;
    return -1;
  }

  // Adds at least `count` frames to class c in one chunk. Chunks are never given back: their
  // frames stay on the free lists.
  void Grow(int c, std::size_t count) {
    Class& k = classes[c];
    const std::size_t bytes = ClassBytes(c);
    std::size_t n = std::max({count, kMinChunkBytes / bytes, k.frames});
    // operator new aligns for any frame, and every class size is a multiple of that alignment.
    auto* chunk = static_cast<std::byte*>(::operator new(n * bytes));
    for (std::size_t i = n; i-- > 0;) {
      auto* f = reinterpret_cast<FreeFrame*>(chunk + i * bytes);
      f->next = k.free;
      k.free = f;
    }
    k.frames += n;
    ++chunks;
  }

  void* Take(int c) {
    Class& k = classes[c];
    if (!k.free) Grow(c, 1);
    FreeFrame* f = k.free;
    k.free = f->next;
    ++k.inUse;
    return f;
  }

  void Give(void* p, int c) {
    Class& k = classes[c];
    auto* f = static_cast<FreeFrame*>(p);
    f->next = k.free;
    k.free = f;
    --k.inUse;
  }
};
static_assert(std::is_trivially_destructible_v<FramePool>);

FramePool& Pool() {
  // Trivially destructible: frames of routines still alive at exit may be freed into it.
  static FramePool pool;
  return pool;
}

}  // namespace

namespace detail {

void* AllocateRoutineFrame(std::size_t size) {
  const int c = FramePool::ClassOf(size);
  if (c < 0 || !kPooledFrames) return ::operator new(size);
  return Pool().Take(c);
}

void FreeRoutineFrame(void* p, std::size_t size) {
  const int c = FramePool::ClassOf(size);
  if (c < 0 || !kPooledFrames) {
    ::operator delete(p);
    return;
  }
  Pool().Give(p, c);
}

RoutineFrameStats RoutineFrames() {
  RoutineFrameStats s;
  const FramePool& pool = Pool();
  s.chunks = pool.chunks;
  for (const auto& k : pool.classes) {
    s.frames += k.frames;
    s.inUse += k.inUse;
  }
  return s;
}

void WaitAwaiter::await_suspend(std::coroutine_handle<RoutinePromise> h) const {
  h.promise().scheduler->NoteWait(h.promise(), *this);
}

}  // namespace detail

void RoutinePromise::unhandled_exception() {
  // No exception crosses a frame: the routine ends here and the log says why.
  try {
    throw;
  } catch (const std::exception& e) {
    LogError("A routine ended with an exception: ", e.what());
  } catch (...) {
    LogError("A routine ended with an unknown exception");
  }
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

void Routine::await_suspend(std::coroutine_handle<RoutinePromise> parent) {
  parent.promise().scheduler->BeginChild(parent.promise(), Release());
}

bool RoutineHandle::running() const {
  if (generation_ == 0 || slot_ >= Slots().size()) return false;
  const Slot& s = Slots()[slot_];
  return s.live && s.generation == generation_ && !s.killed;
}

void RoutineHandle::await_suspend(std::coroutine_handle<RoutinePromise> waiter) {
  waiter.promise().scheduler->WaitFor(waiter.promise(), *this);
}

Scheduler::Scheduler(World& world) : world_(world) { ReserveLists(kInitialSlots, 64); }

void Scheduler::Reserve(size_t routines, size_t delayedCalls) {
  // The slot table is shared by every world; a free slot is never more than the table holds.
  if (Slots().capacity() < routines + 1) Slots().reserve(routines + 1);
  if (FreeSlots().capacity() < routines + 1) FreeSlots().reserve(routines + 1);
  ReserveLists(routines, delayedCalls);
}

void Scheduler::ReserveLists(size_t routines, size_t delayedCalls) {
  const size_t entries = WithStaleRoom(routines);
  if (order_.capacity() < entries) order_.reserve(entries);
  // Every routine alive might wait for the same phase.
  for (PhaseList* list : {&fixedStep_, &endOfFrame_}) {
    if (list->waiting.capacity() < entries) list->waiting.reserve(entries);
    if (list->due.capacity() < entries) list->due.reserve(entries);
  }
  if (invocations_.capacity() < delayedCalls) invocations_.reserve(delayedCalls);
}

Scheduler::~Scheduler() {
  // The owners may be gone by now: their lists are not touched.
  for (const Entry& e : order_) {
    if (!IsCurrent(e)) continue;
    Slot& slot = Slots()[e.slot];
    if (slot.frame) slot.frame.destroy();
    ReleaseSlot(e.slot);
  }
}

bool Scheduler::IsCurrent(uint32_t s, uint32_t generation) const {
  const Slot& slot = Slots()[s];
  return slot.live && slot.generation == generation && slot.scheduler == this;
}

void Scheduler::Link(uint32_t s, Behaviour* owner) {
  Slot& slot = Slots()[s];
  slot.owner = owner;
  if (!owner) return;
  slot.prevOfOwner = owner->lastRoutine_;
  slot.nextOfOwner = kNoSlot;
  if (owner->lastRoutine_ != kNoSlot)
    Slots()[owner->lastRoutine_].nextOfOwner = s;
  else
    owner->firstRoutine_ = s;
  owner->lastRoutine_ = s;
}

void Scheduler::Unlink(uint32_t s) {
  Slot& slot = Slots()[s];
  Behaviour* owner = slot.owner;
  if (!owner) return;
  if (slot.prevOfOwner != kNoSlot)
    Slots()[slot.prevOfOwner].nextOfOwner = slot.nextOfOwner;
  else
    owner->firstRoutine_ = slot.nextOfOwner;
  if (slot.nextOfOwner != kNoSlot)
    Slots()[slot.nextOfOwner].prevOfOwner = slot.prevOfOwner;
  else
    owner->lastRoutine_ = slot.prevOfOwner;
}

void Scheduler::Release(uint32_t s) {
  Unlink(s);
  // Its entries stay behind, stale, until a walk closes them up; those of the phase lists are
  // counted, for a phase that does not come for a while.
  if (const uint8_t list = Slots()[s].phaseList) ++List(list).stale;
  ReleaseSlot(s);
}

RoutineHandle Scheduler::Start(Behaviour* owner, Routine::Handle frame) {
  const uint32_t s = AllocateSlot();
  Slot& slot = Slots()[s];
  slot.frame = frame;
  slot.scheduler = this;
  slot.live = true;
  slot.started = startSeq_++;
  Link(s, owner);
  frame.promise().scheduler = this;
  frame.promise().slot = s;
  order_.push_back({s, slot.generation});
  const RoutineHandle handle(s, slot.generation);
  Run(s);
  return handle;
}

void Scheduler::Run(uint32_t s) {
  // A trampoline: children and parents that continue one another are resumed from this loop,
  // never from inside each other, so deep chains of nested waits cannot grow the stack.
  while (s != kNoSlot) {
    Routine::Handle frame = Slots()[s].frame;
    frame.promise().wait = WaitKind::None;
    Slots()[s].running = true;
    frame.resume();
    Slot& slot = Slots()[s];  // the table may have grown while the routine ran
    slot.running = false;
    uint32_t next = kNoSlot;
    if (slot.killed) {
      Kill(s);
    } else if (frame.done()) {
      next = Finish(s);
    } else if (slot.pendingChild != kNoSlot) {
      next = slot.pendingChild;
      slot.pendingChild = kNoSlot;
    }
    s = next;
  }
}

uint32_t Scheduler::Finish(uint32_t s) {
  Slot& slot = Slots()[s];
  const uint32_t waiter = slot.waiter;
  slot.frame.destroy();
  Release(s);
  if (waiter == kNoSlot) return kNoSlot;
  Slot& w = Slots()[waiter];
  if (!w.live || w.killed) return kNoSlot;
  w.child = kNoSlot;
  // The waiter continues right away, as if the child's last line were its next one.
  return w.running ? kNoSlot : waiter;
}

void Scheduler::Kill(uint32_t s) {
  Slot& slot = Slots()[s];
  if (!slot.live) return;
  if (slot.child != kNoSlot) {
    const uint32_t child = slot.child;
    slot.child = kNoSlot;
    Slots()[child].waiter = kNoSlot;
    Kill(child);
  }
  Slot& self = Slots()[s];
  if (self.running) {
    self.killed = true;
    return;
  }
  const uint32_t waiter = self.waiter;
  if (self.frame) self.frame.destroy();
  Release(s);
  if (waiter != kNoSlot && Slots()[waiter].live) {
    // Whoever waited for the stopped routine goes on with the next frame.
    Slot& w = Slots()[waiter];
    w.child = kNoSlot;
    RoutinePromise& p = w.frame.promise();
    p.wait = WaitKind::NextFrame;
    p.waitBeganFrame = -1;
  }
}

void Scheduler::Stop(RoutineHandle handle) {
  if (!handle.running()) return;
  const Slot& slot = Slots()[handle.slot()];
  if (slot.scheduler != this) return;
  Kill(handle.slot());
}

void Scheduler::StopAll(const Behaviour* owner) {
  // Each kill leaves the owner's list (children with their parent); one that is running right
  // now stays on it, marked, until it suspends. Start again from the head after every kill.
  for (;;) {
    uint32_t s = owner->firstRoutine_;
    while (s != kNoSlot && Slots()[s].killed) s = Slots()[s].nextOfOwner;
    if (s == kNoSlot) return;
    Kill(s);
  }
}

void Scheduler::NoteWait(RoutinePromise& p, const detail::WaitAwaiter& w) {
  const Time& t = world_.time();
  p.wait = w.kind;
  p.waitBeganFrame = t.frameCount;
  p.waitSeq = seq_++;
  p.condition = w.condition;
  p.conditionContext = w.context;
  const float seconds = w.seconds > 0 ? w.seconds : 0.0f;
  if (w.kind == WaitKind::Seconds) p.waitUntilTicks = t.timeTicks + SecondsToTicks(seconds);
  if (w.kind == WaitKind::Realtime)
    p.waitUntilTicks = t.unscaledTimeTicks + SecondsToTicks(seconds);
  if (w.kind != WaitKind::FixedStep && w.kind != WaitKind::EndOfFrame) return;
  const uint8_t which = w.kind == WaitKind::FixedStep ? kFixedStepList : kEndOfFrameList;
  PhaseList& list = List(which);
  // Routines stopped while they waited leave stale entries; a phase that does not come for a
  // while (no fixed step at a time scale of 0) must not gather them without end.
  if (list.stale >= kMinStale && list.stale * 2 >= list.waiting.size()) {
    std::erase_if(list.waiting, [this](const Waiter& e) { return !IsCurrent(e.slot, e.generation); });
    list.stale = 0;
  }
  Slot& slot = Slots()[p.slot];
  slot.phaseList = which;
  list.waiting.push_back({p.slot, slot.generation, slot.started});
}

void Scheduler::BeginChild(RoutinePromise& parent, Routine::Handle child) {
  const uint32_t c = AllocateSlot();
  Slot& cs = Slots()[c];
  cs.frame = child;
  cs.scheduler = this;
  cs.live = true;
  cs.started = startSeq_++;
  cs.waiter = parent.slot;
  Link(c, Slots()[parent.slot].owner);
  child.promise().scheduler = this;
  child.promise().slot = c;
  order_.push_back({c, cs.generation});
  Slot& ps = Slots()[parent.slot];
  ps.child = c;
  ps.pendingChild = c;
  parent.wait = WaitKind::Child;
  parent.waitSeq = seq_++;
}

void Scheduler::WaitFor(RoutinePromise& waiter, RoutineHandle target) {
  Slot& ts = Slots()[target.slot()];
  waiter.wait = WaitKind::Child;
  waiter.waitSeq = seq_++;
  ts.waiter = waiter.slot;
}

template <class Ready>
void Scheduler::RunWaiters(Ready ready) {
  // Routines started during the pass are appended and looked at too; each decides by its own
  // wait whether it is due in this pass. The walk closes up the stale entries as it goes (moving
  // each current one down to the next free position, in order), so they cost it one look each
  // and never a pass of their own. A walk begun inside another leaves the list as it is.
  const bool closeUp = !walkingOrder_;
  walkingOrder_ = true;
  size_t kept = 0;
  for (size_t i = 0; i < order_.size(); ++i) {
    const Entry e = order_[i];
    if (!IsCurrent(e)) continue;
    if (closeUp) {
      if (kept != i) order_[kept] = e;
      ++kept;
    }
    Slot& slot = Slots()[e.slot];
    if (slot.killed || slot.running) continue;
    if (ready(slot.frame.promise())) Run(e.slot);
  }
  if (closeUp) {
    order_.resize(kept);  // shrinking keeps the storage
    walkingOrder_ = false;
  }
}

void Scheduler::RunPhase(uint8_t which, WaitKind kind) {
  const uint64_t phase = seq_++;
  PhaseList& list = List(which);
  // The pass takes every routine listed so far; those that begin such a wait during the pass
  // (started in it, or resumed by it and waiting again) go on the emptied list for the next one.
  list.due.clear();
  list.due.swap(list.waiting);
  list.stale = 0;
  PutInStartOrder(list.due);
  for (size_t i = 0; i < list.due.size(); ++i) {
    const Waiter e = list.due[i];
    if (!IsCurrent(e.slot, e.generation)) continue;
    Slot& slot = Slots()[e.slot];
    if (slot.phaseList != which || slot.killed || slot.running) continue;
    const RoutinePromise& p = slot.frame.promise();
    if (p.wait != kind) {
      slot.phaseList = 0;  // no longer waiting for this phase
      continue;
    }
    if (p.waitSeq >= phase) {
      // Began its wait in this pass: it is due in the next one.
      list.waiting.push_back(e);
      continue;
    }
    slot.phaseList = 0;
    Run(e.slot);
  }
  list.due.clear();
}

void Scheduler::RunFixedStepWaiters() { RunPhase(kFixedStepList, WaitKind::FixedStep); }

void Scheduler::RunFrameWaiters() {
  const Time& t = world_.time();
  RunWaiters([&t](const RoutinePromise& p) {
    switch (p.wait) {
      case WaitKind::NextFrame:
        return p.waitBeganFrame < t.frameCount;
      case WaitKind::Seconds:
        return p.waitBeganFrame < t.frameCount && t.timeTicks >= p.waitUntilTicks;
      case WaitKind::Realtime:
        return p.waitBeganFrame < t.frameCount && t.unscaledTimeTicks >= p.waitUntilTicks;
      case WaitKind::Condition:
        return p.waitBeganFrame < t.frameCount && p.condition(p.conditionContext);
      default:
        return false;
    }
  });
}

void Scheduler::RunEndOfFrameWaiters() { RunPhase(kEndOfFrameList, WaitKind::EndOfFrame); }

size_t Scheduler::runningCount() const {
  size_t n = 0;
  for (const Entry& e : order_)
    if (IsCurrent(e) && !Slots()[e.slot].killed) ++n;
  return n;
}

uint32_t Scheduler::Invoke(Behaviour* owner, Behaviour::DelayedCall fn, int64_t delayTicks,
                           int64_t rateTicks) {
  const uint32_t id = nextInvokeId_++;
  if (owner) ++owner->pendingInvokes_;
  invocations_.push_back(Invocation{owner, std::move(fn),
                                    world_.time().timeTicks + std::max<int64_t>(0, delayTicks),
                                    std::max<int64_t>(0, rateTicks), id, true});
  return id;
}

void Scheduler::DropInvocation(Invocation& inv) {
  if (!inv.live) return;
  inv.live = false;
  invocationsDirty_ = true;
  if (inv.owner && inv.owner->pendingInvokes_ > 0) --inv.owner->pendingInvokes_;
}

void Scheduler::CancelInvokes(const Behaviour* owner) {
  if (!owner || owner->pendingInvokes_ == 0) return;
  for (Invocation& inv : invocations_)
    if (inv.owner == owner) DropInvocation(inv);
}

void Scheduler::CancelInvoke(const Behaviour* owner, uint32_t id) {
  if (!owner || owner->pendingInvokes_ == 0) return;
  for (Invocation& inv : invocations_)
    if (inv.owner == owner && inv.id == id) DropInvocation(inv);
}

bool Scheduler::IsInvoking(const Behaviour* owner) const {
  return owner && owner->pendingInvokes_ > 0;
}

void Scheduler::RunDueInvokes() {
  const int64_t now = world_.time().timeTicks;
  for (size_t i = 0; i < invocations_.size(); ++i) {
    if (!invocations_[i].live || invocations_[i].dueTicks > now) continue;
    if (invocations_[i].owner->sceneObject().destroyRequested()) continue;
    // The call may queue further calls and so move the table: run it from a local.
    Behaviour::DelayedCall fn = std::move(invocations_[i].fn);
    const uint32_t id = invocations_[i].id;
    const bool repeating = invocations_[i].rateTicks > 0;
    if (!repeating) DropInvocation(invocations_[i]);
    fn();
    Invocation& inv = invocations_[i];
    if (repeating && inv.live && inv.id == id) {
      inv.fn = std::move(fn);
      // A call that fell behind does not fire twice in one frame.
      inv.dueTicks += inv.rateTicks;
      if (inv.dueTicks <= now) inv.dueTicks = now + inv.rateTicks;
    }
  }
  if (invocationsDirty_) {
    invocations_.erase(std::remove_if(invocations_.begin(), invocations_.end(),
                                      [](const Invocation& inv) { return !inv.live; }),
                       invocations_.end());
    invocationsDirty_ = false;
  }
}

}  // namespace rw
