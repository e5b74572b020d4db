// Animator state machines built from data: bool-driven transitions, transitions at a state's end,
// playing states by name, and what a disabled animator does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/media/animation.h"
#include "tests/support/test_world.h"

namespace {

using rw::Animator;
using rw::AnimatorController;

// A claw: idles, opens while "OpenIt" is set, closes while "CloseIt" is set; a button press
// plays "Push", which returns to "Idle" when it ends.
std::shared_ptr<AnimatorController> ClawController() {
  // The shared machine of these tests. At 72 frames a second "Push" lasts 18 frames and "Open" and
  // "Close" 36. "Open" has no transition at its end, so it holds there until its bools let it go
  // to "Close".
  auto c = std::make_shared<AnimatorController>();
  // The third argument makes the state loop, so "Idle" never reports an end and is left by its
  // bool transition or by Play.
  c->AddState("Idle", 1.0, true);
  c->AddState("Open", 0.5);
  c->AddState("Close", 0.5);
  c->AddState("Push", 0.25);
  c->AddBool("OpenIt");
  c->AddBool("CloseIt");
  c->AddTransition("Idle", "Open", {{"OpenIt", true}});
  // Both conditions must hold: setting "CloseIt" while "OpenIt" is still set leaves the claw open.
  c->AddTransition("Open", "Close", {{"CloseIt", true}, {"OpenIt", false}});
  c->AddTransition("Close", "Idle", {}, /*onStateEnd=*/true);
  c->AddTransition("Push", "Idle", {}, /*onStateEnd=*/true);
  return c;
}

// Supplies a claw with its controller already set. Time moves only through Frames(), so a test can
// look at the animator between a call and the next advance.
class MediaAnimationTest : public testing_support::TestWorld {
 protected:
  Animator* MakeAnimator() {
    auto* a = world().CreateObject("Claw")->AddComponent<Animator>();
    a->setController(ClawController());
    return a;
  }
};

TEST_F(MediaAnimationTest, StartsInTheDefaultStateWithTheInitialParameters) {
  Animator* a = MakeAnimator();
  // No call names a default state; the animator begins in the first one added.
  EXPECT_EQ(a->currentStateName(), "Idle");
  EXPECT_FLOAT_EQ(a->currentStateLength(), 1.0f);
  EXPECT_FALSE(a->GetBool("OpenIt"));
}

// Parameters are held in two ways (the first 64 packed, the rest beside them): every one keeps
// its initial value and its own setting, and a transition reads one from either side.
TEST_F(MediaAnimationTest, EveryBoolOfALargeControllerKeepsItsOwnValue) {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Idle", 1.0, true);
  c->AddState("Far", 1.0, true);
  constexpr int kCount = 70;
  // Every third bool starts true, so b69 is true and b62 false: neither condition of the
  // transition below holds at first, and they lie on either side of the 64 boundary.
  for (int i = 0; i < kCount; ++i) c->AddBool("b" + std::to_string(i), i % 3 == 0);
  c->AddTransition("Idle", "Far", {{"b69", false}, {"b62", true}});
  auto* a = world().CreateObject("Big")->AddComponent<Animator>();
  a->setController(c);
  for (int i = 0; i < kCount; ++i) EXPECT_EQ(a->GetBool(i), i % 3 == 0) << i;
  // Indexes from both kinds of storage, with 62 and 64 close to the boundary, where a wrong shift
  // or offset would touch a neighbour.
  for (int i : {0, 1, 62, 64, 65, 68}) {
    a->SetBool(i, !a->GetBool(i));
    // The expected value is the initial one, flipped only where j equals i. Checking all 70 shows
    // that a write reaches no other bool.
    for (int j = 0; j < kCount; ++j)
      EXPECT_EQ(a->GetBool(j), (j % 3 == 0) != (j == i)) << "after " << i << ", bool " << j;
    // Flipped back, so the next index starts again from the initial pattern.
    a->SetBool(i, !a->GetBool(i));
  }
  EXPECT_FALSE(a->GetBool(kCount));
  EXPECT_FALSE(a->GetBool(-1));
  a->SetBool(kCount, true);  // out of range: ignored
  // Meets one of the two conditions. The frame that follows must not leave "Idle" on that alone.
  a->SetBool("b69", false);
  Frames(1);
  EXPECT_EQ(a->currentStateName(), "Idle") << "b62 still clear";
  a->SetBool("b62", true);
  Frames(1);
  EXPECT_EQ(a->currentStateName(), "Far");
  // A new controller starts from its own initial values.
  a->setController(ClawController());
  EXPECT_FALSE(a->GetBool("OpenIt"));
  // The claw has two bools, at 0 and 1, so index 2 is now out of range and reads false.
  EXPECT_FALSE(a->GetBool(2));
}

TEST_F(MediaAnimationTest, BoolTransitionsAreTakenAtTheNextAdvance) {
  struct Step {
    const char* setBool;
    bool value;
    const char* stateRightAfter;
    const char* stateNextFrame;
  } steps[] = {
      {"OpenIt", true, "Idle", "Open"},
      {"CloseIt", true, "Open", "Open"},  // still held open by "OpenIt"
      {"OpenIt", false, "Open", "Close"},
  };
  Animator* a = MakeAnimator();
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.setBool) + (s.value ? " on" : " off"));
    // The bool reads back at once, but the state is compared before and after one frame:
    // transitions are weighed in the advance, not in SetBool.
    a->SetBool(s.setBool, s.value);
    EXPECT_EQ(a->GetBool(s.setBool), s.value);
    EXPECT_EQ(a->currentStateName(), s.stateRightAfter);
    Frames(1);
    EXPECT_EQ(a->currentStateName(), s.stateNextFrame);
  }
}

