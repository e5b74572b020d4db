/*
 * Runs the progress store against real files in the test world's data folder. A test writes a
 * record or calls Save, brings the store up through Start, and then compares its fields, the files
 * on disk and the log. The live store is reached through the static HintSystem::hintSystem, and
 * its saveFileName picks the file that the next Load or Save works on, so tests switch tapes by
 * setting that field before the call. A record meant for the first load has to be written before
 * Start, because starting the scene already loads it.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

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

// Log lines that hold `fragment`.
int LinesWith(std::string_view fragment) {
  // Each comparison adds 0 or 1, so a line that holds the fragment twice still counts once.
  int n = 0;
  for (const std::string& line : rw::log::Lines()) n += line.find(fragment) != std::string::npos;
  return n;
}

class ProgressStore : public testing_support::TestWorld {
 protected:
  void SetUp() override { testing_support::RegisterStoreScenes(world()); }
  // The frame after the load lets the store start and read its file, so callers get it with the
  // loaded values in place.
  HintSystem& Start(const char* scene = "OfficeStart") {
    world().LoadSceneNow(scene);
    Frames(1);
    return *HintSystem::hintSystem;
  }
  // Names carry their own leading slash because this is plain text joining: "/tapeA.dat" is
  // appended to dataDir. Joining with the path operator instead would drop dataDir, since the name
  // looks absolute.
  fs::path File(const std::string& name = "/playerInfo.dat") { return dataDir + name; }
  // A failed assertion leaves only this helper; the calling test is marked failed but runs on.
  void Write(const ser::ProgressRecord& r, const std::string& name = "/playerInfo.dat") {
    ASSERT_TRUE(ser::SaveProgressFile(File(name), r).ok());
  }
  // An unreadable file marks the test as failed and yields a default record, so callers never take
  // the value of an empty result.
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
  // Starting and loading must not create the file; the explicit Save below is what does.
  EXPECT_FALSE(fs::exists(File()));
  EXPECT_TRUE(h.Save());
  EXPECT_TRUE(fs::exists(File()));
}

TEST_F(ProgressStore, LoadAppliesMigrationAndMissingHighScores) {
  ser::ProgressRecord r;
  r.sceneAtQuit = "ArcadeMainGame";
  // Version 0 makes the load migrate the record: the version becomes 1.2 and the stored volume of
  // 0.05 comes out as 0.1.
  r.versionNumber = 0;
  r.arcadeVolume = 0.05f;
  r.littleBHighScore = 77;
  r.taskComplete[4] = true;
  // Leaves the optional scores empty. They load as {0, 0}, not as the {0, 10} a fresh store holds.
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
  // The finished tape goes first so that memory holds completed values; the checks after the
  // second load then prove that they were cleared, not merely never set.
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
  // Fills memory with the finished game again, for the same reason, before a tape that has no
  // file.
  h.Load();
  h.saveFileName = "/tapeC.dat";
  h.Load();
  EXPECT_FALSE(h.gameComplete);
  EXPECT_EQ(h.gameHighScores, (std::array<int32_t, 2>{0, 10}));
}

TEST_F(ProgressStore, APassingReadErrorNeverWipesATape) {
  ser::ProgressRecord done;
  done.gameComplete = true;
  done.littleBHighScore = 77;
  Write(done, "/tapeA.dat");
  HintSystem& h = Start();
  h.saveFileName = "/tapeA.dat";
  {
    // Every descriptor in use: the next open fails as on a busy system (EMFILE).
    rlimit limits{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limits), 0);
    // dup returns the lowest free descriptor number. If that is 7, then 0 to 6 are in use, and a
    // limit of 7 allows no number above 6, so the next open has none left.
    const int probe = ::dup(0);
    ASSERT_GE(probe, 0);
    ::close(probe);
    // Only the soft limit is lowered. The hard limit stays, which lets the process raise the soft
    // one again right after the load.
    rlimit tight = limits;
    tight.rlim_cur = static_cast<rlim_t>(probe);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    h.Load();
    ::setrlimit(RLIMIT_NOFILE, &limits);
  }
  EXPECT_FALSE(h.gameComplete) << "the run goes on as a new game";
  EXPECT_EQ(LinesWith("it is left as it is and not saved over in this run"), 1);
  // The file stays where it is, and the fresh values are never saved over it.
  EXPECT_FALSE(fs::exists(File("/tapeA.dat.unreadable")));
  // Two refused saves in a row must leave a single log line, which the count below checks.
  EXPECT_FALSE(h.Save());
  EXPECT_FALSE(h.Save());
  EXPECT_EQ(LinesWith("could not be read earlier in this run"), 1);
  EXPECT_EQ(Read("/tapeA.dat"), done);
  // Other tapes save as ever; once the tape reads again it is the player's game again.
  h.saveFileName = "/tapeB.dat";
  EXPECT_TRUE(h.Save());
  h.saveFileName = "/tapeA.dat";
  // A load that succeeds lifts the block on this tape, so the save at the end works again.
  h.Load();
  EXPECT_TRUE(h.gameComplete);
  EXPECT_EQ(h.littleBHighScore, 77);
  EXPECT_TRUE(h.Save());
}

TEST_F(ProgressStore, TapeNamesThatAreTheStoresOwnFilesAreRefused) {
  HintSystem& h = Start();
  LocomotionManager::locomotionManager->snapDegrees = 90;
  // Creates the comfort settings file, so that there is something a wrongly accepted tape name
  // could overwrite.
  ASSERT_TRUE(LocomotionManager::locomotionManager->Save());
  const auto comfortBefore = fs::file_size(File("/playerLoco.dat"));
  ASSERT_TRUE(h.Save());
  // The last name contains the byte 0xff, which cannot occur in valid UTF-8.
  for (const char* name : {"/playerLoco.dat", "/playerInfo.dat.tmp", "/achievements.txt",
                           "/playerInfo.dat.unreadable", "/tape\xff.dat"}) {
    SCOPED_TRACE(name);
    h.saveFileName = name;
    EXPECT_FALSE(h.Save());
    // Loading a refused name must not move that file aside either; the checks after the loop would
    // show it missing or renamed.
    h.Load();
  }
  EXPECT_EQ(fs::file_size(File("/playerLoco.dat")), comfortBefore);
  EXPECT_TRUE(fs::exists(File()));
  EXPECT_FALSE(fs::exists(File("/achievements.txt")));
  EXPECT_FALSE(fs::exists(File("/playerInfo.dat.unreadable")));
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
    // A new file name per case keeps one case's record from being read by the next; the null case
    // writes nothing and so meets a missing file.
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
  // A marker value: the file gets the active scene's name while the field in memory keeps this
  // one.
  h.sceneAtQuit = "Somewhere";
  world().LoadSceneNow("Loading");
  ASSERT_TRUE(h.Save());
  EXPECT_EQ(Read().sceneAtQuit, "Loading");
  EXPECT_EQ(h.sceneAtQuit, "Somewhere");
}

TEST_F(ProgressStore, HintIndexAndTaskCount) {
  HintSystem& h = Start("ArcadeMainGame");  // the start rule sets flags 0 and 1 here
  EXPECT_TRUE(h.taskComplete[0] && h.taskComplete[1]);
  // Both methods used here write hintTracker, so each check reads the result of the call just
  // before it. With flags 0 and 1 set, this one gives 2, the first flag still unset.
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
  // The same two flags gave 2 in the arcade scene.
  h.taskComplete[0] = h.taskComplete[1] = true;
  h.CheckTasksComplete();
  EXPECT_EQ(h.hintTracker, 1);  // capped in the office
  h.taskComplete[0] = false;
  h.CheckTasksComplete();
  EXPECT_EQ(h.hintTracker, 0);
}

TEST_F(ProgressStore, CollectionChecks) {
  HintSystem& h = Start();
  // The last two entries are false and the check still passes, so the first four decide it.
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
  // Reads the file and not the store, which proves that Reset saved by itself.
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
  // Another program saving in the data folder for longer than a save waits makes the write fail
  // however privileged we are.
  const int other = ::open(dataDir.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(other, 0);
  // flock belongs to the open file description, so this lock also blocks a descriptor that Save
  // opens for itself in the same process. Closing the descriptor releases it.
  ASSERT_EQ(::flock(other, LOCK_EX), 0);
  // Differs from the saved 0, so a write that got through would show in the record read back.
  h.littleBHighScore = 99;
  EXPECT_FALSE(h.Save());
  ::close(other);
  EXPECT_TRUE(rw::log::Contains("Progress not saved"));
  EXPECT_EQ(fs::file_size(File()), before);
  EXPECT_EQ(Read().littleBHighScore, 0);
  // A tape name that would leave the data folder is refused.
  h.saveFileName = "/../escape.dat";
  // The lock is gone by now, so this failure comes from the name alone.
  EXPECT_FALSE(h.Save());
  EXPECT_FALSE(fs::exists(fs::path(dataDir).parent_path() / "escape.dat"));
}

}  // namespace
