// The savefile tool, driven through its executable as a developer uses it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include "platform/serialization/save_files.h"
#include "save_test_support.h"

extern char** environ;

namespace {

using namespace rw::serialization;
using save_test::Bytes;
using save_test::ReadBytes;
using save_test::TempFolder;
using save_test::WriteBytes;
namespace fs = std::filesystem;

// The status stays -1 when the tool could not be started or was ended by a signal, so it can't
// pass for an exit code that a test expects.
struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

class SavefileTool : public ::testing::Test {
 protected:
  // Runs the tool with `args`, its output captured in files of the temporary folder.
  ToolRun Savefile(std::vector<std::string> args) {
    // The executable's path becomes argv[0], and posix_spawn gets the same pointer as the program
    // to run.
    args.insert(args.begin(), REWIND_SAVEFILE_EXE);
    // These pointers lead into the strings of args, so args must not change from here until the
    // tool has been started.
    std::vector<char*> argv;
    for (auto& arg : args)
      argv.push_back(arg.data());
    // The argument array has to end with a null pointer.
    argv.push_back(nullptr);
    const fs::path outFile = folder / "stdout";
    const fs::path errFile = folder / "stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Output goes to files, not pipes, so the tool can't block on a full pipe while this process
    // waits for it. O_TRUNC clears what an earlier run in the same test left behind.
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = 0;
    ToolRun run;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
      int wait = 0;
      // The wait has to come before the files are read, or the output could be incomplete.
      // WEXITSTATUS has a meaning only after a normal exit, hence the WIFEXITED check.
      if (waitpid(pid, &wait, 0) == pid && WIFEXITED(wait)) run.status = WEXITSTATUS(wait);
    }
    posix_spawn_file_actions_destroy(&actions);
    const Bytes out = ReadBytes(outFile);
    const Bytes err = ReadBytes(errFile);
    run.out.assign(out.begin(), out.end());
    run.err.assign(err.begin(), err.end());
    return run;
  }

  std::string File(const char* name) const { return (folder / name).string(); }

  TempFolder folder;
};

// The whole output is compared, so member order, indentation, the final newline and the form of
// numbers all count: 0.1 must not gain further digits.
TEST_F(SavefileTool, ShowsAFreshRecordAsJson) {
  ASSERT_EQ(Savefile({"new", "comfort", File("loco.dat")}).status, 0);
  const ToolRun shown = Savefile({"show", File("loco.dat")});
  EXPECT_EQ(shown.status, 0) << shown.err;
  EXPECT_EQ(shown.out,
            "{\n"
            "  \"class\": \"LocomotionManager+PlayerData\",\n"
            "  \"members\": {\n"
            "    \"arcadeVolume\": 0.1,\n"
            "    \"versionNumber\": 1,\n"
            "    \"smoothLocomotion\": false,\n"
            "    \"smoothLeft\": true,\n"
            "    \"maxTurnSpeed\": 30,\n"
            "    \"maxLocoSpeed\": 2.5,\n"
            "    \"snapDegrees\": 45,\n"
            "    \"smoothTurning\": false\n"
            "  }\n"
            "}\n");
}

// One command carries seven changes: a single element, a whole array with uneven spacing, text
// beyond ASCII, a null, a fraction, a negative number and a bool.
TEST_F(SavefileTool, SetsMembersInEveryNotation) {
  ASSERT_EQ(Savefile({"new", "progress", File("tape.dat")}).status, 0);
  const ToolRun set =
      Savefile({"set", File("tape.dat"), "taskComplete[3]=true",
                "tapeTracker=[true, false, true,false, true, true]", "sceneAtQuit=B\u00fcro \u591c",
                "gameHighScores=null", "arcadeVolume=0.05", "hintTracker=-3", "gameComplete=true"});
  ASSERT_EQ(set.status, 0) << set.err;

  // Starting from a default record makes the comparison also prove that "new" wrote the defaults
  // and that "set" left the members it wasn't given alone. The file is read back with the
  // library's loader, so this doesn't depend on what "show" prints.
  ProgressRecord expected;
  expected.taskComplete[3] = true;
  expected.tapeTracker = {true, false, true, false, true, true};
  expected.sceneAtQuit = "B\u00fcro \u591c";
  expected.gameHighScores.reset();
  expected.arcadeVolume = 0.05f;
  expected.hintTracker = -3;
  expected.gameComplete = true;
  const auto loaded = LoadProgressFile(File("tape.dat"));
  ASSERT_TRUE(loaded.ok()) << loaded.error().reason;
  EXPECT_EQ(loaded.value(), expected);
  EXPECT_NE(Savefile({"show", File("tape.dat")}).out.find("\"gameHighScores\": null,\n"),
            std::string::npos);
}