TEST_F(MediaAnimationTest, AStateThatEndsReportsItAndLeavesByItsEndTransition) {
  Animator* a = MakeAnimator();
  std::vector<std::string> ended;
  // The callback gets the index of the state that ended, which is looked up in the controller's
  // list for its name.
  a->onStateEnd = [&ended](Animator& an, int state) {
    ended.push_back(an.controller()->states()[static_cast<size_t>(state)].name);
  };
  a->Play("Push");  // 0.25 s: 18 frames
  Frames(17);
  EXPECT_EQ(a->currentStateName(), "Push");
  EXPECT_NEAR(a->normalizedTime(), 17.0f / 18.0f, 1e-5f);
  Frames(1);
  EXPECT_EQ(a->currentStateName(), "Idle");
  EXPECT_EQ(ended, std::vector<std::string>{"Push"});
  // 200 frames take the one-second "Idle" past its length more than twice, and still no second end
  // is reported.
  Frames(200);  // a looping state never ends
  EXPECT_EQ(ended.size(), 1u);
}

TEST_F(MediaAnimationTest, PlayRestartsTheCurrentStateAndAnEndedStateWithoutAWayOutHoldsItsEnd) {
  Animator* a = MakeAnimator();
  a->Play("Open");
  // "Open" is over after 36 frames. Its way out needs "CloseIt", so the extra frames leave it at
  // progress 1 instead of moving on.
  Frames(40);
  EXPECT_TRUE(a->stateEnded());
  EXPECT_FLOAT_EQ(a->stateProgress(), 1.0f);
  EXPECT_EQ(a->currentStateName(), "Open");
  a->Play("Open");
  EXPECT_FALSE(a->stateEnded());
  EXPECT_EQ(a->normalizedTime(), 0.0f);
}

TEST_F(MediaAnimationTest, UnknownNamesAreLoggedAndChangeNothing) {
  Animator* a = MakeAnimator();
  a->Play("Dance");
  a->SetBool("Jump", true);
  EXPECT_FALSE(a->GetBool("Jump"));
  EXPECT_EQ(a->currentStateName(), "Idle");
  EXPECT_TRUE(rw::log::Contains("Animator on Claw has no state 'Dance'"));
  EXPECT_TRUE(rw::log::Contains("Animator on Claw has no parameter 'Jump'"));
}

TEST_F(MediaAnimationTest, ADisabledAnimatorHoldsItsStateAndTime) {
  Animator* a = MakeAnimator();
  a->Play("Push");
  Frames(9);
  a->setEnabled(false);
  Frames(100);
  EXPECT_EQ(a->currentStateName(), "Push");
  // 9 of 18 frames were played, and the 100 frames while disabled add nothing. The 9 after
  // enabling are then exactly what "Push" still needs.
  EXPECT_NEAR(a->normalizedTime(), 0.5f, 1e-5f);
  a->setEnabled(true);
  Frames(9);
  EXPECT_EQ(a->currentStateName(), "Idle");
}

TEST_F(MediaAnimationTest, AnimationFollowsTheTimeScale) {
  Animator* a = MakeAnimator();
  a->Play("Push");
  world().setTimeScale(0);
  Frames(100);
  EXPECT_EQ(a->currentStateName(), "Push");
  world().setTimeScale(0.5f);
  // At half speed 36 frames advance the state by 0.25 s, the whole of "Push".
  Frames(36);
  EXPECT_EQ(a->currentStateName(), "Idle");
}

TEST_F(MediaAnimationTest, TransitionsNamingUnknownStatesOrParametersAreRefused) {
  AnimatorController c;
  c.AddState("A", 1);
  c.AddTransition("A", "B", {});
  // Both states exist here, so the parameter alone causes the refusal. The transition is dropped
  // whole, not kept without its condition.
  c.AddTransition("A", "A", {{"Missing", true}});
  EXPECT_TRUE(c.transitions().empty());
  EXPECT_TRUE(rw::log::Contains("names an unknown state"));
  EXPECT_TRUE(rw::log::Contains("names an unknown parameter 'Missing'"));
}

}  // namespace
