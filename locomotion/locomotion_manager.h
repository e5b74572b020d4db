#pragma once
// The comfort settings store: how the player moves and turns, kept for the whole run in its own
// file, apart from the save tapes, so erasing a tape leaves them as they are.

#include <string>

#include "platform/core/run_order.h"
#include "platform/core/world.h"
#include "platform/serialization/comfort_record.h"
#include "platform/serialization/save_path.h"
#include "platform/serialization/store_file.h"

class LocomotionManager : public rw::Behaviour {
 public:
  LocomotionManager();

  // The one live instance; null until the first store is created.
  static rw::Ref<LocomotionManager> locomotionManager;
  // The values of a first run, written once: the save record's initialisers.
  static inline const rw::serialization::ComfortRecord kFreshStart{};

  // The ranges the phone's comfort screens keep the settings in.
  static constexpr float kMinTurnSpeed = 15, kMaxTurnSpeed = 300;  // degrees per second
  static constexpr float kMinLocoSpeed = 0.5f, kMaxLocoSpeed = 5;  // metres per second
  static constexpr float kMinSnapDegrees = 5, kMaxSnapDegrees = 180;

  std::string saveFileName{rw::serialization::kComfortFileName};
  // Stored and loaded only; the progress store's is the one in use.
  float arcadeVolume = kFreshStart.arcadeVolume;
  float versionNumber = kFreshStart.versionNumber;  // stored and loaded only
  // false: teleport; true: stick movement
  bool smoothLocomotion = kFreshStart.smoothLocomotion;
  // true: the left stick moves and the right one turns
  bool smoothLeft = kFreshStart.smoothLeft;
  bool smoothTurning = kFreshStart.smoothTurning;  // false: snap turns
  float maxTurnSpeed = kFreshStart.maxTurnSpeed;   // degrees per second at full stick
  float maxLocoSpeed = kFreshStart.maxLocoSpeed;   // metres per second
  float snapDegrees = kFreshStart.snapDegrees;     // one snap turn

  // Reads the file, or sets the fresh-start values when there is none (never writes). A file whose
  // contents are not the record is logged and set aside under a new name; one the system would
  // not let us read is logged and kept, and this run does not save over it; either way the
  // fresh-start values apply. A value that is not a number, or outside the range the phone keeps
  // it in, loads as its fresh-start value, with one log line for the file.
  void Load();
  // Replaces the file atomically with the eight settings. False (and a log line) on failure.
  bool Save();

  int executionOrder() const override { return rw::run_order::kStores; }

 protected:
  void OnCreate() override;

 private:
  void Apply(const rw::serialization::ComfortRecord& record);

  rw::serialization::StoreFile file_;
};
