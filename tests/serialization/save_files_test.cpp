// Save files on disk: atomic replacement, loading, setting aside and save paths.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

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

// Exercises the file layer in temporary folders: replacing a save in one step, reading it back,
// moving an unreadable one aside and turning a requested name into a path. The atomic write tests
// rely on the injectFailure hook, which is called with each step; returning true makes that step
// fail, and returning false lets a test look at the folder or start a second writer in the middle
// of a write. Old and new contents differ, so reading the target tells which write won. The
// remaining tests check error kinds and reasons as well as results.
const Bytes kOld = {'o', 'l', 'd', ' ', 's', 'a', 'v', 'e'};
const Bytes kNew = {'n', 'e', 'w'};

// Appends with += because the / operator would make the suffix a separate path component.
fs::path TempOf(const fs::path& target) {
  fs::path temp = target;
  temp += kTempSuffix;
  return temp;
}

// Covers the steps up to and including the rename. Until the rename has succeeded the target must
// keep its old bytes.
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

// The folder sync comes after the rename, so the old file is already gone by then. Reporting an
// error would tell the caller that nothing was saved, hence a success that carries a warning.
TEST(AtomicWrite, AFailedFolderSyncIsReportedWithTheNewFileInPlace) {
  TempFolder folder;
  const fs::path target = folder / "playerLoco.dat";
  WriteBytes(target, kOld);
  AtomicWriteOptions options;
  options.injectFailure = [](AtomicWriteStep step) { return step == AtomicWriteStep::SyncFolder; };

  const SaveStatus status = WriteFileAtomically(target, kNew, options);

  // The file was replaced: that is a save, with a warning for the log.
  ASSERT_TRUE(status.ok());
  EXPECT_NE(status.warning().find("saved, but cannot sync the folder"), std::string::npos);
  EXPECT_EQ(ReadBytes(target), kNew);
}

TEST(AtomicWrite, RemovesOnlyTemporariesThatAreOldOrOurOwn) {
  TempFolder folder;
  const fs::path target = folder / "playerInfo.dat";
  // The name a write of ours gives its temporary, seen mid-write: "<name>.<mark>-<n>.tmp".
  std::string seen;
  // The hook serves only as a probe here: it notes the name and returns false, so the write
  // completes. The target does not exist yet, and the one entry in the folder is the temporary.
  AtomicWriteOptions peek;
  peek.injectFailure = [&](AtomicWriteStep step) {
    if (step == AtomicWriteStep::WriteTemp)
      for (const auto& e : fs::directory_iterator(folder.path()))
        if (e.path() != target) seen = e.path().filename().string();
    return false;
  };
  ASSERT_TRUE(WriteFileAtomically(target, kOld, peek).ok());
  ASSERT_TRUE(seen.ends_with(".tmp")) << seen;
  // Cuts at the last dash because the mark can contain one itself:
  // "playerInfo.dat.1-0badcafe-1.tmp" would leave "playerInfo.dat.1-0badcafe".
  const std::string mark = seen.substr(0, seen.rfind('-'));  // "playerInfo.dat.<mark>"

  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  const fs::path crashed = TempOf(target);  // an older writer's fixed name, left an hour ago
  WriteBytes(crashed, {'s'});
  // Has to follow the write, which sets the modification time to now.
  fs::last_write_time(crashed, old);
  const fs::path ours = folder / (mark + "-999.tmp");  // ours, whatever its age
  WriteBytes(ours, {'o'});
  const fs::path busy = folder / "playerInfo.dat.1-0badcafe-1.tmp";  // another writer's, fresh
  WriteBytes(busy, {'b'});
  const fs::path otherSave = folder / "sandbox.dat.1-0badcafe-1.tmp";
  WriteBytes(otherSave, {'x'});
  // Made old on purpose, so that only its name, which belongs to another save, can be the reason
  // it survives.
  fs::last_write_time(otherSave, old);

  ASSERT_TRUE(WriteFileAtomically(target, kNew).ok());

  EXPECT_EQ(ReadBytes(target), kNew);
  EXPECT_FALSE(fs::exists(crashed));
  EXPECT_FALSE(fs::exists(ours));
  EXPECT_TRUE(fs::exists(busy));
  EXPECT_TRUE(fs::exists(otherSave)) << "another save's temporary is its own writer's business";
  // Nothing else is left: the write's own temporary is gone too.
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder.path())) ++entries;
  // The target, the busy writer's temporary and the other save's temporary.
  EXPECT_EQ(entries, 3);
}

