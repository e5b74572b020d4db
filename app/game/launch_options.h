#pragma once
// Command-line options of the game launcher. The command line is outside input: every value is
// checked and a bad one is an error message, never a crash.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

enum class Mode { Auto, Headless, Desktop, OpenXr };

// The longest run --seconds takes: about 31 years, far inside the range of the game's tick clock
// (int64 ticks of 1/7,056,000 s), so no run length can overflow it.
inline constexpr double kMaxRunSeconds = 1e9;

struct LaunchOptions {
  Mode mode = Mode::Auto;
  std::string scene;    // empty: the game's first scene
  std::string dataDir;  // empty: the default data folder
  double seconds = -1;  // headless: run this long (negative: until the game quits)
  std::string screenshot;
  int frames = 0;
  bool help = false;
  bool autoplay = false;  // the scripted playthrough (headless)
  bool monkey = false;    // the random-play soak (headless)
  uint64_t seed = 1;      // the soak's random seed
  bool listScenes = false;  // print the registered scene names, one a line
  bool holdPhone = false;  // the scene starts with the phone on and held before the eyes
  std::string record;  // write every frame's tracked input to this file
  std::string replay;  // play a recorded input file back (it names its scene)
};

// Frames a --screenshot renders when --frames is not given: three seconds at 72 frames a second,
// past the scenes' opening fade-in.
inline constexpr int kDefaultScreenshotFrames = 216;

// The scripted playthrough and the soak play in a fresh data folder of their own unless one is
// given: they save as they go, and a run must neither start from the player's own tapes nor
// write over them.
inline bool PlaysInScratchDataFolder(const LaunchOptions& o) {
  return (o.autoplay || o.monkey) && o.dataDir.empty();
}

// Parses argv; on failure returns nothing and sets `error`.
std::optional<LaunchOptions> ParseLaunchOptions(const std::vector<std::string>& args,
                                                std::string& error);
// What every option does. `sceneNames` (may be empty) are listed after it.
std::string LaunchUsage(const std::vector<std::string>& sceneNames = {});

}  // namespace app
