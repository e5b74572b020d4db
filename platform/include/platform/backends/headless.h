#pragma once
// The headless backend: runs the world's frame loop at a fixed frame time as fast as it can, with
// no window and no sound. Tests, CI, benchmarks and scripted runs use it.

#include <functional>

#include "platform/core/world.h"

namespace rw {

struct HeadlessOptions {
  double frameSeconds = 1.0 / 72.0;
  // Stop after this much unscaled time; negative runs until the world asks to quit.
  double seconds = -1;
};

// Called before each frame, so a script or test can set head, hands, sticks and buttons.
using FrameDriver = std::function<void(World&)>;

// Runs frames until the time is up or the world quits, then notifies quit. Returns the number of
// frames run.
int64_t RunHeadless(World& world, const HeadlessOptions& options, const FrameDriver& driver = {});

}  // namespace rw
