// The game launcher: chooses the mode (desktop window when a display exists, headless otherwise),
// registers the scenes and runs the frame loop.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "launch_options.h"
#include "platform/backends/headless.h"
#ifdef REWIND_HAVE_DESKTOP
#include "platform/backends/desktop.h"
#endif
#ifdef REWIND_HAVE_OPENXR
#include "platform/backends/openxr.h"
#endif
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/world.h"
#include "platform/vr/input_recording.h"
#include "scenes/monkey/monkey.h"
#include "scenes/register_scenes.h"

namespace {

// Either variable is enough, X11's or Wayland's. One that is set but empty counts as no display.
bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

// A fresh data folder for one run, removed with everything in it when the run ends.
class ScratchDataFolder {
 public:
  // mkdtemp replaces the six X's in place with a unique ending and creates the folder, so
  // `pattern` holds the real name afterwards. path_ is set only on success, which is how callers
  // and the destructor tell whether there is a folder.
  ScratchDataFolder() {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "rewind-run-XXXXXX").string();
    if (ec) pattern = "/tmp/rewind-run-XXXXXX";
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  // The error_code overload reports a failed removal without throwing a filesystem error out of
  // the destructor.
  ~ScratchDataFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  // A copy would own the same path, and the first of the two to be destroyed would delete the
  // folder under the other.
  ScratchDataFolder(const ScratchDataFolder&) = delete;
  ScratchDataFolder& operator=(const ScratchDataFolder&) = delete;
  // Empty when no folder could be made.
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// "there is no scene named X" with the names there are.
int NoSuchScene(const rw::World& world, const std::string& name) {
  std::string names;
  for (const std::string& n : world.SceneNames()) names += " " + n;
  std::fprintf(stderr, "rewind: there is no scene named \"%s\"; the scenes are:%s\n", name.c_str(),
               names.c_str());
  return 2;
}

// Runs the recorded frames, each as long as it was, then notifies quit. `frame` runs one (the
// window's frame or the world's); it returns false when the run must stop early.
template <class RunFrame>
int64_t Replay(rw::World& world, rw::vr::InputReplayer& replay, RunFrame&& frame) {
  int64_t frames = 0;
  // Ends at the last recorded frame, when the game asks to quit, or when `frame` returns false; a
  // frame that returned false is not counted. The loop only counts, so each caller calls
  // NotifyQuit itself afterwards.
  while (!replay.finished() && !world.quitRequested()) {
    if (!frame(replay.nextFrameTicks())) break;
    ++frames;
  }
  return frames;
}

}  // namespace

// Settles the options, the data folder and the mode in that order, then takes one path: monkey,
// autoplay, headset, window or headless. Exit status 2 means a request that cannot be carried out
// as given, such as a bad option or an unknown scene, and 1 a run that failed; autoplay returns
// PlayThrough's own result.
int main(int argc, char** argv) {
  std::string error;
  const auto options =
      app::ParseLaunchOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::fprintf(stderr, "rewind: %s\n%s", error.c_str(), app::LaunchUsage().c_str());
    return 2;
  }
  // Handled before any folder is chosen or made. The World here exists only to supply the scene
  // names.
  if (options->help) {
    rw::World names;
    scenes::RegisterScenes(names);
    std::printf("%s", app::LaunchUsage(names.SceneNames()).c_str());
    return 0;
  }
  if (!options->dataDir.empty()) rw::paths::SetDataFolder(options->dataDir);
  // Declared before the world used for the run, so it is destroyed after it: the folder is removed
  // only once that world is gone. This happens on every return from main.
  std::optional<ScratchDataFolder> scratch;
  if (app::PlaysInScratchDataFolder(*options)) {
    scratch.emplace();
    if (scratch->path().empty()) {
      std::fprintf(stderr, "rewind: could not make a fresh data folder for the run; give one with --data-dir\n");
      return 1;
    }
    rw::paths::SetDataFolder(scratch->path());
  }
#ifdef REWIND_STREAMING_ASSETS_DIR
  // Run from its build tree, the game plays the assets that build made (the videos), wherever
  // it is started from.
  if (std::filesystem::is_directory(REWIND_STREAMING_ASSETS_DIR))
    rw::paths::SetStreamingAssetsFolder(REWIND_STREAMING_ASSETS_DIR);
#endif
  if (options->listScenes) {
    rw::World world;
    scenes::RegisterScenes(world);
    for (const std::string& name : world.SceneNames()) std::printf("%s\n", name.c_str());
    return 0;
  }

