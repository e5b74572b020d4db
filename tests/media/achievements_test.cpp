// Achievements: unlocks survive a restart through the local store, repeats do nothing more, and
// names that are not plain letters and digits never reach the file.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "platform/core/log.h"
#include "platform/media/achievements.h"
#include "tests/support/test_world.h"

namespace {

using rw::Achievements;

// Runs the achievements system in a test world and checks it from two sides: what it answers in
// memory, and the text it leaves at its store path. A test unlocks names, may call Restart() to
// begin a new run that must learn them from the store, then compares the answers and the text.
// Other tests put something of their own at the store path, or at its temporary's, before the
// system is first used. achievements() looks the system up anew on each call, so no reference is
// kept across Restart().
class MediaAchievementsTest : public testing_support::TestWorld {
 protected:
  Achievements& achievements() { return world().system<Achievements>(); }
  // Gives an empty string for a missing store as well as for an empty one, since a stream that
  // failed to open has nothing to copy.
  static std::string StoreText() {
    std::ifstream in(Achievements::StorePath());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(MediaAchievementsTest, AnUnlockSurvivesARestart) {
  EXPECT_FALSE(achievements().IsUnlocked("rapDance"));
  achievements().Unlock("rapDance");
  achievements().Unlock("vantorl");
  EXPECT_TRUE(achievements().IsUnlocked("rapDance"));
  Restart();
  EXPECT_TRUE(achievements().IsUnlocked("rapDance"));
  EXPECT_TRUE(achievements().IsUnlocked("vantorl"));
  EXPECT_FALSE(achievements().IsUnlocked("hintTaker"));
  EXPECT_EQ(StoreText(), "rapDance\nvantorl\n");
}

TEST_F(MediaAchievementsTest, RepeatingAnUnlockDoesNothingMore) {
  int told = 0;
  // Three unlocks in this run and a fourth after the restart must together give one forwarder
  // call, one log line and one line in the store.
  achievements().setForwarder([&told](const std::string&) { ++told; });
  for (int i = 0; i < 3; ++i)
    achievements().Unlock("hintTaker");
  Restart();
  achievements().Unlock("hintTaker");  // again in a new run
  EXPECT_EQ(told, 1);
  EXPECT_EQ(rw::log::Count("Achievement unlocked: hintTaker"), 1);
  EXPECT_EQ(StoreText(), "hintTaker\n");
}

TEST_F(MediaAchievementsTest, NamesThatAreNotLettersAndDigitsAreRefused) {
  // The line break would split one name into two store lines, and the 65 letters fail by length
  // alone, one over the limit of 64.
  const std::string cases[] = {"",     "rap dance",   "../../x",
                               "a\nb", "caf\xc3\xa9", std::string(65, 'a')};
  for (const std::string& name : cases) {
    SCOPED_TRACE(name);
    achievements().Unlock(name);
    EXPECT_FALSE(achievements().IsUnlocked(name));
  }
  EXPECT_TRUE(achievements().unlocked().empty());
  EXPECT_TRUE(rw::log::Contains("is not 1 to 64 letters and digits; ignored"));
  EXPECT_EQ(StoreText(), "");
}

TEST_F(MediaAchievementsTest, AStoreWithForeignLinesKeepsOnlyTheValidNames) {
  {
    // The inner block closes the stream, so the text is on disk before achievements() is first
    // asked.
    std::ofstream out(Achievements::StorePath());
    out << "miniBall\r\n\nnot a name\nbyeBills\nminiBall\n";
  }
  EXPECT_TRUE(achievements().IsUnlocked("miniBall"));
  EXPECT_TRUE(achievements().IsUnlocked("byeBills"));
  EXPECT_EQ(achievements().unlocked().size(), 2u);
  achievements().Unlock("furboWin");
  // The foreign lines and the repeat are gone after one unlock, so the store is written out whole,
  // not appended to. Names keep the order they were first met in.
  EXPECT_EQ(StoreText(), "miniBall\nbyeBills\nfurboWin\n");
}

// Counts log lines about the store itself. Leaving out the first letter matches both spellings of
// the word, and lines with "unlocked:" are passed over because a successful unlock logs one of
// those.
int StoreLogLines() {
  int n = 0;
  for (const std::string& line : rw::log::Lines()) {
    const bool store = line.find("chievement") != std::string::npos;
    n += store && line.find("unlocked:") == std::string::npos;
  }
  return n;
}

TEST_F(MediaAchievementsTest, AStoreThatIsNotOursNeitherHangsNorGrowsNorFloodsTheLog) {
  namespace fs = std::filesystem;
  const fs::path store = Achievements::StorePath();
  // Opening a FIFO to read can wait forever for a writer, /dev/zero never ends, and the third is
  // an ordinary file of 10 MiB of noise.
  enum Kind { kFifo, kLinkToZero, kRandomBytes };
  for (Kind kind : {kFifo, kLinkToZero, kRandomBytes}) {
    SCOPED_TRACE(kind);
    // Clears what the previous kind left, as mkfifo and create_symlink both fail on a path that
    // exists. Removing a link leaves its target alone.
    fs::remove(store);
    if (kind == kFifo) {
      ASSERT_EQ(::mkfifo(store.c_str(), 0600), 0);
    } else if (kind == kLinkToZero) {
      fs::create_symlink("/dev/zero", store);
    } else {
      std::mt19937 random(7);
      std::string bytes(10 << 20, '\0');
      for (char& c : bytes) c = static_cast<char>(random());
      std::ofstream(store, std::ios::binary) << bytes;
    }
    Restart();
    // Cleared after the restart, so the counts below cover just the reading and the two unlocks of
    // this kind.
    rw::log::Clear();
    EXPECT_TRUE(achievements().unlocked().empty());
    achievements().Unlock("miniBall");
    achievements().Unlock("byeBills");
    if (kind == kRandomBytes) {
      // Not a store of ours: set aside, and a new one begins.
      EXPECT_EQ(StoreLogLines(), 2);
      EXPECT_TRUE(fs::exists(store.string() + ".unreadable"));
      EXPECT_EQ(StoreText(), "miniBall\nbyeBills\n");
      fs::remove(store.string() + ".unreadable");
    } else {
      // Left as it is, and not written over in this run.
      EXPECT_EQ(StoreLogLines(), 2);
      // symlink_status looks at the link itself, where status would follow it to /dev/zero.
      // StoreText() is not used here: it would wait on the FIFO or read zeros without end.
      EXPECT_EQ(kind == kFifo, fs::is_fifo(fs::symlink_status(store)));
      EXPECT_EQ(kind == kLinkToZero, fs::is_symlink(fs::symlink_status(store)));
    }
  }
  fs::remove(store);
}

TEST_F(MediaAchievementsTest, ALinkPlantedAsTheTemporaryIsNotWrittenThrough) {
  namespace fs = std::filesystem;
  const fs::path outside = fs::path(dataDir).parent_path() / "outside-the-data-folder.txt";
  std::ofstream(outside) << "keep";
  // Writing the temporary through this link would replace "keep" in the outside file with the
  // store's text.
  fs::create_symlink(outside, Achievements::StorePath() + ".tmp");
  achievements().Unlock("miniBall");
  EXPECT_EQ(StoreText(), "miniBall\n");
  std::ifstream in(outside);
  std::string text;
  in >> text;
  EXPECT_EQ(text, "keep");
  fs::remove(outside);
}

}  // namespace