TEST_F(SavefileTool, RefusesBadChangesAndWritesNothing) {
  struct Case {
    std::vector<std::string> args;  // after "set FILE", or a whole command line when it starts
                                    // with "new"
    int status;
    const char* message;
  };
  // Several values sit just past a limit: 2147483648 is one more than the largest int32, index 22
  // is the first beyond 22 elements, and 4097 characters is one over 4096. In the rows with two
  // changes the first is good and the second fails, so they show that nothing is written unless
  // all succeed. The gameHighScores row also shows that a change sees the effect of the one before
  // it.
  const Case cases[] = {
      {{"gameComplete=maybe"}, 2, "'maybe' is not a valid bool for gameComplete"},
      {{"hintTracker=2147483648"}, 2, "is not a valid int32"},
      {{"noSuchMember=1"}, 2, "has no member 'noSuchMember'"},
      {{"taskComplete[22]=true"}, 2, "taskComplete[22] is out of range"},
      {{"taskComplete=[true]"}, 2, "needs 22 elements, got 1"},
      {{"taskComplete=null"}, 2, "cannot be null"},
      {{"gameHighScores=null", "gameHighScores[0]=5"}, 2, "gameHighScores is null"},
      {{"sceneAtQuit=" + std::string(4097, 'x')}, 2, "the limit is 4096"},
      {{"hintTracker=1", "bogus"}, 2, "'bogus' is not member=value"},
      {{"new", "progress"}, 1, "exists; pass --force"},
  };
  ASSERT_EQ(Savefile({"new", "progress", File("tape.dat")}).status, 0);
  // All rows share this file. Each must leave its bytes untouched, so no row depends on those
  // before it.
  const Bytes before = ReadBytes(File("tape.dat"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    std::vector<std::string> args = c.args;
    // "new" takes the file after the record kind, while "set" takes it before the changes.
    if (args.front() == "new") {
      args.push_back(File("tape.dat"));
    } else {
      args.insert(args.begin(), {"set", File("tape.dat")});
    }
    const ToolRun run = Savefile(args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(ReadBytes(File("tape.dat")), before);
  }
}

TEST_F(SavefileTool, LeavesAnUnreadableFileAlone) {
  // Six bytes in all, so the reader runs out of input at offset 6, the position the message has to
  // name.
  const Bytes garbage = {0x00, 0x01, 0x00, 0x00, 0x00, 0x07};
  WriteBytes(File("bad.dat"), garbage);
  for (const char* command : {"show", "set"}) {
    SCOPED_TRACE(command);
    std::vector<std::string> args = {command, File("bad.dat")};
    // "show" needs only the file, but "set" needs a change too; this one is valid, so only the
    // file can be the reason for failing.
    if (args[0] == "set") args.push_back("hintTracker=1");
    const ToolRun run = Savefile(args);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot read " + File("bad.dat") + ": truncated at byte 6"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(ReadBytes(File("bad.dat")), garbage);
  }
  // "set" changes existing files only: on a missing one it fails and must not create it.
  EXPECT_EQ(Savefile({"set", File("absent.dat"), "hintTracker=1"}).status, 1);
  EXPECT_FALSE(fs::exists(File("absent.dat")));
}

}  // namespace
