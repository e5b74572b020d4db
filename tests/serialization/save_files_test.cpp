// Save files on disk: atomic replacement, loading, setting aside and save paths.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/serialization/file_io.h"
#include "platform/serialization/save_files.h"
#include "platform/serialization/save_path.h"
#include "save_test_support.h"

namespace {

using namespace rw::serialization;
using save_test::Bytes;
using save_test::ReadBytes;
using save_test::TempFolder;
using save_test::WriteBytes;
namespace fs = std::filesystem;

const Bytes kOld = {'o', 'l', 'd', ' ', 's', 'a', 'v', 'e'};
const Bytes kNew = {'n', 'e', 'w'};

fs::path TempOf(const fs::path& target) {
  fs::path temp = target;
  temp += kTempSuffix;
  return temp;
}

TEST(AtomicWrite, AFailureBeforeTheRenameLeavesTheOldFileAndNoTemporary) {
  for (const auto failing :
       {AtomicWriteStep::CreateTemp, AtomicWriteStep::WriteTemp, AtomicWriteStep::SyncTemp,
        AtomicWriteStep::CloseTemp, AtomicWriteStep::Rename}) {
    SCOPED_TRACE(static_cast<int>(failing));
    TempFolder folder;
    const fs::path target = folder / "playerInfo.dat";
    WriteBytes(target, kOld);
    AtomicWriteOptions options;
    options.injectFailure = [failing](AtomicWriteStep step) { return step == failing; };

    const SaveStatus status = WriteFileAtomically(target, kNew, options);

    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().kind, SaveErrorKind::Io);
    EXPECT_EQ(ReadBytes(target), kOld);
    EXPECT_FALSE(fs::exists(TempOf(target)));
  }
}

TEST(AtomicWrite, AFailedFolderSyncIsReportedWithTheNewFileInPlace) {
  TempFolder folder;
  const fs::path target = folder / "playerLoco.dat";
  WriteBytes(target, kOld);
  AtomicWriteOptions options;
  options.injectFailure = [](AtomicWriteStep step) { return step == AtomicWriteStep::SyncFolder; };

  const SaveStatus status = WriteFileAtomically(target, kNew, options);

  ASSERT_FALSE(status.ok());
  EXPECT_NE(status.error().reason.find("saved, but cannot sync the folder"), std::string::npos);
  EXPECT_EQ(ReadBytes(target), kNew);
}

TEST(AtomicWrite, ReplacesTheFileAndRemovesAStaleTemporary) {
  TempFolder folder;
  const fs::path target = folder / "playerInfo.dat";
  WriteBytes(target, kOld);
  WriteBytes(TempOf(target), {'s', 't', 'a', 'l', 'e'});  // left by a crash mid-save

  ASSERT_TRUE(WriteFileAtomically(target, kNew).ok());

  EXPECT_EQ(ReadBytes(target), kNew);
  EXPECT_FALSE(fs::exists(TempOf(target)));
}

TEST(AtomicWrite, ARealRenameFailureKeepsWhatWasThere) {
  TempFolder folder;
  const fs::path target = folder / "playerInfo.dat";
  fs::create_directory(target);  // rename(2) cannot replace a folder with a file
  WriteBytes(target / "inside", kOld);

  const SaveStatus status = WriteFileAtomically(target, kNew);

  ASSERT_FALSE(status.ok());
  EXPECT_EQ(ReadBytes(target / "inside"), kOld);
  EXPECT_FALSE(fs::exists(TempOf(target)));
  EXPECT_FALSE(WriteFileAtomically(folder / "missing" / "playerInfo.dat", kNew).ok());
}

TEST(SaveFiles, SavesAndLoadsBothRecords) {
  TempFolder folder;
  ProgressRecord progress;
  progress.sceneAtQuit = "CyberWorld";
  progress.taskComplete[16] = true;
  progress.gameHighScores.reset();
  ComfortRecord comfort;
  comfort.snapDegrees = 90;

  ASSERT_TRUE(SaveProgressFile(folder / "tape.dat", progress).ok());
  ASSERT_TRUE(SaveComfortFile(folder / "playerLoco.dat", comfort).ok());

  const auto loadedProgress = LoadProgressFile(folder / "tape.dat");
  ASSERT_TRUE(loadedProgress.ok()) << loadedProgress.error().reason;
  EXPECT_EQ(loadedProgress.value(), progress);
  const auto loadedComfort = LoadComfortFile(folder / "playerLoco.dat");
  ASSERT_TRUE(loadedComfort.ok()) << loadedComfort.error().reason;
  EXPECT_EQ(loadedComfort.value(), comfort);
}

