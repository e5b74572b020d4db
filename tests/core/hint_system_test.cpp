#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/hint_system.h"
#include "platform/core/log.h"
#include "platform/serialization/save_files.h"
#include "tests/core/store_scenes.h"
#include "tests/support/test_world.h"

namespace fs = std::filesystem;
namespace ser = rw::serialization;

namespace {

class ProgressStore : public testing_support::TestWorld {
 protected:
  void SetUp() override { testing_support::RegisterStoreScenes(world()); }
  HintSystem& Start(const char* scene = "OfficeStart") {
    world().LoadSceneNow(scene);
    Frames(1);
    return *HintSystem::hintSystem;
  }
  fs::path File(const std::string& name = "/playerInfo.dat") { return dataDir + name; }
  void Write(const ser::ProgressRecord& r, const std::string& name = "/playerInfo.dat") {
    ASSERT_TRUE(ser::SaveProgressFile(File(name), r).ok());
  }
  ser::ProgressRecord Read(const std::string& name = "/playerInfo.dat") {
    auto r = ser::LoadProgressFile(File(name));
    EXPECT_TRUE(r.ok());
    return r ? r.value() : ser::ProgressRecord{};
  }
};

TEST_F(ProgressStore, FirstRunHoldsDefaultsAndWritesNothing) {
  HintSystem& h = Start();
  EXPECT_EQ(h.sceneAtQuit, "None");
  EXPECT_EQ(h.gameHighScores, (std::array<int32_t, 2>{0, 10}));
  EXPECT_FLOAT_EQ(h.arcadeVolume, 0.1f);
  EXPECT_FLOAT_EQ(h.versionNumber, 1.2f);
  EXPECT_FALSE(fs::exists(File()));
  EXPECT_TRUE(h.Save());
  EXPECT_TRUE(fs::exists(File()));
}

TEST_F(ProgressStore, LoadAppliesMigrationAndMissingHighScores) {
  ser::ProgressRecord r;
  r.sceneAtQuit = "ArcadeMainGame";
  r.versionNumber = 0;
  r.arcadeVolume = 0.05f;
  r.littleBHighScore = 77;
  r.taskComplete[4] = true;
  r.gameHighScores.reset();
  Write(r);
  HintSystem& h = Start();
  EXPECT_FLOAT_EQ(h.versionNumber, 1.2f);
  EXPECT_FLOAT_EQ(h.arcadeVolume, 0.1f);
  EXPECT_EQ(h.littleBHighScore, 77);
  EXPECT_TRUE(h.taskComplete[4]);
  EXPECT_EQ(h.sceneAtQuit, "ArcadeMainGame");
  EXPECT_EQ(h.gameHighScores, (std::array<int32_t, 2>{0, 0}));
}

TEST_F(ProgressStore, AnUnreadableTapeShowsANewGameAndIsKeptAside) {
  ser::ProgressRecord done;
  done.gameComplete = true;
  done.sceneAtQuit = "OfficeEnd";
  done.taskComplete.fill(true);
  Write(done, "/tapeA.dat");
  std::ofstream(File("/tapeB.dat"), std::ios::binary) << "not a save";

  HintSystem& h = Start();
  h.saveFileName = "/tapeA.dat";
  h.Load();
  ASSERT_TRUE(h.gameComplete);
  h.saveFileName = "/tapeB.dat";
  h.Load();
  EXPECT_FALSE(h.gameComplete);
  EXPECT_EQ(h.sceneAtQuit, "None");
  EXPECT_FALSE(h.taskComplete[0]);
  EXPECT_TRUE(rw::log::Contains("Cannot read the save file"));
  // The bad bytes are kept under another name and the tape's own name is free for a new game.
  EXPECT_FALSE(fs::exists(File("/tapeB.dat")));
  std::ifstream kept(File("/tapeB.dat.unreadable"), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, "not a save");
  // A tape with no file after a complete tape is a new game too.
  h.saveFileName = "/tapeA.dat";
  h.Load();
  h.saveFileName = "/tapeC.dat";
  h.Load();
  EXPECT_FALSE(h.gameComplete);
  EXPECT_EQ(h.gameHighScores, (std::array<int32_t, 2>{0, 10}));
}

TEST_F(ProgressStore, LoadUpTheGameResumesTitleAndEmptyTapesInTheOffice) {
  const struct {
    const char* saved;
    const char* resumes;
  } cases[] = {{nullptr, "OfficeStart"},
               {"None", "OfficeStart"},
               {"StartScreen", "OfficeStart"},
               {"StartScreenFull", "OfficeStart"},
               {"ArcadeMainGame", "ArcadeMainGame"},
               {"Loading", "Loading"}};
  HintSystem& h = Start();
  int i = 0;
  for (const auto& c : cases) {
    const std::string name = "/tape" + std::to_string(i++) + ".dat";
    if (c.saved) {
      ser::ProgressRecord r;
      r.sceneAtQuit = c.saved;
      Write(r, name);
    }
    h.saveFileName = name;
    h.LoadUpTheGame();
    EXPECT_EQ(h.sceneAtQuit, c.resumes) << (c.saved ? c.saved : "no file");
  }
}

TEST_F(ProgressStore, SaveRecordsTheActiveScene) {
  HintSystem& h = Start();
  h.sceneAtQuit = "Somewhere";
  world().LoadSceneNow("Loading");
  ASSERT_TRUE(h.Save());
  EXPECT_EQ(Read().sceneAtQuit, "Loading");
  EXPECT_EQ(h.sceneAtQuit, "Somewhere");
}

TEST_F(ProgressStore, HintIndexAndTaskCount) {
  HintSystem& h = Start("ArcadeMainGame");  // the start rule sets flags 0 and 1 here
  EXPECT_TRUE(h.taskComplete[0] && h.taskComplete[1]);
  h.CheckTasksComplete();
  EXPECT_EQ(h.hintTracker, 2);
  h.taskComplete.fill(true);
  h.CheckTasksComplete();
  EXPECT_EQ(h.hintTracker, 21);
  h.GetTasksComplete();
  EXPECT_EQ(h.hintTracker, 7);
  h.taskComplete.fill(false);
  h.taskComplete[3] = true;
  h.taskComplete[6] = true;
  h.GetTasksComplete();
  EXPECT_EQ(h.hintTracker, 2);

  world().LoadSceneNow("OfficeStart");
  h.taskComplete.fill(false);
  h.taskComplete[0] = h.taskComplete[1] = true;
  h.CheckTasksComplete();
  EXPECT_EQ(h.hintTracker, 1);  // capped in the office
  h.taskComplete[0] = false;
  h.CheckTasksComplete();
  EXPECT_EQ(h.hintTracker, 0);
}

TEST_F(ProgressStore, CollectionChecks) {
  HintSystem& h = Start();
  h.tapeTracker = {true, true, true, true, false, false};
  EXPECT_TRUE(h.AllTapesPlayedCheck());
  h.tapeTracker[2] = false;
  EXPECT_FALSE(h.AllTapesPlayedCheck());
  h.hatTracker = {true, true, false};
  EXPECT_FALSE(h.AllHatsWornCheck());
  h.hatTracker[2] = true;
  EXPECT_TRUE(h.AllHatsWornCheck());
  h.pieceTracker.fill(true);
  EXPECT_TRUE(h.AllPiecesInCheck());
  h.pieceTracker[42] = false;
  EXPECT_FALSE(h.AllPiecesInCheck());
}

TEST_F(ProgressStore, TheFirstCopyWinsAndLaterCopiesLeaveNoTrace) {
  HintSystem& h = Start();
  h.littleBHighScore = 5;
  rw::Ref<HintSystem> first = &h;
  world().LoadSceneNow("ArcadeMainGame");  // carries its own copy
  Frames(2);
  EXPECT_EQ(HintSystem::hintSystem.get(), first.get());
  EXPECT_EQ(world().FindAllOfKind<HintSystem>().size(), 1u);
  EXPECT_EQ(h.littleBHighScore, 5);
  EXPECT_EQ(world().FindAllWithTag("Untagged").size(), 2u);  // the two persistent stores only
}

TEST_F(ProgressStore, ResetSavesANewGame) {
  HintSystem& h = Start();
  h.taskComplete.fill(true);
  h.gameComplete = true;
  h.gameHighScores = {500, 40};
  h.Reset();
  const ser::ProgressRecord r = Read();
  EXPECT_FALSE(r.gameComplete);
  EXPECT_FALSE(r.taskComplete[7]);
  EXPECT_EQ(*r.gameHighScores, (std::array<int32_t, 2>{0, 10}));
  EXPECT_EQ(r.sceneAtQuit, "OfficeStart");  // the active scene, as every save records
}

TEST_F(ProgressStore, AFailedSaveKeepsTheOldFileAndSaysSo) {
  HintSystem& h = Start();
  ASSERT_TRUE(h.Save());
  const auto before = fs::file_size(File());
  // A folder where the temporary file must go makes the write fail however privileged we are.
  fs::create_directory(File("/playerInfo.dat.tmp"));
  h.littleBHighScore = 99;
  EXPECT_FALSE(h.Save());
  EXPECT_TRUE(rw::log::Contains("Progress not saved"));
  EXPECT_EQ(fs::file_size(File()), before);
  EXPECT_EQ(Read().littleBHighScore, 0);
  // A tape name that would leave the data folder is refused.
  h.saveFileName = "/../escape.dat";
  EXPECT_FALSE(h.Save());
  EXPECT_FALSE(fs::exists(fs::path(dataDir).parent_path() / "escape.dat"));
}

}  // namespace