  app::Mode mode = options->mode;
#ifdef REWIND_HAVE_OPENXR
  // A headset whose runtime answers is the game's natural home; without one the choice stays
  // the window or headless. The loader's own error lines are not for the player.
  setenv("XR_LOADER_DEBUG", "none", 0);
  // The tests run left to right, so the runtime is asked for a headset only when no mode was
  // named, no picture is wanted and a display exists.
  if (mode == app::Mode::Auto && options->screenshot.empty() && !options->autoplay &&
      HasDisplay() && rw::OpenXrHeadsetAvailable())
    mode = app::Mode::OpenXr;
#else
  if (mode == app::Mode::OpenXr) {
    std::fprintf(stderr, "rewind: this build has no headset mode (the OpenXR loader was missing)\n");
    return 1;
  }
#endif
  // A picture needs the renderer: a screenshot asks for the window even without a display
  // (SDL then draws offscreen).
  if (mode == app::Mode::Auto)
    mode = HasDisplay() || !options->screenshot.empty() ? app::Mode::Desktop : app::Mode::Headless;
  // Auto has been settled by now, and a screenshot turns it into Desktop, so only an explicit
  // --headless can reach this.
  if (mode == app::Mode::Headless && !options->screenshot.empty()) {
    std::fprintf(stderr, "rewind: --screenshot needs the desktop window, not --headless\n");
    return 2;
  }
#ifndef REWIND_HAVE_DESKTOP
  if (mode == app::Mode::Desktop) {
    // A window that was asked for, or that a picture needs, is an error here; one that was merely
    // the default gives way to headless.
    if (options->mode == app::Mode::Desktop || !options->screenshot.empty()) {
      std::fprintf(stderr, "rewind: this build has no desktop window (REWIND_DESKTOP is off)\n");
      return 1;
    }
    mode = app::Mode::Headless;
  }
#endif
  if (options->mode == app::Mode::Auto && mode == app::Mode::Headless)
    rw::Log("No display found: running headless");