TEST(AtomicWrite, ALinkPlantedWhereATemporaryMightGoIsNeverWrittenThrough) {
  TempFolder folder;
  const fs::path target = folder / "achievements.txt";
  const fs::path outside = folder / "outside.txt";
  WriteBytes(outside, kOld);
  // The link sits at the fixed temporary name. Opening that name for writing in the ordinary way
  // would follow it and overwrite outside.txt.
  fs::create_symlink(outside, TempOf(target));
  ASSERT_TRUE(WriteFileAtomically(target, kNew).ok());
  EXPECT_EQ(ReadBytes(target), kNew);
  EXPECT_EQ(ReadBytes(outside), kOld);
  // Renaming the link itself onto the target would also make the new bytes readable there, so the
  // target must be a file of its own.
  EXPECT_FALSE(fs::is_symlink(target));
}

TEST(AtomicWrite, AWriterWaitsForAnotherAndGivesUpWithoutTouchingTheFile) {
  TempFolder folder;
  const fs::path target = folder / "playerInfo.dat";
  WriteBytes(target, kOld);
  // Another program is saving in the folder.
  const int other = ::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(other, 0);
  // An flock lock belongs to the open file description, not to the process, so this separate open
  // blocks the writer below although both are in one program.
  ASSERT_EQ(::flock(other, LOCK_EX), 0);
  AtomicWriteOptions options;
  // Short, because the lock is held throughout the call and the wait is bound to run out.
  options.lockWait = std::chrono::milliseconds(50);
  const SaveStatus status = WriteFileAtomically(target, kNew, options);
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error().kind, SaveErrorKind::Io);
  EXPECT_NE(status.error().reason.find("another program is saving"), std::string::npos);
  EXPECT_EQ(ReadBytes(target), kOld);
  // Once it is done, the save goes through.
  ::close(other);
  EXPECT_TRUE(WriteFileAtomically(target, kNew, options).ok());
  EXPECT_EQ(ReadBytes(target), kNew);
}

// The second write runs inside the first one's hook, on the same thread. The first cannot go on
// until the hook returns, so the second can only time out.
TEST(AtomicWrite, ASecondWriterMidWayThroughTheFirstWaitsInsteadOfTakingItsPlace) {
  TempFolder folder;
  const fs::path target = folder / "playerInfo.dat";
  WriteBytes(target, kOld);
  const Bytes a(100, 'a');
  const Bytes b(100, 'b');
  SaveStatus second;
  AtomicWriteOptions first;
  // The first writer has made its temporary and not written it yet when the second one starts.
  first.injectFailure = [&](AtomicWriteStep step) {
    if (step == AtomicWriteStep::WriteTemp) {
      AtomicWriteOptions quick;
      // Without a limited wait the two writers would wait for each other forever.
      quick.lockWait = std::chrono::milliseconds(20);
      second = WriteFileAtomically(target, b, quick);
    }
    return false;
  };
  ASSERT_TRUE(WriteFileAtomically(target, a, first).ok());
  EXPECT_FALSE(second.ok());
  EXPECT_EQ(ReadBytes(target), a);
}

