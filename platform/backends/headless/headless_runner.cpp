#include "platform/backends/headless.h"

#include <cstdio>

#include "platform/core/log.h"

namespace rw {

namespace {
// The latest player notice printed by any run of this process (a notice raised while the scene
// was built, before the run, is printed with its first frame).
uint64_t printedNotice = 0;
}  // namespace

int64_t RunHeadless(World& world, const HeadlessOptions& options, const FrameDriver& driver) {
  const int64_t frameTicks = SecondsToTicks(options.frameSeconds);
  const int64_t endTicks = options.seconds >= 0 ? SecondsToTicks(options.seconds) : -1;
  int64_t elapsed = 0;
  int64_t frames = 0;
  while (!world.quitRequested() && (endTicks < 0 || elapsed < endTicks)) {
    if (driver) driver(world);
    world.RunFrame(frameTicks);
    // What the player must see is printed, apart from the log's own lines.
    if (const log::PlayerNotice& n = log::LatestPlayerNotice(); n.serial != printedNotice) {
      printedNotice = n.serial;
      std::printf("Notice: %s\n", n.text.c_str());
      std::fflush(stdout);
    }
    elapsed += frameTicks;
    ++frames;
  }
  world.NotifyQuit();
  return frames;
}

}  // namespace rw
