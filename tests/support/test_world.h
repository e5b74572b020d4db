#pragma once
// The test world: a fresh world per test with a fixed frame time, a seeded random generator, a
// fixed local clock and a temporary data folder, and helpers that advance it as the headless
// backend does.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/clock.h"
#include "platform/core/world.h"

namespace testing_support {

class TestWorld : public ::testing::Test {
 protected:
  TestWorld();
  ~TestWorld() override;
  // Ends the world while the test's fixture members still exist, so teardown hooks may use them.
  void TearDown() override;

  rw::World& world() { return *world_; }
  // Runs n frames of `frameSeconds`.
  void Frames(int n);
  // Runs whole frames until at least `seconds` of unscaled time have passed.
  void Advance(double seconds);
  // Ends this world and starts a new one on the same data folder (a restart of the game).
  void Restart();

  double frameSeconds = 1.0 / 72.0;
  rw::FixedClock* clock = nullptr;  // owned by the world
  std::string dataDir;

 private:
  void MakeWorld();
  std::unique_ptr<rw::World> world_;
};

}  // namespace testing_support
