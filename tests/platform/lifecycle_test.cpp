/*
 * Checks when a component's hooks run as objects are created, switched off and on, or destroyed,
 * and how many fixed steps a frame takes. A test builds objects carrying Probes, moves the world
 * on with LoadSceneNow or Frames, then compares the "label:hook" lines in the shared journal, or
 * the counters each Probe keeps. The order of entries is the thing under test, so several tests
 * run a settling frame and clear the journal before the stage they care about.
 */
#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "tests/platform/probe.h"
#include "tests/support/test_world.h"

using namespace rw;
using testing_support::AddProbe;
using testing_support::Journal;
using testing_support::Probe;

namespace {

class Lifecycle : public testing_support::TestWorld {
 protected:
  // Probes write here through the pointer they are given; tests that read only counters or
  // callbacks pass nullptr instead.
  Journal j;
};

TEST_F(Lifecycle, SceneBuildRunsCreateAndEnableInExecutionOrderThenStartsNextFrameStep) {
  world().RegisterScene("Room", [this](World& w) {
    AddProbe(w.CreateObject("Reader"), &j, "reader");
    // A store that others read while they are created: it runs first whatever its place.
    AddProbe(w.CreateObject("Store"), &j, "store", -100);
    AddProbe(w.CreateObject("Other"), &j, "other");
  });
  world().LoadSceneNow("Room");
  // Reader is made before Store, yet Store's hooks come first, so the hooks wait until the builder
  // has returned. Create and enable run as a pair for each component, not as two passes over the
  // scene.
  EXPECT_EQ(j, (Journal{"store:create", "store:enable", "reader:create", "reader:enable",
                        "other:create", "other:enable"}));
  j.clear();
  Frames(1);
  EXPECT_EQ(j, (Journal{"store:start", "reader:start", "other:start"}));
}

TEST_F(Lifecycle, StartSeesEveryObjectOfTheScene) {
  bool sawLast = false;
  world().RegisterScene("Room", [&sawLast](World& w) {
    Probe* first = w.CreateObject("First")->AddComponent<Probe>(nullptr, "first");
    // First is made before Last, so the find succeeds only if starts wait for the whole scene.
    first->onStart = [&sawLast](Probe& p) { sawLast = p.world().Find("Last") != nullptr; };
    w.CreateObject("Last");
  });
  world().LoadSceneNow("Room");
  Frames(1);
  EXPECT_TRUE(sawLast);
}

TEST_F(Lifecycle, ObjectCreatedMidFrameStartsAndUpdatesNextFrame) {
  Probe* spawner = world().CreateObject("Spawner")->AddComponent<Probe>(&j, "spawner");
  Probe* spawned = nullptr;
  spawner->onUpdate = [&](Probe& p) {
    // The hook fires again in the second frame; without this return a second spawn would replace
    // the pointer and the counters below would read 0.
    if (spawned) return;
    spawned = AddProbe(p.world().CreateObject("Spawned"), &j, "spawned");
    spawned->logUpdates = true;
  };
  Frames(1);
  ASSERT_NE(spawned, nullptr);
  EXPECT_EQ(spawned->updates, 0);
  EXPECT_EQ(spawned->lateUpdates, 0);
  // Creation and enabling happen within the spawning frame; only the start and the updates wait.
  EXPECT_EQ(j.back(), "spawned:enable");
  Frames(1);
  EXPECT_EQ(spawned->updates, 1);
  EXPECT_EQ(spawned->lateUpdates, 1);
}

TEST_F(Lifecycle, DeactivationDisablesAndReactivationEnablesAgain) {
  SceneObject* parent = world().CreateObject("Parent");
  SceneObject* child = world().CreateObject("Child", &parent->transform());
  AddProbe(parent, &j, "p");
  Probe* c = AddProbe(child, &j, "c");
  Frames(1);
  j.clear();
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  // A child keeps its own flag when its parent goes inactive, which is how reactivating the parent
  // can bring it back.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_EQ(j, (Journal{"p:disable", "c:disable"}));
  const int updates = c->updates;
  Frames(2);
  EXPECT_EQ(c->updates, updates);
  j.clear();
  parent->SetActive(true);
  EXPECT_EQ(j, (Journal{"p:enable", "c:enable"}));
  Frames(1);
  EXPECT_EQ(c->updates, updates + 1);  // no second start
  // The journal was cleared just before reactivation, so a repeated start would show up here.
  EXPECT_EQ(std::count(j.begin(), j.end(), "c:start"), 0);

  // Disabling the behaviour alone stops its updates too, and enabling restores them.
  c->setEnabled(false);
  Frames(1);
  EXPECT_EQ(c->updates, updates + 1);
  c->setEnabled(true);
  Frames(1);
  EXPECT_EQ(c->updates, updates + 2);
}

TEST_F(Lifecycle, ObjectDestroyedInItsCreationHookNeverStartsOrUpdates) {
  Probe* second = nullptr;
  world().RegisterScene("Room", [&, this](World& w) {
    SceneObject* o = w.CreateObject("Copy");
    Probe* store = AddProbe(o, &j, "store", -100);
    // Setting the hook after AddProbe is still in time, because a scene's create hooks wait for
    // the builder to return. Order -100 puts this one ahead of the sibling's, which therefore
    // never had a create to be matched by a destroy.
    store->onCreate = [](Probe& p) { p.world().Destroy(&p.sceneObject()); };
    second = AddProbe(o, &j, "sibling");
    second->logUpdates = true;
  });
  world().LoadSceneNow("Room");
  Frames(3);
  // Nothing else runs on the doomed object: no enable, no start, no sibling hooks.
  EXPECT_EQ(j, (Journal{"store:create", "store:destroy"}));
}

TEST_F(Lifecycle, UpdatesRunInExecutionOrderAndLateUpdatesAfterAllUpdates) {
  // B is made first but has the higher order, so creation order alone would fail the test.
  Probe* b = AddProbe(world().CreateObject("B"), &j, "b", 5);
  Probe* a = AddProbe(world().CreateObject("A"), &j, "a", -5);
  a->logUpdates = b->logUpdates = true;
  Frames(1);
  j.clear();
  // One frame of 1/72 s is exactly one fixed step.
  Frames(1);
  EXPECT_EQ(j, (Journal{"a:fixed", "b:fixed", "a:update", "b:update", "a:late", "b:late"}));
}

TEST_F(Lifecycle, FixedStepsFollowAccumulatedScaledTime) {
  Probe* p = world().CreateObject("P")->AddComponent<Probe>(nullptr, "p");
  // Gets the start out of the way, so that each case measures only running frames.
  Frames(1);
  // Expected steps are frames x frameSeconds x timeScale x 72: at half speed, 72 frames of 1/72 s
  // give 36. The last case would owe 72 steps in a single frame and gets the cap instead.
  const struct {
    double frameSeconds;
    float timeScale;
    int frames;
    int expectedSteps;
  } cases[] = {
      {1.0 / 72.0, 1.0f, 72, 72},   // one step a frame
      {1.0 / 36.0, 1.0f, 36, 72},   // two a frame
      {1.0 / 144.0, 1.0f, 144, 72}, // one every other frame
      {1.0 / 72.0, 0.5f, 72, 36},   // slowed
      {1.0 / 72.0, 0.0f, 72, 0},    // frozen
      {1.0, 1.0f, 1, kMaxFixedStepsPerFrame},  // a stall: catch-up is capped
  };
  for (const auto& c : cases) {
    world().setTimeScale(c.timeScale);
    frameSeconds = c.frameSeconds;
    // The probe and the world live on through all cases, so each case counts from where the last
    // one ended.
    const int before = p->fixedUpdates;
    Frames(c.frames);
    const int steps = p->fixedUpdates - before;
    EXPECT_EQ(steps, c.expectedSteps) << c.frameSeconds << " x" << c.timeScale;
  }
}

TEST_F(Lifecycle, TimeScaleZeroStillRunsFrameAndLateUpdatesWithZeroDelta) {
  Probe* p = world().CreateObject("P")->AddComponent<Probe>(nullptr, "p");
  // Starts at a value no frame should produce, so the zero expected below must come from an update
  // that really ran.
  float seenDelta = -1;
  p->onUpdate = [&seenDelta](Probe& self) { seenDelta = self.time().deltaTime; };
  Frames(1);
  world().setTimeScale(0);
  const int updates = p->updates, late = p->lateUpdates, fixed = p->fixedUpdates;
  const float t = world().time().time;
  Frames(10);
  EXPECT_EQ(p->updates, updates + 10);
  EXPECT_EQ(p->lateUpdates, late + 10);
  EXPECT_EQ(p->fixedUpdates, fixed);
  EXPECT_EQ(seenDelta, 0.0f);
  // Exact comparison is meant: ten frames of zero delta must leave scaled time untouched, while
  // unscaled time goes on.
  EXPECT_EQ(world().time().time, t);
  EXPECT_GT(world().time().unscaledDeltaTime, 0.0f);
}

}  // namespace
