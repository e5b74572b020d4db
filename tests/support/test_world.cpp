/*
 * Builds the world a test runs in and moves it forward frame by frame. The constructor sets the
 * data folder before it makes the world, and Restart replaces the world but not the folder, so
 * saved files carry over.
 */
#include "tests/support/test_world.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/core/log.h"
#include "platform/core/paths.h"

namespace testing_support {

TestWorld::TestWorld() {
  char pattern[] = "/tmp/rewind-test-XXXXXX";
  const char* made = mkdtemp(pattern);
  dataDir = made ? made : "/tmp/rewind-test";
  rw::paths::SetDataFolder(dataDir);
  rw::log::Clear();
  MakeWorld();
}

void TestWorld::TearDown() { world_.reset(); }

TestWorld::~TestWorld() {
  // Empty already if TearDown ran; otherwise the world must end before its data folder is deleted.
  world_.reset();
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
}

void TestWorld::MakeWorld() {
  rw::WorldConfig config;
  config.randomSeed = 1234;
  world_ = std::make_unique<rw::World>(config);
  auto fixed = std::make_unique<rw::FixedClock>(rw::LocalTime{1996, 5, 17, 9, 0, 0});
  // Taken before ownership moves to the world. Restart makes a new clock, so a pointer copied
  // earlier goes stale.
  clock = fixed.get();
  world_->setClock(std::move(fixed));
}

void TestWorld::Restart() {
  // The old world ends before the new one is built, so the two never overlap.
  world_.reset();
  MakeWorld();
}

void TestWorld::Frames(int n) {
  const int64_t ticks = rw::SecondsToTicks(frameSeconds);
  for (int i = 0; i < n; ++i) world_->RunFrame(ticks);
}

void TestWorld::Advance(double seconds) {
  const int64_t ticks = rw::SecondsToTicks(frameSeconds);
  const int64_t want = rw::SecondsToTicks(seconds);
  // Rounds up to whole frames: at 1/72 s, Advance(0.02) runs two. A frame must be at least one
  // tick long, or the loop never ends.
  for (int64_t done = 0; done < want; done += ticks) world_->RunFrame(ticks);
}

}  // namespace testing_support
