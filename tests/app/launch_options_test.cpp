// The launcher's command line: outside input, so every bad value is an error message.
#include <gtest/gtest.h>

#include "launch_options.h"

namespace {

// Returns the parsed options, or an empty optional when the command line is refused. The parser
// needs a string to write its message into, so a local one receives it and is copied out only for
// callers that pass a pointer; tests of good input leave it off.
std::optional<app::LaunchOptions> Parse(std::vector<std::string> args,
                                        std::string* error = nullptr) {
  std::string e;
  auto o = app::ParseLaunchOptions(args, e);
  if (error) *error = e;
  return o;
}

TEST(LaunchOptions, ThePlaythroughAndTheSoakLeaveThePlayersSavesAlone) {
  // The expected answer is true only where the run plays itself, through --autoplay or --monkey,
  // and no --data-dir names a folder. A folder given by hand wins even for those runs.
  struct Row {
    std::vector<std::string> args;
    bool scratch;
  } rows[] = {
      {{"--headless", "--autoplay"}, true},
      {{"--headless", "--monkey", "--seconds", "5"}, true},
      {{"--headless", "--autoplay", "--data-dir", "/tmp/d"}, false},
      {{"--headless", "--monkey", "--data-dir", "/tmp/d"}, false},
      {{"--headless"}, false},
      {{"--scene", "Sandbox"}, false},
  };
  for (const Row& r : rows) {
    auto o = Parse(r.args);
    // Ends the test on a refused command line, because the next check dereferences the optional.
    ASSERT_TRUE(o);
    EXPECT_EQ(app::PlaysInScratchDataFolder(*o), r.scratch) << r.args.size() << " " << r.args[1];
  }
}

TEST(LaunchOptions, ReadsEveryOption) {
  auto o = Parse({"--headless", "--scene", "Sandbox", "--data-dir", "/tmp/d", "--seconds", "2.5"});
  ASSERT_TRUE(o);
  EXPECT_EQ(o->mode, app::Mode::Headless);
  EXPECT_EQ(o->scene, "Sandbox");
  EXPECT_EQ(o->dataDir, "/tmp/d");
  // 2.5 has an exact binary form, so plain equality needs no tolerance.
  EXPECT_EQ(o->seconds, 2.5);
  auto shot = Parse({"--desktop", "--screenshot", "f.png", "--frames", "120"});
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->mode, app::Mode::Desktop);
  EXPECT_EQ(shot->screenshot, "f.png");
  EXPECT_EQ(shot->frames, 120);
  EXPECT_FALSE(shot->holdPhone);
  EXPECT_TRUE(Parse({"--hold-phone"})->holdPhone);
  // A screenshot without a frame count runs past the opening fade-in; no options run until the
  // game quits.
  EXPECT_EQ(Parse({"--screenshot", "f.png"})->frames, app::kDefaultScreenshotFrames);
  // At least 144 frames, which is two seconds at 72 frames a second.
  EXPECT_GE(app::kDefaultScreenshotFrames, 2 * 72);
  EXPECT_EQ(Parse({"--record", "me.rwinput"})->record, "me.rwinput");
  EXPECT_EQ(Parse({"--headless", "--replay", "me.rwinput"})->replay, "me.rwinput");
  // Naming the same mode twice is accepted; only two different modes are refused, as the next test
  // checks in either order.
  EXPECT_EQ(Parse({"--desktop", "--desktop"})->mode, app::Mode::Desktop);
  // A negative length marks that no --seconds was given. It cannot be mistaken for a typed value,
  // since "-1" is refused.
  EXPECT_LT(Parse({})->seconds, 0);
  EXPECT_EQ(Parse({})->mode, app::Mode::Auto);
  EXPECT_EQ(Parse({"--openxr", "--seconds", "3"})->mode, app::Mode::OpenXr);
  // The seed is 2^64 - 1, the largest 64-bit unsigned value, which a parse through a signed
  // integer or a double would not keep exactly. The 1e9 seconds show that a very long run still
  // passes the upper limit that turns away 2e12.
  auto soak = Parse({"--headless", "--monkey", "--seconds", "1e9", "--seed", "18446744073709551615"});
  ASSERT_TRUE(soak);
  EXPECT_TRUE(soak->monkey);
  EXPECT_EQ(soak->seconds, 1e9);
  EXPECT_EQ(soak->seed, 18446744073709551615ull);
}

// A refusal has two halves, and both are checked for each row: no options come back, and the
// message tells the player why.
TEST(LaunchOptions, RefusesBadValuesWithAReason) {
  const struct {
    std::vector<std::string> args;
    // Only a fragment of the expected message, so the wording around it can change without
    // touching the row.
    const char* reason;
  } cases[] = {
      {{"--seconds"}, "--seconds needs a value"},
      {{"--seconds", "soon"}, "--seconds needs a number"},
      {{"--seconds", "-1"}, "--seconds needs a number"},
      {{"--seconds", "inf"}, "--seconds needs a number"},
      // Past the tick clock's range a run length would overflow it.
      {{"--seconds", "1e300"}, "--seconds must be at most"},
      {{"--seconds", "2e12"}, "--seconds must be at most"},
      {{"--seed", "-3"}, "--seed needs a whole number"},
      {{"--seed", "1.5"}, "--seed needs a whole number"},
      {{"--frames", "1.5"}, "--frames needs a whole number"},
      {{"--frames", "0"}, "--frames needs a whole number"},
      {{"--scene"}, "--scene needs a value"},
      {{"--fly"}, "unknown option \"--fly\""},
      {{"--data-dir", ""}, "--data-dir needs a folder"},
      {{"--desktop", "--headless"}, "give one of them"},
      {{"--headless", "--desktop"}, "give one of them"},
      {{"--openxr", "--desktop"}, "give one of them"},
      {{"--openxr", "--screenshot", "f.png"}, "--openxr shows the game on the headset"},
      {{"--openxr", "--autoplay"}, "--autoplay runs headless"},
      {{"--record", ""}, "--record needs a file name"},
      {{"--record", "a", "--replay", "b"}, "cannot be combined"},
      {{"--replay", "a", "--scene", "Sandbox"}, "leave out --scene"},
      {{"--record", "a", "--autoplay"}, "cannot be combined with --autoplay"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(Parse(c.args, &error)) << c.reason;
    // find gives npos when the fragment is absent, so it may stand anywhere in the message; a
    // failure prints the whole message.
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(LaunchOptions, HelpDescribesEveryOptionAndListsTheScenes) {
  // The scene names are passed in by the caller, so this test needs no registered scenes.
  const std::string usage = app::LaunchUsage({"Logo", "Sandbox"});
  for (const char* option : {"--headless", "--desktop", "--openxr", "--scene", "--data-dir", "--seconds",
                             "--screenshot", "--frames", "--autoplay", "--hold-phone", "--monkey",
                             "--seed", "--record", "--replay", "--list-scenes", "--help"}) {
    // The two leading spaces tie the match to an indented entry. An option merely mentioned in a
    // sentence, after a single space, does not count as described.
    const size_t at = usage.find(std::string("  ") + option);
    EXPECT_NE(at, std::string::npos) << option << " is not described";
  }
  // The names must come out in the order given, with one space between them.
  EXPECT_NE(usage.find("scenes: Logo Sandbox"), std::string::npos) << usage;
}

}  // namespace
