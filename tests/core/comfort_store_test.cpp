#include <gtest/gtest.h>

#include <filesystem>

#include "core/hint_system.h"
#include "locomotion/locomotion_manager.h"
#include "platform/serialization/save_files.h"
#include "tests/core/store_scenes.h"
#include "tests/support/test_world.h"

namespace ser = rw::serialization;

namespace {

class ComfortStore : public testing_support::TestWorld {
 protected:
  void SetUp() override { testing_support::RegisterStoreScenes(world()); }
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
  EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(ComfortStore, SavedSettingsComeBackUnchangedAfterARestart) {
  LocomotionManager& m = Start();
  m.smoothLocomotion = true;
  m.smoothLeft = false;
  m.maxLocoSpeed = 4.5f;
  m.snapDegrees = 90;
  m.versionNumber = 7;  // no version check
  ASSERT_TRUE(m.Save());
  Restart();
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
  auto r = ser::LoadComfortFile(File());
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(r.value().smoothTurning);
  EXPECT_TRUE(m.smoothTurning);
}

}  // namespace
