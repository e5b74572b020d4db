// The logo that opens the game and the two comics, through the real scenes and frame loop: the
// logo's 8 s, the panels' schedule, the music's fades and where each scene leads.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/comic_manager.h"
#include "core/game_pauser.h"
#include "core/hint_system.h"
#include "core/sprite_fade.h"
#include "platform/interaction/screen_fader.h"
#include "platform/media/sound.h"
#include "platform/media/visuals.h"
#include "scenes/comic/comic_scene.h"
#include "scenes/logo/logo_scene.h"
#include "scenes/register_scenes.h"
#include "locomotion/locomotion_manager.h"
#include "tests/support/test_world.h"

namespace {

class LogoAndComics : public testing_support::TestWorld {
 protected:
  // Seconds since the scene's first frame, as the scene's own waits count them.
  double Now() const { return frames_ * frameSeconds; }
  void Step() {
    Frames(1);
    ++frames_;
  }
  void StepUntil(double seconds) {
    while (Now() < seconds - 1e-9) Step();
  }
  void Load(const char* scene) {
    scenes::RegisterScenes(world());
    world().LoadSceneNow(scene);
    frames_ = 0;
    Step();  // the scene's first frame: its sequences start here
    frames_ = 0;
  }

  // Runs until `until` and returns when each panel began to fade in.
  std::vector<double> PanelStarts(const ComicManager& comic, double until) {
    std::vector<double> starts(comic.kivoSprite.size(), -1);
    while (Now() < until) {
      Step();
      for (size_t i = 0; i < starts.size(); ++i)
        if (starts[i] < 0 && SpriteAlpha(*comic.kivoSprite[i]->GetComponent<rw::SpriteRenderer>()) > 0)
          starts[i] = Now();
    }
    return starts;
  }

