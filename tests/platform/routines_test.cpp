#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/world.h"
#include "tests/platform/probe.h"
#include "tests/support/test_world.h"

using namespace rw;
using testing_support::Journal;

namespace {

// A behaviour whose routines write into a journal with the frame they ran in.
class Runner : public Behaviour {
 public:
  explicit Runner(Journal* j) : journal(j) {}
  Journal* journal;

  void Note(const std::string& what) {
    journal->push_back(what + "@" + std::to_string(time().frameCount));
  }

  Routine WaitSeconds(std::string label, float s) {
    Note(label + ":begin");
    co_await Wait(s);
    Note(label + ":end");
  }
  Routine EveryFrame(std::string label, int n) {
    for (int i = 0; i < n; ++i) {
      co_await NextFrame();
      Note(label);
    }
  }
  // Waits for the fixed step or the end of the frame n times, noting each.
  Routine EveryPhase(std::string label, bool fixedStep, int n) {
    for (int i = 0; i < n; ++i) {
      co_await (fixedStep ? NextFixedStep() : EndOfFrame());
      Note(label);
    }
  }
  // Waits a frame first, then the same way once.
  Routine FrameThenPhase(std::string label, bool fixedStep) {
    co_await NextFrame();
    co_await (fixedStep ? NextFixedStep() : EndOfFrame());
    Note(label);
  }
  Routine Child(int depth) {
    if (depth > 0)
      co_await Child(depth - 1);
    else
      co_await NextFrame();
  }
  Routine Parent() {
    Note("parent:begin");
    co_await ChildOnce();
    Note("parent:after-child");
  }
  Routine ChildOnce() {
    Note("child:begin");
    co_await NextFrame();
    Note("child:end");
  }
  Routine Phases() {
    co_await EndOfFrame();
    Note("end-of-frame");
    co_await NextFixedStep();
    Note("fixed");
  }
  // Keeps a frame-sized block of its own across waits and says whether it came through whole.
  int intact = 0;
  Routine Holds(int id, int frames) {
    std::array<int, 400> mine;  // puts the routine in a larger frame class than the others
    mine.fill(id);
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    if (std::count(mine.begin(), mine.end(), id) == static_cast<long>(mine.size()))
      ++intact;
    else
      Note("damaged " + std::to_string(id));
  }
  // Makes room for many routines from inside a running one, then goes on.
  Routine Reserves(size_t routines) {
    Note("reserving");
    world().ReserveRoutines(routines);
    co_await NextFrame();
    Note("reserved");
  }
  bool flag = false;
  Routine Until() {
    auto ready = [this] { return flag; };
    co_await WaitUntil(ready);
    Note("until");
  }
};

class Routines : public testing_support::TestWorld {
 protected:
  Runner* MakeRunner() {
    Runner* r = world().CreateObject("Runner")->AddComponent<Runner>(&journal);
    Frames(1);
    journal.clear();
    return r;
  }
  Journal journal;
};

TEST_F(Routines, RunAtOnceUpToTheFirstWait) {
  Runner* r = MakeRunner();
  r->StartRoutine(r->WaitSeconds("w", 1));
  EXPECT_EQ(journal, (Journal{"w:begin@1"}));
}

TEST_F(Routines, WaitsResumeOnTheFirstFrameAtOrAfterTheirTime) {
  Runner* r = MakeRunner();  // now at frame 1, time 1/72
  const struct {
    float seconds;
    std::string expectEnd;
  } cases[] = {
      {0.0f, "zero:end@2"},      // a zero wait resumes next frame
      {0.5f, "half:end@37"},     // exactly 36 frames later, no drift
      {0.01f, "short:end@2"},    // shorter than a frame: next frame
      {1.0f / 72, "one:end@2"},  // exactly one frame
  };
  for (const auto& c : cases) r->StartRoutine(r->WaitSeconds(c.expectEnd.substr(0, c.expectEnd.find(':')), c.seconds));
  Frames(40);
  for (const auto& c : cases)
    EXPECT_NE(std::find(journal.begin(), journal.end(), c.expectEnd), journal.end()) << c.expectEnd;
}

TEST_F(Routines, RoutinesResumedInOneFrameRunInStartOrder) {
  Runner* r = MakeRunner();
  r->StartRoutine(r->EveryFrame("a", 2));
  r->StartRoutine(r->EveryFrame("b", 2));
  r->StartRoutine(r->EveryFrame("c", 2));
  Frames(2);
  EXPECT_EQ(journal, (Journal{"a@2", "b@2", "c@2", "a@3", "b@3", "c@3"}));
}

TEST_F(Routines, ChildRoutineRunsAtOnceAndTheParentContinuesWhenItEnds) {
  Runner* r = MakeRunner();
  r->StartRoutine(r->Parent());
  EXPECT_EQ(journal, (Journal{"parent:begin@1", "child:begin@1"}));
  Frames(1);
  EXPECT_EQ(journal, (Journal{"parent:begin@1", "child:begin@1", "child:end@2",
                              "parent:after-child@2"}));
}

TEST_F(Routines, DeepNestingDoesNotGrowTheStack) {
  Runner* r = MakeRunner();
  // 20,000 routines each waiting for the next: the chain unwinds in one frame through the
  // scheduler's loop, not through 20,000 nested resumes.
  RoutineHandle h = r->StartRoutine(r->Child(20000));
  EXPECT_TRUE(h.running());
  Frames(1);
  EXPECT_FALSE(h.running());
}

TEST_F(Routines, EndOfFrameAndFixedStepWaits) {
  Runner* r = MakeRunner();
  r->StartRoutine(r->Phases());  // between frames 1 and 2
  EXPECT_TRUE(journal.empty());
  Frames(1);
  EXPECT_EQ(journal, (Journal{"end-of-frame@2"}));
  Frames(1);
  EXPECT_EQ(journal, (Journal{"end-of-frame@2", "fixed@3"}));
}

TEST_F(Routines, WaitUntilChecksFromTheNextFrame) {
  Runner* r = MakeRunner();
  r->flag = true;
  r->StartRoutine(r->Until());
  EXPECT_TRUE(journal.empty());
  r->flag = false;
  Frames(3);
  EXPECT_TRUE(journal.empty());
  r->flag = true;
  Frames(1);
  EXPECT_EQ(journal, (Journal{"until@5"}));
}

TEST_F(Routines, StoppingByHandleAndEmptyHandles) {
  Runner* r = MakeRunner();
  RoutineHandle h = r->StartRoutine(r->EveryFrame("a", 10));
  RoutineHandle keep = r->StartRoutine(r->EveryFrame("b", 10));
  Frames(1);
  r->StopRoutine(h);
  EXPECT_FALSE(h.running());
  RoutineHandle empty;
  r->StopRoutine(empty);  // a no-op
  r->StopRoutine(h);      // already stopped: a no-op
  Frames(1);
  EXPECT_EQ(journal, (Journal{"a@2", "b@2", "b@3"}));
  EXPECT_TRUE(keep.running());
}

TEST_F(Routines, DeactivationStopsRoutinesButDisablingDoesNot) {
  Runner* r = MakeRunner();
  RoutineHandle h = r->StartRoutine(r->EveryFrame("a", 100));
  r->setEnabled(false);
  Frames(2);
  EXPECT_TRUE(h.running());
  EXPECT_EQ(journal.size(), 2u);
  r->sceneObject().SetActive(false);
  EXPECT_FALSE(h.running());
  r->sceneObject().SetActive(true);
  Frames(2);
  EXPECT_EQ(journal.size(), 2u);
  // Starting on an inactive object is refused.
  r->sceneObject().SetActive(false);
  EXPECT_FALSE(r->StartRoutine(r->EveryFrame("x", 1)).running());
}

TEST_F(Routines, DestroyEndsRoutinesAndTheirTargetsReadNull) {
  Runner* r = MakeRunner();
  RoutineHandle h = r->StartRoutine(r->EveryFrame("a", 100));
  world().Destroy(&r->sceneObject());
  Frames(1);
  EXPECT_FALSE(h.running());
}

TEST_F(Routines, TimeScaleZeroFreezesScaledWaitsAndDelayedCallsButNotRealtime) {
  Runner* r = MakeRunner();
  int calls = 0;
  r->Invoke([&calls] { ++calls; }, 0.1f);
  r->StartRoutine(r->WaitSeconds("w", 0.1f));
  struct Real {
    static Routine Run(Runner* self) {
      co_await WaitRealtime(0.1f);
      self->Note("real");
    }
  };
  r->StartRoutine(Real::Run(r));
  world().setTimeScale(0);
  Frames(72);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "w:end@9"), 0);
  EXPECT_NE(std::find(journal.begin(), journal.end(), "real@9"), journal.end());
  world().setTimeScale(1);
  Frames(8);
  EXPECT_EQ(calls, 1);
}

