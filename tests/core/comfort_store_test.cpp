/*
 * Checks how LocomotionManager keeps the comfort settings in playerLoco.dat: first-run values, a
 * save and restart, a tape reset, values out of range and a file that cannot be read. Loading the
 * scene makes the manager read that file, so a test that needs certain contents on disk writes
 * them before calling Start. Some tests also read or write the file directly through the
 * serialization functions, to tell what is on disk from what the manager holds in memory.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/hint_system.h"
#include "locomotion/locomotion_manager.h"
#include "platform/core/log.h"
#include "platform/serialization/save_files.h"
#include "tests/core/store_scenes.h"
#include "tests/support/test_world.h"

namespace ser = rw::serialization;

namespace {

// Log lines that hold `fragment`.
int LinesWith(std::string_view fragment) {
  // Counts lines, not occurrences: each comparison adds 0 or 1, so a line holding the fragment
  // twice still counts once.
  int n = 0;
  for (const std::string& line : rw::log::Lines()) n += line.find(fragment) != std::string::npos;
  return n;
}

class ComfortStore : public testing_support::TestWorld {
 protected:
  void SetUp() override { testing_support::RegisterStoreScenes(world()); }
  // The reference belongs to the scene just loaded, so take a new one after every restart or
  // further Start.
  LocomotionManager& Start() {
    world().LoadSceneNow("OfficeStart");
    Frames(1);
    return *LocomotionManager::locomotionManager;
  }
  std::string File() { return dataDir + "/playerLoco.dat"; }
};

TEST_F(ComfortStore, FirstRunDefaults) {
  LocomotionManager& m = Start();
  EXPECT_FALSE(m.smoothLocomotion);
  EXPECT_TRUE(m.smoothLeft);
  EXPECT_FALSE(m.smoothTurning);
  EXPECT_EQ(m.snapDegrees, 45);
  EXPECT_EQ(m.maxTurnSpeed, 30);
  EXPECT_EQ(m.maxLocoSpeed, 2.5f);
  EXPECT_EQ(m.versionNumber, 1);
  // Loading the defaults must not write a file; only a save does.
  EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(ComfortStore, SavedSettingsComeBackUnchangedAfterARestart) {
  LocomotionManager& m = Start();
  // Every value set here differs from its first-run value, so falling back to defaults cannot pass
  // for a successful load.
  m.smoothLocomotion = true;
  m.smoothLeft = false;
  m.maxLocoSpeed = 4.5f;
  m.snapDegrees = 90;
  m.versionNumber = 7;  // no version check
  ASSERT_TRUE(m.Save());
  Restart();
  // SetUp runs once per test, before the restart, so the scenes have to be registered again here.
  testing_support::RegisterStoreScenes(world());
  LocomotionManager& again = Start();
  EXPECT_TRUE(again.smoothLocomotion);
  EXPECT_FALSE(again.smoothLeft);
  EXPECT_EQ(again.maxLocoSpeed, 4.5f);
  EXPECT_EQ(again.snapDegrees, 90);
  EXPECT_EQ(again.versionNumber, 7);
}

TEST_F(ComfortStore, ErasingATapeLeavesTheComfortSettings) {
  LocomotionManager& m = Start();
  m.smoothTurning = true;
  ASSERT_TRUE(m.Save());
  HintSystem::hintSystem->Reset();
  // Read straight from disk, because the manager's own copy would still look right if the reset
  // had removed or rewritten the file.
  auto r = ser::LoadComfortFile(File());
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(r.value().smoothTurning);
  EXPECT_TRUE(m.smoothTurning);
}

// One row of the table below: the record field to spoil and the value to put in it.
struct BadValue {
  const char* field;
  float value;
};

TEST_F(ComfortStore, ValuesThePhoneCouldNotSetLoadAsTheirFirstRunValues) {
  const BadValue rows[] = {
      {"maxTurnSpeed", NAN},       {"maxTurnSpeed", INFINITY}, {"maxTurnSpeed", 10},
      {"maxTurnSpeed", 301},       {"maxLocoSpeed", -INFINITY}, {"maxLocoSpeed", 0},
      {"maxLocoSpeed", 5.5f},      {"snapDegrees", NAN},       {"snapDegrees", 181},
      {"snapDegrees", 4},          {"arcadeVolume", 2},        {"versionNumber", NAN},
  };
  for (const BadValue& row : rows) {
    SCOPED_TRACE(std::string(row.field) + " = " + std::to_string(row.value));
    ser::ComfortRecord r;
    r.smoothLocomotion = true;  // a good value stays
    // These three sit on the edge of what is accepted: 300 loads but 301 does not, 5 loads but 4
    // does not. With the row {"snapDegrees", 4}, the snap angle falls back while 300 and 0.5 stay.
    r.maxTurnSpeed = 300;
    r.maxLocoSpeed = 0.5f;
    r.snapDegrees = 5;
    // The chain below picks the field to assign to, which needs all its arms to be of one type. A
    // name it does not list ends up in versionNumber, so a new field needs its own arm.
    const std::string field = row.field;
    (field == "maxTurnSpeed"    ? r.maxTurnSpeed
     : field == "maxLocoSpeed"  ? r.maxLocoSpeed
     : field == "snapDegrees"   ? r.snapDegrees
     : field == "arcadeVolume"  ? r.arcadeVolume
                                : r.versionNumber) = row.value;
    ASSERT_TRUE(ser::SaveComfortFile(File(), r).ok());
    LocomotionManager& m = Start();
    // Start has already loaded the file and logged its warning; clearing the log makes the count
    // below belong to this one Load.
    rw::log::Clear();
    m.Load();
    const ser::ComfortRecord fresh;
    EXPECT_TRUE(m.smoothLocomotion);
    EXPECT_EQ(m.maxTurnSpeed, field == "maxTurnSpeed" ? fresh.maxTurnSpeed : 300);
    EXPECT_EQ(m.maxLocoSpeed, field == "maxLocoSpeed" ? fresh.maxLocoSpeed : 0.5f);
    EXPECT_EQ(m.snapDegrees, field == "snapDegrees" ? fresh.snapDegrees : 5);
    // The record never gets a good value of its own for this field or the version, so both expect
    // the default in every row.
    EXPECT_EQ(m.arcadeVolume, fresh.arcadeVolume);
    EXPECT_EQ(m.versionNumber, fresh.versionNumber);
    // Exactly one warning: the good fields beside the bad one are not reported.
    EXPECT_EQ(LinesWith("out of range, using the first-run value"), 1);
    EXPECT_TRUE(rw::log::Contains(row.field));
  }
}

TEST_F(ComfortStore, AnUnreadableFileThatCannotBeSetAsideSaysSo) {
  std::ofstream(File(), std::ios::binary) << "not a save";
  // Every set-aside name is taken.
  std::ofstream(File() + ".unreadable") << 1;
  // With the plain name above, this uses up 999 names. The manager must then still start on its
  // defaults and log both failures.
  for (int i = 2; i <= 999; ++i) std::ofstream(File() + ".unreadable-" + std::to_string(i)) << i;
  LocomotionManager& m = Start();
  EXPECT_EQ(m.snapDegrees, 45);
  EXPECT_TRUE(rw::log::Contains("Cannot read the comfort settings file"));
  EXPECT_TRUE(rw::log::Contains("could not be set aside"));
}

}  // namespace
