// The scripted playthrough from the first scene, as `rewind --headless --autoplay` runs it: the
// logo, the title screen, tape 1 into the VCR, Play, and on to the tape's scene.

#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "scenes/autoplay/autoplay.h"
#include "tests/scenes/title_fixture.h"

namespace title_testing {
namespace {

class Playthrough : public TitleTest {
 protected:
  int PlayFromTheStart() {
    scenes::RegisterScenes(world());
    autoplay::ScriptBook book;
    scenes::RegisterAutoplayScripts(book);
    return autoplay::PlayThrough(world(), book, scenes::FirstScene());
  }
  // Where the run's story went on, by the scene the VCR's Play started.
  static bool WentOnIn(const std::string& scene) {
    return rw::log::Contains("Autoplay: now in \"" + scene + "\"") ||
           rw::log::Contains("the story goes on in \"" + scene + "\"");
  }
};

TEST_F(Playthrough, ANewTapeGoesFromTheLogoToTheOffice) {
  EXPECT_EQ(PlayFromTheStart(), 0);
  for (const char* step :
       {"Autoplay: Logo: the logo shows", "Autoplay: StartScreenFull: took tape 1 from the shelf",
        "Autoplay: StartScreenFull: pushed tape 1 into the slot",
        "Autoplay: StartScreenFull: the television shows \"NEW GAME\" and PLAY is selected",
        "Autoplay: StartScreenFull: pressed PLAY with a fingertip", "Autoplay: passed"})
    EXPECT_TRUE(rw::log::Contains(step)) << step;
  EXPECT_TRUE(WentOnIn("OfficeStart"));
  ASSERT_TRUE(HintSystem::hintSystem);
  EXPECT_EQ(HintSystem::hintSystem->saveFileName, "/tape1.dat");
}

TEST_F(Playthrough, ASavedTapeResumesWhereItWasSavedAndErasingMakesItNew) {
  WriteTape("/tape1.dat", SavedIn("ArcadeMainGame", 3));
  EXPECT_EQ(PlayFromTheStart(), 0);
  EXPECT_TRUE(rw::log::Contains(
      "Autoplay: StartScreenFull: the television shows \"16/100 Complete\" and PLAY is selected"));
  EXPECT_TRUE(WentOnIn("ArcadeMainGame"));

  // Another run of the game: the player erases tape 1, and the television says so.
  Restart();
  Open();
  InsertAndClose("Tape1");
  // The tape holds what the run played on from the arcade: the skee-ball puzzle (task 4) and the
  // claw machine's penguin (task 3) on the way, and the story's path as far as it then goes.
  EXPECT_NE(Percentage(), "NEW GAME");
  EXPECT_NE(Percentage(), "16/100 Complete");
  EXPECT_TRUE(Record());
  EXPECT_TRUE(Play());
  EXPECT_TRUE(Record());
  EXPECT_TRUE(Play());
  EXPECT_EQ(Percentage(), "NEW GAME");
  EXPECT_FALSE(ReadTape("/tape1.dat").taskComplete[0]);
}

TEST_F(Playthrough, TheClosingComicEndsTheStoryBackAtTheTitle) {
  scenes::RegisterScenes(world());
  autoplay::ScriptBook book;
  scenes::RegisterAutoplayScripts(book);
  EXPECT_EQ(autoplay::PlayThrough(world(), book, "ComicEnd"), 0);
  EXPECT_TRUE(rw::log::Contains("Autoplay: ComicEnd: panel 6 of 6 shows: ComicEndPanel6"));
  EXPECT_TRUE(rw::log::Contains(
      "Autoplay: StartScreenFull: back at the title screen after the closing comic (the end)"));
  EXPECT_EQ(world().activeSceneName(), "StartScreenFull");
}

TEST_F(Playthrough, ATapeSavedInTheFinalOfficePlaysTheFinaleAndComesBackComplete) {
  rw::paths::SetStreamingAssetsFolder(REWIND_STREAMING_ASSETS_DIR);
  WriteTape("/tape1.dat", SavedIn("OfficeEnd", 19));
  EXPECT_EQ(PlayFromTheStart(), 0);
  for (const char* step :
       {"Autoplay: now in \"OfficeEnd\"",
        "Autoplay: OfficeEnd: the call is over: the story is saved as complete",
        "Autoplay: OfficeEnd: the spotlights shine yellow, green, blue, red",
        "Autoplay: OfficeEnd: 8 pairs of robot eyes have opened in the dark",
        "Autoplay: now in \"ComicEnd\"",
        "Autoplay: StartScreenFull: the pictures have changed: a gold-star rating above the "
        "television, the arcade closed for good",
        "Autoplay: StartScreenFull: tape 1: the television shows \"100/100 Complete\"",
        "Autoplay: passed"})
    EXPECT_TRUE(rw::log::Contains(step)) << step;
  EXPECT_TRUE(ReadTape("/tape1.dat").gameComplete);
}

}  // namespace
}  // namespace title_testing
