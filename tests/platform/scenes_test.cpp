/*
 * Plays scene loads through the world's frame loop and checks what happens in which order. The two
 * scenes' probes and the scene-loaded listener append to one shared journal, so its strings give
 * the order of callbacks across objects. A load may run inside the call, at the end of the frame
 * or in the background over several frames. The last tests load a scene with one complete and one
 * faulty component and compare the validator's findings, word for word.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "tests/platform/probe.h"
#include "tests/support/test_world.h"

using namespace rw;
using testing_support::AddProbe;
using testing_support::Journal;
using testing_support::Probe;

namespace {

class Scenes : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    world().RegisterScene("A", [this](World& w) { AddProbe(w.CreateObject("InA"), &journal, "a"); });
    world().RegisterScene("B", [this](World& w) { AddProbe(w.CreateObject("InB"), &journal, "b"); });
    world().AddSceneLoadedListener([this](const std::string& name) {
      journal.push_back("loaded:" + name);
    });
  }
  Journal journal;
};

TEST_F(Scenes, TheRegistryListsEachSceneOnceInTheOrderFirstRegistered) {
  // Replacing a builder keeps the name's place: A stays ahead of B and is not listed twice.
  world().RegisterScene("A", [](World&) {});  // a second builder replaces the first
  EXPECT_EQ(world().SceneNames(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(Scenes, SceneLoadedRunsAfterCreateAndEnableAndBeforeStart) {
  world().LoadSceneNow("A");
  Frames(1);
  EXPECT_EQ(journal, (Journal{"a:create", "a:enable", "loaded:A", "a:start"}));
  EXPECT_EQ(world().activeSceneName(), "A");
}

TEST_F(Scenes, ImmediateLoadReplacesTheSceneAtTheEndOfTheFrame) {
  world().LoadSceneNow("A");
  Frames(1);
  // Drops the four entries of A's own load, so the comparison below sees only the swap.
  journal.clear();
  world().LoadScene("B");
  EXPECT_NE(world().Find("InA"), nullptr);  // still there this frame
  Frames(1);
  EXPECT_EQ(world().Find("InA"), nullptr);
  EXPECT_NE(world().Find("InB"), nullptr);
  // The old scene is torn down before the new one is built. "b:start" is absent because the swap
  // came at the end of the frame; it follows in the next one.
  EXPECT_EQ(journal, (Journal{"a:disable", "a:destroy", "b:create", "b:enable", "loaded:B"}));
  Frames(1);
  EXPECT_EQ(journal.back(), "b:start");
}

TEST_F(Scenes, PersistentObjectsSurviveLoads) {
  world().LoadSceneNow("A");
  SceneObject* keep = world().CreateObject("Keeper");
  SceneObject* child = world().CreateObject("Child", &keep->transform());
  world().MarkPersistent(child);  // marks its root
  Ref<SceneObject> ref = child;
  world().LoadSceneNow("B");
  world().LoadSceneNow("A");
  EXPECT_TRUE(ref);
  // The builder of A makes only "InA", so a "Keeper" found here, at the same address, is the
  // original object and not a rebuilt one.
  EXPECT_EQ(world().Find("Keeper"), keep);
}

TEST_F(Scenes, BackgroundLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
  world().LoadSceneNow("A");
  Frames(1);
  std::shared_ptr<AsyncLoad> op = world().LoadSceneAsync("B");
  // Set before the first frame runs, so the load cannot activate by itself during the loop below.
  op->allowSceneActivation = false;
  float last = 0;
  for (int i = 0; i < 20; ++i) {
    Frames(1);
    EXPECT_GE(op->progress, last);  // climbs, never falls
    last = op->progress;
  }
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(world().activeSceneName(), "A");
  op->allowSceneActivation = true;
  Frames(1);  // activates at the start of the next frame, and the new scene starts in it
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  EXPECT_EQ(world().activeSceneName(), "B");
  // Unlike LoadScene, whose new scene starts one frame after the swap, a background load activates
  // early enough for the start to fall in the same frame.
  EXPECT_EQ(journal.back(), "b:start");
  EXPECT_EQ(world().Find("InA"), nullptr);
}

TEST_F(Scenes, UnknownSceneIsLoggedAndTheSceneStays) {
  world().LoadSceneNow("A");
  world().LoadScene("Nowhere");
  Frames(1);
  EXPECT_EQ(world().activeSceneName(), "A");
  EXPECT_TRUE(log::Contains("Scene \"Nowhere\" is not registered"));
  auto op = world().LoadSceneAsync("Nowhere");
  Frames(10);
  // The caller still gets an operation for an unknown name, but it is not done after ten frames,
  // so waiting on isDone alone could hang.
  EXPECT_FALSE(op->isDone);
}

}  // namespace

// ---- the scene validator --------------------------------------------------------------------

namespace {

class NeedsData : public Behaviour {
 public:
  Ref<Transform> target;
  std::vector<Ref<Transform>> points;
  std::vector<float> weights;
  std::string code;

  // The order of these calls is the order of the findings, which the test below compares as a
  // list.
  void Validate(Validator& v) const override {
    v.Required(target, "target");
    v.AtLeast(points.size(), 2, "points");
    v.AllSet(points, "points");
    v.SameLength(points.size(), weights.size(), "points", "weights");
    v.NotEmpty(code, "code");
    v.AtMostChars(code, 8, "code");
  }
};

}  // namespace

TEST_F(Scenes, TheValidatorNamesEachMissingFieldWithTheObjectPath) {
  world().RegisterScene("Checked", [](World& w) {
    SceneObject* room = w.CreateObject("Room");
    SceneObject* good = w.CreateObject("Good", &room->transform());
    auto* ok = good->AddComponent<NeedsData>();
    ok->target = &room->transform();
    ok->points = {&room->transform(), &good->transform()};
    ok->weights = {1, 2};
    ok->code = "1234";
    SceneObject* bad = w.CreateObject("Bad", &room->transform());
    bad->SetActive(false);  // inactive objects are checked too
    // Target stays unset. Two points satisfy AtLeast, so that check is silent, but entry 1 is
    // null; one weight stands against two points, and the code has 9 characters where 8 are
    // allowed: four findings.
    auto* wrong = bad->AddComponent<NeedsData>();
    wrong->points = {&room->transform(), nullptr};
    wrong->weights = {1};
    wrong->code = "123456789";
  });
  world().LoadSceneNow("Checked");
#ifdef NDEBUG
  // Optimised builds do not check every scene build; the check runs on demand there.
  world().ValidateLoadedScene();
#endif
  const auto& found = world().lastValidation();
  std::vector<std::string> lines;
  for (const ValidationFinding& f : found) {
    // Holding for each finding, this also proves that "Room/Good" produced none.
    EXPECT_EQ(f.objectPath, "Room/Bad");
    EXPECT_NE(f.component.find("NeedsData"), std::string::npos) << f.component;
    lines.push_back(f.field + " " + f.problem);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"target is not set", "points has an empty entry at 1",
                                             "points has 2 entries but weights has 1",
                                             "code has 9 characters, at most 8 allowed"}));
}

TEST_F(Scenes, TheValidatorFindsNothingInACompleteScene) {
  world().LoadSceneNow("A");
  EXPECT_TRUE(world().lastValidation().empty());
}