TEST_F(Routines, DelayedCallsOnceRepeatingAndCancelled) {
  Runner* r = MakeRunner();
  int once = 0, repeat = 0, cancelled = 0;
  r->Invoke([&once] { ++once; }, 0.5f);
  r->InvokeRepeating([&repeat] { ++repeat; }, 0.25f, 0.25f);
  const uint32_t id = r->Invoke([&cancelled] { ++cancelled; }, 0.1f);
  r->CancelInvoke(id);
  Frames(35);
  EXPECT_EQ(once, 0);
  Frames(1);  // 0.5 s after the call
  EXPECT_EQ(once, 1);
  EXPECT_EQ(repeat, 2);
  EXPECT_EQ(cancelled, 0);
  EXPECT_TRUE(r->IsInvoking());
  r->CancelInvoke();
  Frames(72);
  EXPECT_EQ(repeat, 2);
  EXPECT_FALSE(r->IsInvoking());
}

}  // namespace

// Stopping a routine and starting it again at once reuses its slot: the restarted routine must
// resume after the ones started before it, and the scheduler must not keep a stale entry.
TEST_F(Routines, ARestartedRoutineResumesAfterThoseStartedBeforeItAndLeavesNoEntryBehind) {
  Runner* r = MakeRunner();
  RoutineHandle first = r->StartRoutine(r->EveryFrame("restarted", 1000));
  r->StartRoutine(r->EveryFrame("b", 1000));
  for (int i = 0; i < 100; ++i) {
    r->StopRoutine(first);
    first = r->StartRoutine(r->EveryFrame("restarted", 1000));
  }
  journal.clear();
  Frames(1);
  EXPECT_EQ(journal, (Journal{"b@2", "restarted@2"}));
  EXPECT_EQ(world().runningRoutineCount(), 2u);
}