  int frames_ = 0;
};

TEST_F(LogoAndComics, TheGameOpensWithTheLogo) {
  EXPECT_STREQ(scenes::FirstScene(), "Logo");
}

TEST_F(LogoAndComics, EveryOpeningSceneBuildsWithoutFindings) {
  for (const char* scene : {"Logo", "StartScreenFull", "ComicTemp", "ComicEnd"}) {
    scenes::RegisterScenes(world());
    world().LoadSceneNow(scene);
    EXPECT_TRUE(world().lastValidation().empty())
        << scene << ": " << world().lastValidation().front().objectPath << " "
        << world().lastValidation().front().field << " "
        << world().lastValidation().front().problem;
  }
}

TEST_F(LogoAndComics, TheLogoFadesInOverItsJingleAndLeavesForTheTitleAfterEightSeconds) {
  Load("Logo");
  auto* logo = world().Find("KivoLogo")->GetComponent<rw::SpriteRenderer>();
  auto* jingle = world().Find("KivoLogo")->GetComponent<rw::SoundSource>();
  auto* fader = world().Find("CenterEyeAnchor")->GetComponent<rw::ScreenFader>();
  EXPECT_EQ(SpriteAlpha(*logo), 0);

  // Times are a frame (1/72 s) off the moments they look at, either side.
  StepUntil(1.98);
  EXPECT_FALSE(jingle->isPlaying());
  StepUntil(2.01);
  EXPECT_TRUE(jingle->isPlaying());
  StepUntil(2.98);
  EXPECT_EQ(SpriteAlpha(*logo), 0);
  StepUntil(3.5);
  EXPECT_NEAR(SpriteAlpha(*logo), 0.5f, 0.03f);
  StepUntil(4.2);
  EXPECT_GT(SpriteAlpha(*logo), 0.98f);
  StepUntil(7.48);
  EXPECT_GT(SpriteAlpha(*logo), 0.98f);
  StepUntil(7.74);
  EXPECT_NEAR(SpriteAlpha(*logo), 0.5f, 0.06f);
  // The scene change begins at 8 s exactly: the fade to black starts then, whatever happens.
  StepUntil(7.98);
  EXPECT_LT(SpriteAlpha(*logo), 0.05f);
  EXPECT_EQ(fader->animatedLevel(), 0);
  StepUntil(8.01);
  EXPECT_GT(fader->animatedLevel(), 0);
  // The loader's own 2 s wait, then "Loading", then the title screen.
  StepUntil(9.98);
  EXPECT_EQ(world().activeSceneName(), "Logo");
  StepUntil(10.01);
  EXPECT_EQ(world().activeSceneName(), "Loading");
  StepUntil(14);
  EXPECT_EQ(world().activeSceneName(), "StartScreenFull");
  // The run's one pauser came along; the stores are the logo scene's.
  EXPECT_EQ(world().FindAllOfKind<GamePauser>(true).size(), 1u);
  ASSERT_TRUE(HintSystem::hintSystem);
  EXPECT_EQ(HintSystem::hintSystem->saveFileName, "/playerInfo.dat");
}

TEST_F(LogoAndComics, ThePanelsOfTheOpeningComicComeOneAfterAnother) {
  // The arcade stands in as a room with the two stores.
  world().RegisterScene("ArcadeMainGame", [](rw::World& w) {
    w.CreateObject("HintSystem")->AddComponent<HintSystem>();
    w.CreateObject("LocomotionManager")->AddComponent<LocomotionManager>();
  });
  Load("ComicTemp");
  auto* comic = world().FindFirstOfKind<ComicManager>();
  ASSERT_EQ(comic->kivoSprite.size(), 6u);
  auto* music = comic->backgroundMusic.get();
  EXPECT_FALSE(comic->endComic);

  // Each panel: 2 s, then its fade with its sound 0.5 s in, and 0.5 s later the next.
  const auto starts = PanelStarts(*comic, 21);
  const double expected[] = {5, 8, 11, 14, 17, 20};
  for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(starts[i], expected[i], 0.015) << "panel " << i + 1;
  EXPECT_EQ(comic->spriteTracker, 6);
  EXPECT_TRUE(comic->kivoSound[5]->isPlaying());

  // After the last panel the music fades over 5 s; 3 s into it the scene change starts.
  StepUntil(21.02);
  EXPECT_LT(music->volume(), 0.5f);
  StepUntil(23.5);
  EXPECT_NEAR(music->volume(), 0.5f * (1 - 2.5f / 5), 0.02f);
  // Every panel stays up: the page is full.
  for (const auto& panel : comic->kivoSprite)
    EXPECT_GT(SpriteAlpha(*panel->GetComponent<rw::SpriteRenderer>()), 0.98f);
  auto* fader = world().Find("CenterEyeAnchor")->GetComponent<rw::ScreenFader>();
  StepUntil(23.98);
  EXPECT_EQ(fader->animatedLevel(), 0);
  StepUntil(24.02);
  EXPECT_GT(fader->animatedLevel(), 0);
  StepUntil(32);
  EXPECT_EQ(world().activeSceneName(), "ArcadeMainGame");
}

TEST_F(LogoAndComics, TheMusicFadesInOverSixSeconds) {
  Load("ComicTemp");
  auto* music = world().FindFirstOfKind<ComicManager>()->backgroundMusic.get();
  EXPECT_TRUE(music->isPlaying());
  EXPECT_LT(music->volume(), 0.01f);
  StepUntil(3);
  EXPECT_NEAR(music->volume(), 0.25f, 0.01f);
  StepUntil(6.1);
  EXPECT_FLOAT_EQ(music->volume(), 0.5f);
}

TEST_F(LogoAndComics, ThreePanelsWithoutDelaysBeginAtFiveSevenAndAHalfAndTenSeconds) {
  for (bool silent : {false, true}) {
    scenes::RegisterScenes(world());
    world().LoadSceneNow("ComicTemp");
    auto* comic = world().FindFirstOfKind<ComicManager>();
    // Before its first frame, the comic becomes a three-panel page without sound delays.
    for (size_t i = 3; i < comic->kivoSprite.size(); ++i) comic->kivoSprite[i]->SetActive(false);
    comic->kivoSprite.resize(3);
    comic->kivoSound.resize(3);
    comic->soundDelayTime = {0, 0, 0};
    comic->noSound = silent;
    frames_ = 0;
    Step();
    frames_ = 0;
    const auto starts = PanelStarts(*comic, 11);
    const double expected[] = {5, 7.5, 10};
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(starts[i], expected[i], 0.015) << silent << i;
    // Each fades in over 2 s: the last is half way 1 s after it began.
    EXPECT_NEAR(SpriteAlpha(*comic->kivoSprite[2]->GetComponent<rw::SpriteRenderer>()), 0.5f, 0.02f);
    if (silent) {
      for (const auto& voice : comic->kivoSound) EXPECT_EQ(voice->playSerial(), 0u);
    } else {
      for (const auto& voice : comic->kivoSound) EXPECT_EQ(voice->playSerial(), 1u);
    }
  }
}

TEST_F(LogoAndComics, TheClosingComicWaitsLongerAndReturnsToTheTitle) {
  Load("ComicEnd");
  auto* comic = world().FindFirstOfKind<ComicManager>();
  EXPECT_TRUE(comic->endComic);
  auto* music = comic->backgroundMusic.get();
  auto* fader = world().Find("CenterEyeAnchor")->GetComponent<rw::ScreenFader>();
  // The last panel is done at 21 s; 3 s later the music fades, 3 s after that the change starts.
  StepUntil(23.98);
  EXPECT_FLOAT_EQ(music->volume(), 0.5f);
  StepUntil(24.02);
  EXPECT_LT(music->volume(), 0.5f);
  StepUntil(26.98);
  EXPECT_EQ(fader->animatedLevel(), 0);
  StepUntil(27.02);
  EXPECT_GT(fader->animatedLevel(), 0);
  StepUntil(35);
  EXPECT_EQ(world().activeSceneName(), "StartScreenFull");
}

}  // namespace
