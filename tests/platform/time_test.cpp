/*
 * Checks the world's clock, the headless runner and the random draws against exact counts and
 * bounds. The clock tests share the fixture's world and frame length, which may change between
 * frames.
 */
#include <gtest/gtest.h>

#include "platform/backends/headless.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "tests/support/test_world.h"

using namespace rw;

namespace {

class Clock : public testing_support::TestWorld {};

TEST_F(Clock, TicksKeepSecondsExact) {
  // 36 frames of 1/72 s are exactly half a second; 90 Hz and 60 Hz frames are exact too.
  Frames(36);
  EXPECT_EQ(world().time().timeTicks, kTicksPerSecond / 2);
  EXPECT_EQ(world().time().time, 0.5f);
  frameSeconds = 1.0 / 90.0;
  Frames(45);
  EXPECT_EQ(world().time().timeTicks, kTicksPerSecond);
  // 36 frames at 1/72 s and 45 at 1/90 s give half a second each: one second in 81 frames.
  EXPECT_EQ(world().time().frameCount, 81);
}

TEST_F(Clock, HeadlessRunnerStopsAtTheTimeOrWhenTheWorldQuits) {
  bool hookRan = false;
  world().AddQuitHook([&hookRan] { hookRan = true; });
  HeadlessOptions o;
  o.seconds = 1;
  EXPECT_EQ(RunHeadless(world(), o), 72);
  EXPECT_TRUE(hookRan);
  o.seconds = -1;
  int frames = 0;
  // With seconds at -1 the time limit no longer ends the run; the Quit in the tenth callback does.
  RunHeadless(world(), o, [&frames](World& w) {
    if (++frames == 10) w.Quit();
  });
  EXPECT_EQ(frames, 10);
}

TEST(RandomDraws, IntegerExcludesUpperFloatIncludesBoth) {
  Random r(42);
  bool sawLo = false, sawHiMinusOne = false;
  for (int i = 0; i < 2000; ++i) {
    const int v = r.Range(3, 7);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 7);
    sawLo |= v == 3;
    sawHiMinusOne |= v == 6;
    const float f = r.Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_TRUE(sawLo && sawHiMinusOne);
  // Equal bounds leave no integer below the upper one, so the draw returns the lower bound.
  EXPECT_EQ(r.Range(5, 5), 5);
  // Same seed, same sequence.
  Random a(7), b(7);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.NextU32(), b.NextU32());
}

}  // namespace
