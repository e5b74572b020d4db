#pragma once
// The OpenXR backend: the game on a PC VR headset through an OpenXR runtime, with head
// tracking, two tracked controllers and haptics. The desktop window stays open as a mirror of
// the left eye; the desktop backend's renderer draws each eye.
//
//   const rw::OpenXrRunResult r = rw::RunOpenXr(world, {});
//   if (!r.started) fprintf(stderr, "%s\n", r.error.c_str());
//
// One frame: runtime events (session states, recentres) -> wait for the runtime's frame -> the
// controllers' actions are read and the head and hands located at the predicted display time
// -> World::RunFrame by the predicted display period -> each eye is drawn into its swapchain
// image -> the haptics channels become vibrations -> the frame is handed to the compositor.
// Session states feed the game's headset state: visible but not focused is a system overlay
// (input focus lost); not visible is the headset taken off; exiting ends the run as a quit.
// Bindings and set-up: docs/openxr.md.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/world.h"

namespace rw {

struct OpenXrOptions {
  // Stop after this many frames (0: no limit) or this much game time (negative: no limit); the
  // session is then ended properly, as when the player quits.
  int64_t frames = 0;
  double seconds = -1;
  // The mirror window.
  int mirrorWidth = 960;
  int mirrorHeight = 540;
  // Called before each frame (also while the session is not running), for tests and scripted
  // runs that watch or steer the game from outside.
  std::function<void(World&)> everyFrame;
};

struct OpenXrRunResult {
  bool started = false;  // false: no session could be started; `error` says why in one line
  bool noRuntime = false;
  bool noHeadset = false;
  std::string error;
  std::string systemName;  // the headset, as the runtime names it
  int64_t frames = 0;      // frames handed to the runtime
};

// Runs the game on the headset until the session ends (the runtime exits, the player quits or
// the options' limit is reached), then notifies quit.
OpenXrRunResult RunOpenXr(World& world, const OpenXrOptions& options);

// True when an OpenXR runtime answers and reports a head-mounted system, without opening a
// session (the launcher's automatic choice). Quiet: it logs nothing.
bool OpenXrHeadsetAvailable();

}  // namespace rw
