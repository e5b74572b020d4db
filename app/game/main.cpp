// The game launcher: chooses the mode (desktop window when a display exists, headless otherwise),
// registers the scenes and runs the frame loop.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "launch_options.h"
#include "platform/backends/headless.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/world.h"
#include "scenes/register_scenes.h"

namespace {

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto options = app::ParseLaunchOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::fprintf(stderr, "rewind: %s\n%s", error.c_str(), app::LaunchUsage());
    return 2;
  }
  if (options->help) {
    std::printf("%s", app::LaunchUsage());
    return 0;
  }
  if (!options->dataDir.empty()) rw::paths::SetDataFolder(options->dataDir);

  rw::World world;
  scenes::RegisterScenes(world);
  const std::string first = options->scene.empty() ? scenes::FirstScene() : options->scene;
  if (!world.HasScene(first)) {
    std::fprintf(stderr, "rewind: there is no scene named \"%s\"\n", first.c_str());
    return 2;
  }

  app::Mode mode = options->mode;
  if (mode == app::Mode::Auto) mode = HasDisplay() ? app::Mode::Desktop : app::Mode::Headless;
  if (mode == app::Mode::Desktop) {
    rw::LogWarning("The desktop window is not available in this build; running headless");
    mode = app::Mode::Headless;
  }
  if (options->mode == app::Mode::Auto && !HasDisplay())
    rw::Log("No display found: running headless");

  rw::Log("Data folder: ", rw::paths::DataFolder());
  world.LoadSceneNow(first);
  rw::HeadlessOptions run;
  run.seconds = options->seconds;
  const int64_t frames = rw::RunHeadless(world, run);
  rw::Log("Ran ", frames, " frames headless");
  return 0;
}
