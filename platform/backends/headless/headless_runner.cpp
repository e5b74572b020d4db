#include "platform/backends/headless.h"

namespace rw {

int64_t RunHeadless(World& world, const HeadlessOptions& options, const FrameDriver& driver) {
  const int64_t frameTicks = SecondsToTicks(options.frameSeconds);
  const int64_t endTicks = options.seconds >= 0 ? SecondsToTicks(options.seconds) : -1;
  int64_t elapsed = 0;
  int64_t frames = 0;
  while (!world.quitRequested() && (endTicks < 0 || elapsed < endTicks)) {
    if (driver) driver(world);
    world.RunFrame(frameTicks);
    elapsed += frameTicks;
    ++frames;
  }
  world.NotifyQuit();
  return frames;
}

}  // namespace rw
