#pragma once
// The comfort settings store: how the player moves and turns, kept for the whole run in its own
// file, apart from the save tapes, so erasing a tape leaves them as they are.

#include <string>

#include "platform/core/run_order.h"
#include "platform/core/world.h"

namespace rw::serialization {
struct ComfortRecord;
}

class LocomotionManager : public rw::Behaviour {
 public:
  // The one live instance; null until the first store is created.
  static rw::Ref<LocomotionManager> locomotionManager;

  std::string saveFileName = "/playerLoco.dat";
  float arcadeVolume = 0.1f;      // stored and loaded only; the progress store's is the one in use
  float versionNumber = 1;        // stored and loaded only
  bool smoothLocomotion = false;  // false: teleport; true: stick movement
  bool smoothLeft = true;         // true: the left stick moves and the right one turns
  bool smoothTurning = false;     // false: snap turns
  float maxTurnSpeed = 30;        // degrees per second at full stick
  float maxLocoSpeed = 2.5f;      // metres per second
  float snapDegrees = 45;         // one snap turn

  // Reads the file, or sets the fresh-start values when there is none (never writes). A file that
  // cannot be read is logged and set aside under a new name; the fresh-start values apply.
  void Load();
  // Replaces the file atomically with the eight settings. False (and a log line) on failure.
  bool Save();

  int executionOrder() const override { return rw::run_order::kStores; }

 protected:
  void OnCreate() override;

 private:
  void Apply(const rw::serialization::ComfortRecord& record);
  void ApplyFreshStart();
};