TEST(AtomicWrite, TwoWritersOfOneFileNeverPublishAnEmptyOrTornFile) {
  TempFolder folder;
  const fs::path target = folder / "playerInfo.dat";
  // The contents differ in both length and letter, so an empty, shortened or mixed file equals
  // neither of them.
  const Bytes a(4096, 'a');
  const Bytes b(3000, 'b');
  WriteBytes(target, a);
  std::atomic<bool> failed{false};
  const auto writer = [&](const Bytes& bytes) {
    AtomicWriteOptions options;
    // Long enough for a writer to wait out the other's turns, so that ordinary contention is not
    // counted as a failed write.
    options.lockWait = std::chrono::seconds(10);
    for (int i = 0; i < 60; ++i)
      if (!WriteFileAtomically(target, bytes, options).ok()) failed = true;
  };
  std::atomic<bool> writing{true};
  // Plain integers are enough: only the reader thread changes them, and the test reads them after
  // joining it.
  int bad = 0;
  int reads = 0;
  std::thread reader([&] {
    while (writing) {
      // The target exists before the threads start and is replaced by rename, so each read should
      // find one complete version.
      const Bytes now = ReadBytes(target);
      ++reads;
      if (now != a && now != b) ++bad;
    }
  });
  // std::thread copies its arguments unless they are wrapped, and std::cref passes the originals,
  // which outlive the threads.
  std::thread first(writer, std::cref(a));
  std::thread second(writer, std::cref(b));
  first.join();
  second.join();
  // Must come after both writers are joined and before the reader is, whose loop ends only on this
  // flag.
  writing = false;
  reader.join();
  EXPECT_FALSE(failed);
  EXPECT_EQ(bad, 0) << "of " << reads << " reads";
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder.path())) ++entries;
  EXPECT_EQ(entries, 1) << "no temporary left behind";
}

TEST(ReadWholeFile, FollowsNoLinkAndOpensNothingButARegularFile) {
  TempFolder folder;
  WriteBytes(folder / "real.dat", kOld);
  fs::create_symlink(folder / "real.dat", folder / "link.dat");
  // A device that never runs out of bytes, reached through a link.
  fs::create_symlink("/dev/zero", folder / "zero.dat");
  // Opening a FIFO for reading normally blocks until a writer appears, so a careless open would
  // hang the test.
  ASSERT_EQ(::mkfifo((folder / "fifo.dat").c_str(), 0600), 0);
  for (const char* name : {"link.dat", "zero.dat", "fifo.dat"}) {
    SCOPED_TRACE(name);
    auto read = ReadWholeFile(folder / name, 1024);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().kind, SaveErrorKind::Io);
  }
  // The same file that was refused through link.dat reads well under its own name, so the link was
  // the cause.
  EXPECT_EQ(ReadWholeFile(folder / "real.dat", 1024).value(), kOld);
}

TEST(AtomicWrite, ARealRenameFailureKeepsWhatWasThere) {
  TempFolder folder;
  const fs::path target = folder / "playerInfo.dat";
  fs::create_directory(target);  // rename(2) cannot replace a folder with a file
  // Gives the folder contents, so the check below can show that the failed write removed nothing.
  WriteBytes(target / "inside", kOld);

  const SaveStatus status = WriteFileAtomically(target, kNew);

  ASSERT_FALSE(status.ok());
  EXPECT_EQ(ReadBytes(target / "inside"), kOld);
  EXPECT_FALSE(fs::exists(TempOf(target)));
  // A missing parent folder is an error too; the write does not create it.
  EXPECT_FALSE(WriteFileAtomically(folder / "missing" / "playerInfo.dat", kNew).ok());
}

