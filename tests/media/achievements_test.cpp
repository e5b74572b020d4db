// Achievements: unlocks survive a restart through the local store, repeats do nothing more, and
// names that are not plain letters and digits never reach the file.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/log.h"
#include "platform/media/achievements.h"
#include "tests/support/test_world.h"

namespace {

using rw::Achievements;

class MediaAchievementsTest : public testing_support::TestWorld {
 protected:
  Achievements& achievements() { return world().system<Achievements>(); }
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
    std::ofstream out(Achievements::StorePath());
    out << "miniBall\r\n\nnot a name\nbyeBills\nminiBall\n";
  }
  EXPECT_TRUE(achievements().IsUnlocked("miniBall"));
  EXPECT_TRUE(achievements().IsUnlocked("byeBills"));
  EXPECT_EQ(achievements().unlocked().size(), 2u);
  achievements().Unlock("furboWin");
  EXPECT_EQ(StoreText(), "miniBall\nbyeBills\nfurboWin\n");
}

}  // namespace