  rw::World world;
  if (options->monkey) {
    // Tests the mode that was asked for, not the settled one: `mode` may be Desktop simply because
    // a display exists.
    if (options->mode == app::Mode::Desktop || options->autoplay) {
      std::fprintf(stderr, "rewind: --monkey plays headless, on its own\n");
      return 2;
    }
    scenes::RegisterScenes(world);
    monkey::Options soak;
    soak.scene = options->scene.empty() ? scenes::FirstScene() : options->scene;
    // Only a missing --seconds (negative) becomes 60; an explicit 0 stays 0.
    soak.seconds = options->seconds < 0 ? 60 : options->seconds;
    soak.seed = options->seed;
    soak.firstScene = scenes::FirstScene();
    if (!world.HasScene(soak.scene)) return NoSuchScene(world, soak.scene);
    rw::Log("Data folder: ", rw::paths::DataFolder());
    // A game the player quit is started again (with the next seed) until the time is played.
    const monkey::Report first = monkey::Run(world, soak);
    std::printf("%s", first.text.c_str());
    int64_t findings = first.findings;
    double left = soak.seconds - first.played;
    // Example: of 60 seconds with seed 5, a game that quits after 25 leaves 35, so a new world
    // plays up to 35 seconds with seed 6. A run that ends without quitting stops the loop. The
    // small tolerance keeps a rounding remainder from starting another run.
    for (monkey::Report last = first; last.quit && left > 1e-6;) {
      rw::World again;
      scenes::RegisterScenes(again);
      soak.seconds = left;
      ++soak.seed;
      last = monkey::Run(again, soak);
      std::printf("%s", last.text.c_str());
      findings += last.findings;
      left -= last.played;
    }
    // Findings are summed over all the rounds, so one in an early round still fails the whole run.
    return findings == 0 ? 0 : 1;
  }
  if (options->autoplay) {
    scenes::RegisterScenes(world);
    const std::string first = options->scene.empty() ? scenes::FirstScene() : options->scene;
    if (!world.HasScene(first)) return NoSuchScene(world, first);
    autoplay::ScriptBook book;
    scenes::RegisterAutoplayScripts(book);
    rw::Log("Data folder: ", rw::paths::DataFolder());
    return autoplay::PlayThrough(world, book, first);
  }
  scenes::RegisterScenes(world, {.holdPhone = options->holdPhone});
  // Non-null means a replay from here on. The replayer is a system of `world`, which owns it.
  rw::vr::InputReplayer* replay = nullptr;
  if (!options->replay.empty()) {
    replay = &world.system<rw::vr::InputReplayer>();
    if (!replay->Load(options->replay, error)) {
      std::fprintf(stderr, "rewind: %s\n", error.c_str());
      return 2;
    }
  }
  // The recording has to be loaded first, because it names the scene. The parser has already
  // refused --scene together with --replay.
  const std::string first = replay                   ? replay->scene()
                            : options->scene.empty() ? scenes::FirstScene()
                                                     : options->scene;
  // Covers all three sources of the name, including a recording that names a scene this build does
  // not register.
  if (!world.HasScene(first)) return NoSuchScene(world, first);
  rw::Log("Data folder: ", rw::paths::DataFolder());
  world.LoadSceneNow(first);
  // Started after the scene is loaded and given the settled name, not options->scene, which may be
  // empty.
  if (!options->record.empty()) {
    if (!world.system<rw::vr::InputRecorder>().Start(options->record, first, error)) {
      std::fprintf(stderr, "rewind: %s\n", error.c_str());
      return 1;
    }
    rw::Log("Recording the input to ", options->record);
  }
  if (replay) rw::Log("Replaying ", replay->frameCount(), " frames from ", options->replay);

#ifdef REWIND_HAVE_OPENXR
  if (mode == app::Mode::OpenXr) {
    rw::OpenXrOptions headset;
    headset.seconds = options->seconds;
    const rw::OpenXrRunResult r = rw::RunOpenXr(world, headset);
    // A headset session that cannot start ends the program, even when the mode was chosen
    // automatically; there is no fall back to the window.
    if (!r.started) {
      std::fprintf(stderr, "rewind: %s\n", r.error.c_str());
      return 1;
    }
    rw::Log("Ran ", r.frames, " frames on \"", r.systemName, "\"");
    return 0;
  }
#endif
#ifdef REWIND_HAVE_DESKTOP
  if (mode == app::Mode::Desktop) {
    rw::DesktopOptions desktop;
    desktop.seconds = options->seconds;
    if (!options->screenshot.empty()) {
      // Repeatable pictures: a fixed frame time, no waiting for the display.
      desktop.screenshotPath = options->screenshot;
      desktop.frames = options->frames;
      desktop.fixedFrameSeconds = 1.0 / 72.0;
      desktop.vsync = false;
      desktop.readInput = false;
    }
    // Replays drive the window frame by frame from here instead of through RunDesktop, so that
    // each frame lasts as long as the recorded one. Frame takes seconds, hence the conversion from
    // ticks.
    if (replay) {
      rw::DesktopBackend backend(world, desktop);
      if (backend.Open(error)) {
        const int64_t n = Replay(world, *replay, [&](int64_t ticks) {
          return backend.Frame(rw::TicksToSeconds(ticks));
        });
        world.NotifyQuit();
        rw::Log("Replayed ", n, " frames in the desktop window");
        return 0;
      }
      // Without an explicit --desktop, control leaves this block, which destroys the backend, and
      // reaches the headless replay further down.
      if (options->mode == app::Mode::Desktop) {
        std::fprintf(stderr, "rewind: cannot open the desktop window: %s\n", error.c_str());
        return 1;
      }
      rw::LogWarning("Cannot open the desktop window (", error, "); replaying headless");
    }
    // A replay gets here only after its window failed to open, so it takes an empty result instead
    // of trying a second window.
    const rw::DesktopRunResult r =
        replay ? rw::DesktopRunResult{} : rw::RunDesktop(world, desktop);
    if (r.opened) {
      rw::Log("Ran ", r.frames, " frames in the desktop window");
      if (!options->screenshot.empty() && !r.screenshotSaved) {
        std::fprintf(stderr, "rewind: the screenshot was not saved: %s\n", r.error.c_str());
        return 1;
      }
      return 0;
    }
    // Falling back to headless is allowed only if nobody asked for the window and no picture
    // depends on it.
    if (options->mode == app::Mode::Desktop || !options->screenshot.empty()) {
      std::fprintf(stderr, "rewind: cannot open the desktop window: %s\n", r.error.c_str());
      return 1;
    }
    if (!replay) rw::LogWarning("Cannot open the desktop window (", r.error, "); running headless");
  }
#endif

  if (replay) {
    // The callback always returns true, so only the end of the recording or a quit request from
    // the game stops this replay.
    const int64_t n = Replay(world, *replay, [&](int64_t ticks) {
      world.RunFrame(ticks);
      return true;
    });
    world.NotifyQuit();
    rw::Log("Replayed ", n, " frames headless");
    return 0;
  }

  // Reached when headless was chosen or the default window could not open. A negative `seconds`
  // runs until the game quits.
  rw::HeadlessOptions run;
  run.seconds = options->seconds;
  const int64_t frames = rw::RunHeadless(world, run);
  rw::Log("Ran ", frames, " frames headless");
  return 0;
}