// The fixed step and the end of the frame keep lists of their own waiters, made as the waits
// begin; they still resume in start order, and restarts leave nothing behind in them.
TEST_F(Routines, FixedStepAndEndOfFrameWaitersResumeInStartOrderWhenTheirWaitsBeganOutOfIt) {
  // What is noted, as label and frame after the routines were started.
  using Notes = std::vector<std::pair<std::string, int>>;
  const struct {
    bool fixedStep;
    Notes expected;
  } cases[] = {
      // The fixed step comes before the frame's update: b (waiting from the start) and the
      // restarted one go in the first frame's, a begins its wait in that frame's update, after
      // b's second, and still goes first in the next.
      {true, {{"b", 1}, {"restarted", 1}, {"a", 2}, {"b", 2}, {"b", 3}}},
      // a begins its wait in the first frame's update, after b and the restarted one.
      {false, {{"a", 1}, {"b", 1}, {"restarted", 1}, {"b", 2}, {"b", 3}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixedStep ? "fixed step" : "end of frame");
    Runner* r = MakeRunner();
    const int64_t frame = world().time().frameCount;
    r->StartRoutine(r->FrameThenPhase("a", c.fixedStep));
    r->StartRoutine(r->EveryPhase("b", c.fixedStep, 3));
    // Restarted over and over, its slot taken again each time: its place is after b's.
    RoutineHandle restarted = r->StartRoutine(r->EveryPhase("restarted", c.fixedStep, 1));
    for (int i = 0; i < 100; ++i) {
      r->StopRoutine(restarted);
      restarted = r->StartRoutine(r->EveryPhase("restarted", c.fixedStep, 1));
    }
    // Stopped at once, it never reaches its phase.
    r->StopRoutine(r->StartRoutine(r->EveryPhase("stopped", c.fixedStep, 1)));
    EXPECT_EQ(world().runningRoutineCount(), 3u);
    Frames(3);
    Journal expected;
    for (const auto& [label, after] : c.expected)
      expected.push_back(label + "@" + std::to_string(frame + after));
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(world().runningRoutineCount(), 0u);
    world().Destroy(&r->sceneObject());
    Frames(1);
  }
}

TEST_F(Routines, StoppingEveryRoutineOfOneBehaviourLeavesTheOthersRunning) {
  Runner* a = MakeRunner();
  Runner* b = world().CreateObject("Other")->AddComponent<Runner>(&journal);
  a->StartRoutine(a->EveryFrame("a1", 5));
  b->StartRoutine(b->EveryFrame("b1", 5));
  a->StartRoutine(a->Parent());  // a parent waiting for its child: both go
  a->StartRoutine(a->EveryFrame("a2", 5));
  journal.clear();
  a->StopAllRoutines();
  Frames(1);
  EXPECT_EQ(journal, (Journal{"b1@2"}));
  a->StartRoutine(a->EveryFrame("a3", 1));  // the behaviour's list is usable again
  Frames(1);
  EXPECT_EQ(journal, (Journal{"b1@2", "b1@3", "a3@3"}));
}

namespace {

TEST_F(Routines, FramesFreedByOneWaveServeTheNextWithEachRoutinesStateIntact) {
  Runner* r = MakeRunner();
  // Overlapping waves of routines of two frame sizes: each wave's frames are freed while the
  // next is running and taken again by the one after, well beyond a chunk of either size.
  for (int wave = 0; wave < 6; ++wave) {
    for (int i = 0; i < 150; ++i) {
      r->StartRoutine(r->Holds(wave * 1000 + i, 2 + i % 5));
      r->StartRoutine(r->Child(i % 3));
    }
    Frames(3);
  }
  Frames(8);
  EXPECT_EQ(r->intact, 900);
  EXPECT_TRUE(journal.empty()) << journal.front();
  EXPECT_EQ(world().runningRoutineCount(), 0u);
}

TEST_F(Routines, RoomMadeForManyMoreRoutinesFromInsideOneKeepsEveryRoutineInStartOrder) {
  Runner* r = MakeRunner();
  r->StartRoutine(r->EveryFrame("a", 2));
  r->StartRoutine(r->Reserves(50000));
  r->StartRoutine(r->EveryFrame("b", 2));
  Frames(2);
  EXPECT_EQ(journal, (Journal{"reserving@1", "a@2", "reserved@2", "b@2", "a@3", "b@3"}));
  EXPECT_EQ(world().runningRoutineCount(), 0u);
}

}  // namespace