TEST(SaveFiles, SavesAndLoadsBothRecords) {
  TempFolder folder;
  ProgressRecord progress;
  progress.sceneAtQuit = "CyberWorld";
  progress.taskComplete[16] = true;
  // Checks that a null high score array survives the trip through the disk and does not come back
  // as zeros.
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
  // One byte over the limit. The zeros would be refused as a record anyway, but the expected
  // reason is the size.
  WriteBytes(folder / "huge.dat", Bytes(kMaxRecordFileBytes + 1, 0));
  fs::create_directory(folder / "folder.dat");
  ASSERT_EQ(::mkfifo((folder / "fifo.dat").c_str(), 0644), 0);
  // A valid file of the other record, which has to fail on its class name and not on its format.
  ASSERT_TRUE(SaveComfortFile(folder / "comfort.dat", ComfortRecord{}).ok());
  struct Case {
    const char* file;
    SaveErrorKind kind;
    const char* reason;
  };
  // NotFound is kept for a file that is not there. Bad contents are Malformed, and things that are
  // no regular file are Io, so a caller can tell a first start from a damaged save.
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
  // The plain suffix and -2 are taken, so the search reaches -3. Numbering starts at 2 because the
  // name without a number counts as the first.
  EXPECT_EQ(aside.value(), folder / "playerInfo.dat.unreadable-3");
  EXPECT_EQ(ReadBytes(aside.value()), (Bytes{'b', 'a', 'd'}));
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(ReadBytes(folder / "playerInfo.dat.unreadable"), Bytes{'1'});
  EXPECT_EQ(ReadBytes(folder / "playerInfo.dat.unreadable-2"), Bytes{'2'});

  WriteBytes(file, {'a', 'g', 'a', 'i', 'n'});
  // The first call now occupies -3, so the next free name is -4.
  EXPECT_EQ(SetAsideFile(file).value(), folder / "playerInfo.dat.unreadable-4");
  // The call before moved the file away, which leaves nothing to set aside.
  EXPECT_EQ(SetAsideFile(file).error().kind, SaveErrorKind::NotFound);
}

TEST(SavePath, AcceptsOnlyAFileDirectlyInTheDataFolder) {
  const fs::path data = "/data/rewind";
  // The leading slash is required and then dropped; what follows must be a single file name.
  EXPECT_EQ(SaveFilePath(data, "/playerInfo.dat").value(), data / "playerInfo.dat");
  EXPECT_EQ(SaveFilePath(data, "/Tape 2 (Arcade).dat").value(), data / "Tape 2 (Arcade).dat");
  // Only the exact names "." and ".." are special, so a name that merely starts with two dots is
  // accepted.
  EXPECT_EQ(SaveFilePath(data, "/..hidden").value(), data / "..hidden");
  // The limit counts the name without its slash and is inclusive.
  EXPECT_EQ(SaveFilePath(data, "/" + std::string(kMaxSaveFileNameBytes, 'a')).value(),
            data / std::string(kMaxSaveFileNameBytes, 'a'));

  // The name with a NUL gives its length of 16, since a plain literal would stop at the NUL.
  // "//etc/passwd" matters because joining a folder with an absolute path yields the absolute path
  // alone.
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
      // The store's own files: temporaries, set-aside copies, the achievements, another store's.
      "/playerInfo.dat.tmp",
      "/playerInfo.dat.123-4.tmp",
      "/tape.unreadable",
      "/tape.unreadable-3",
      "/achievements.txt",
      "/playerLoco.dat",
      // Not UTF-8: a stray continuation byte, an overlong slash, a surrogate.
      "/tape\x80.dat",
      "/tape\xc0\xaf.dat",
      "/tape\xed\xa0\x80.dat",
  };
  // File names that belong to other stores. "/playerLoco.dat" is refused only because of this
  // list; the last check below accepts it without the list.
  const std::string_view others[] = {kComfortFileName};
  for (const auto& name : refused) {
    SCOPED_TRACE(name);
    const auto path = SaveFilePath(data, name, others);
    ASSERT_FALSE(path.ok()) << path.value();
    EXPECT_EQ(path.error().kind, SaveErrorKind::InvalidArgument);
  }
  // An empty data folder is refused, as the result would be relative to the current directory.
  EXPECT_FALSE(SaveFilePath("", "/playerInfo.dat").ok());
  // Names that only look alike are fine.
  EXPECT_TRUE(SaveFilePath(data, "/tape.unreadable-x", others).ok());
  EXPECT_TRUE(SaveFilePath(data, "/Bänd 2.dat", others).ok());
  EXPECT_TRUE(SaveFilePath(data, "/playerLoco.dat").ok()) << "the comfort store's own file";
}

}  // namespace
