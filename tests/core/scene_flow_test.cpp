#include <gtest/gtest.h>

#include "core/arcade_scene_loader.h"
#include "core/hint_system.h"
#include "core/my_scene_loader.h"
#include "core/oculus_scene_loader.h"
#include "core/turn_off_after_load.h"
#include "platform/core/log.h"
#include "platform/interaction/screen_fader.h"
#include "platform/media/visuals.h"
#include "platform/serialization/save_files.h"
#include "tests/support/test_world.h"

using namespace rw;

namespace {

// Every scene here has a store copy and a camera with the fader, as the game's scenes do.
void AddBasics(World& w) {
  w.CreateObject("HintSystem")->AddComponent<HintSystem>();
  w.CreateObject("CenterEyeAnchor")->AddComponent<ScreenFader>();
}

class SceneFlow : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    world().RegisterScene("OfficeStart", [this](World& w) {
      AddBasics(w);
      loader = w.CreateObject("Door")->AddComponent<MySceneLoader>();
      loader->sceneAfter = "CyberWorld";
    });
    world().RegisterScene("Loading", [this](World& w) {
      AddBasics(w);
      SceneObject* canvas = w.CreateObject("LogoCanvas");
      logo = w.CreateObject("Logo", &canvas->transform())->AddComponent<SpriteRenderer>();
      auto* driver = w.CreateObject("Loader")->AddComponent<OculusSceneLoader>();
      driver->logoCanvas = canvas;
      driver->defaultFadeTime = logoFadeSeconds;
    });
    world().RegisterScene("CyberWorld", [](World& w) { AddBasics(w); });
    world().RegisterScene("ArcadeMainGame", [](World& w) {
      AddBasics(w);
      w.CreateObject("Marker")->AddComponent<ArcadeSceneLoader>();
      w.CreateObject("Setup")->AddComponent<TurnOffAfterLoad>();
    });
    world().LoadSceneNow("OfficeStart");
    Frames(1);
  }
  ScreenFader& Fader() { return *world().Find("CenterEyeAnchor")->GetComponent<ScreenFader>(); }
  // Frames until the active scene is `name`; -1 if it does not come within `limit` frames.
  int FramesUntilScene(const std::string& name, int limit = 1000) {
    for (int i = 1; i <= limit; ++i) {
      Frames(1);
      if (world().activeSceneName() == name) return i;
    }
    return -1;
  }

  MySceneLoader* loader = nullptr;
  SpriteRenderer* logo = nullptr;
  float logoFadeSeconds = 1.0f;
};

TEST_F(SceneFlow, ArcadeAndNormalLoadersFadeAndWaitTheirTimes) {
  const struct {
    bool arcade;
    int framesToLoading;  // at 72 frames a second
  } cases[] = {{true, 36}, {false, 144}};
  for (const auto& c : cases) {
    world().LoadSceneNow("OfficeStart");
    Frames(200);  // let the scene's own fade in finish
    loader->inTheArcade = c.arcade;
    loader->LoadTry("ignored");
    EXPECT_EQ(FramesUntilScene("Loading"), c.framesToLoading) << (c.arcade ? "arcade" : "normal");
  }
}

TEST_F(SceneFlow, ArcadeFadeLastsAQuarterSecondAndTheNextFadeOneSecond) {
  Frames(200);
  ScreenFader& f = Fader();
  EXPECT_EQ(f.fadeTime, 1.0f);  // the opening fade in reset it
  f.FadeOutArcade();
  Frames(18);  // 0.25 s of frames
  EXPECT_FLOAT_EQ(f.animatedLevel(), 1.0f);
  Frames(1);
  EXPECT_EQ(f.fadeTime, 1.0f);
  f.FadeIn();
  Frames(36);
  EXPECT_NEAR(f.animatedLevel(), 0.5f, 0.02f);
  Frames(40);
  EXPECT_EQ(f.animatedLevel(), 0.0f);
  // The overlay shows the larger of the explicit and animated levels.
  f.SetExplicitFade(0.4f);
  EXPECT_FLOAT_EQ(f.currentAlpha(), 0.4f);
}

TEST_F(SceneFlow, TheLoaderGoesToItsOwnTargetAndLogsCompletion) {
  loader->LoadTry("OfficeEnd");
  ASSERT_GT(FramesUntilScene("Loading"), 0);
  EXPECT_EQ(HintSystem::hintSystem->nextScene, "CyberWorld");
  ASSERT_GT(FramesUntilScene("CyberWorld"), 0);
  EXPECT_EQ(rw::log::Count("Loading complete"), 1);
}

TEST_F(SceneFlow, TheLogoDarkensAtFullAlphaThenTheTargetActivates) {
  HintSystem::hintSystem->nextScene = "CyberWorld";
  world().LoadSceneNow("Loading");
  std::vector<Color> seen;
  while (world().activeSceneName() == "Loading" && seen.size() < 500) {
    Frames(1);
    if (world().activeSceneName() == "Loading") seen.push_back(logo->color);
  }
  ASSERT_EQ(world().activeSceneName(), "CyberWorld");
  float last = 2;
  for (const Color& c : seen) {
    EXPECT_EQ(c.a, 1.0f);
    EXPECT_EQ(c.r, c.g);
    EXPECT_LE(c.r, last);
    last = c.r;
  }
  EXPECT_LT(last, 0.05f);  // darkened nearly to black before the switch
}

TEST_F(SceneFlow, WithNoLogoFadeTheTargetActivatesOneFrameAfterNinetyPercent) {
  logoFadeSeconds = 0;
  HintSystem::hintSystem->nextScene = "CyberWorld";
  world().LoadSceneNow("Loading");
  // The load climbs to 0.9 in three frames (the first one starts it); one frame more activates.
  EXPECT_EQ(FramesUntilScene("CyberWorld"), 5);
}

TEST_F(SceneFlow, ReachingTheArcadeMarksAndSavesIt) {
  world().LoadSceneNow("ArcadeMainGame");
  Frames(1);
  HintSystem& h = *HintSystem::hintSystem;
  EXPECT_EQ(h.sceneAtQuit, "ArcadeMainGame");
  EXPECT_TRUE(h.taskComplete[0] && h.taskComplete[1]);
  auto saved = serialization::LoadProgressFile(dataDir + "/playerInfo.dat");
  ASSERT_TRUE(saved.ok());
  EXPECT_EQ(saved.value().sceneAtQuit, "ArcadeMainGame");
  EXPECT_TRUE(saved.value().taskComplete[1]);

  SceneObject* setup = world().Find("Setup");
  ASSERT_NE(setup, nullptr);
  Frames(3);  // 0.05 s is 3.6 frames: still on after three
  EXPECT_TRUE(setup->activeSelf());
  Frames(1);
  EXPECT_FALSE(setup->activeSelf());
}

}  // namespace