TEST(SaveFiles, TellsAMissingFileFromAnUnreadableOne) {
  TempFolder folder;
  WriteBytes(folder / "garbage.dat", {0x00, 0x01});
  WriteBytes(folder / "huge.dat", Bytes(kMaxRecordFileBytes + 1, 0));
  fs::create_directory(folder / "folder.dat");
  ASSERT_EQ(::mkfifo((folder / "fifo.dat").c_str(), 0644), 0);
  ASSERT_TRUE(SaveComfortFile(folder / "comfort.dat", ComfortRecord{}).ok());
  struct Case {
    const char* file;
    SaveErrorKind kind;
    const char* reason;
  };
  const Case cases[] = {
      {"missing.dat", SaveErrorKind::NotFound, "does not exist"},
      {"garbage.dat", SaveErrorKind::Malformed, "garbage.dat: truncated at byte 2"},
      {"huge.dat", SaveErrorKind::Malformed, "65537 bytes, more than the 65536"},
      {"folder.dat", SaveErrorKind::Io, "not a regular file"},
      {"fifo.dat", SaveErrorKind::Io, "not a regular file"},  // and open() must not block
      {"comfort.dat", SaveErrorKind::Malformed, "is not HintSystem+PlayerData"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const auto loaded = LoadProgressFile(folder / c.file);
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error().kind, c.kind);
    EXPECT_NE(loaded.error().reason.find(c.reason), std::string::npos) << loaded.error().reason;
  }
}

TEST(SetAside, TakesTheFirstFreeNameAndNeverOverwrites) {
  TempFolder folder;
  const fs::path file = folder / "playerInfo.dat";
  WriteBytes(file, {'b', 'a', 'd'});
  WriteBytes(folder / "playerInfo.dat.unreadable", {'1'});
  WriteBytes(folder / "playerInfo.dat.unreadable-2", {'2'});

  const auto aside = SetAsideFile(file);

  ASSERT_TRUE(aside.ok()) << aside.error().reason;
  EXPECT_EQ(aside.value(), folder / "playerInfo.dat.unreadable-3");
  EXPECT_EQ(ReadBytes(aside.value()), (Bytes{'b', 'a', 'd'}));
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(ReadBytes(folder / "playerInfo.dat.unreadable"), Bytes{'1'});
  EXPECT_EQ(ReadBytes(folder / "playerInfo.dat.unreadable-2"), Bytes{'2'});

  WriteBytes(file, {'a', 'g', 'a', 'i', 'n'});
  EXPECT_EQ(SetAsideFile(file).value(), folder / "playerInfo.dat.unreadable-4");
  EXPECT_EQ(SetAsideFile(file).error().kind, SaveErrorKind::NotFound);
}

TEST(SavePath, AcceptsOnlyAFileDirectlyInTheDataFolder) {
  const fs::path data = "/data/rewind";
  EXPECT_EQ(SaveFilePath(data, "/playerInfo.dat").value(), data / "playerInfo.dat");
  EXPECT_EQ(SaveFilePath(data, "/Tape 2 (Arcade).dat").value(), data / "Tape 2 (Arcade).dat");
  EXPECT_EQ(SaveFilePath(data, "/..hidden").value(), data / "..hidden");
  EXPECT_EQ(SaveFilePath(data, "/" + std::string(kMaxSaveFileNameBytes, 'a')).value(),
            data / std::string(kMaxSaveFileNameBytes, 'a'));

  const std::string refused[] = {
      "",
      "playerInfo.dat",
      "/",
      "/.",
      "/..",
      "//etc/passwd",
      "/../playerInfo.dat",
      "/saves/playerInfo.dat",
      "/saves\\playerInfo.dat",
      std::string("/player\0Info.dat", 16),
      "/player\nInfo.dat",
      "/" + std::string(kMaxSaveFileNameBytes + 1, 'a'),
  };
  for (const auto& name : refused) {
    SCOPED_TRACE(name);
    const auto path = SaveFilePath(data, name);
    ASSERT_FALSE(path.ok()) << path.value();
    EXPECT_EQ(path.error().kind, SaveErrorKind::InvalidArgument);
  }
  EXPECT_FALSE(SaveFilePath("", "/playerInfo.dat").ok());
}

}  // namespace
