// The small presentation behaviours of the game core: the sprite fade's law, the cabinet that
// dissolves, the decorations of a finished story and the controller poster.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/hint_system.h"
#include "core/machine_fader.h"
#include "core/painting_manager.h"
#include "core/poster_swapper.h"
#include "core/sprite_fade.h"
#include "platform/media/achievements.h"
#include "platform/media/visuals.h"
#include "tests/support/test_world.h"

namespace {

class Presentation : public testing_support::TestWorld {
 protected:
  // A scene holding the progress store and whatever `build` adds.
  void Scene(const std::function<void(rw::World&)>& build, bool finished = false) {
    // The first world saves a completed game, and Restart replaces that world but keeps the data
    // folder. The store in the room below then loads the finished story by the normal route.
    if (finished) {
      // The story is complete on the default save file.
      world().RegisterScene("Write", [](rw::World& w) {
        w.CreateObject("HintSystem")->AddComponent<HintSystem>();
      });
      world().LoadSceneNow("Write");
      HintSystem::hintSystem->gameComplete = true;
      ASSERT_TRUE(HintSystem::hintSystem->Save());
      Restart();
    }
    // The builder is copied into the scene's function, which the world keeps after this call has
    // returned.
    world().RegisterScene("Room", [build](rw::World& w) {
      w.CreateObject("HintSystem")->AddComponent<HintSystem>();
      build(w);
    });
    // No frame is run here, so a test can still look at or change things before start code runs.
    world().LoadSceneNow("Room");
  }
};

// Runs the fade on a behaviour of its own, as the logo and comic do.
class Fader : public rw::Behaviour {
 public:
  rw::Ref<rw::SpriteRenderer> sprite;
  float to = 1, seconds = 1;
  rw::RoutineHandle fade;
  // The handle is kept so that the test can ask whether the routine is still running.
  void Go() { fade = StartRoutine(SpriteFade(sprite, to, seconds)); }
};

TEST_F(Presentation, ASpriteFadeStepsByFrameTimeAndStopsShortOfItsTarget) {
  Fader* f = nullptr;
  rw::SpriteRenderer* s = nullptr;
  Scene([&](rw::World& w) {
    rw::SceneObject* o = w.CreateObject("Panel");
    s = o->AddComponent<rw::SpriteRenderer>();
    s->material = std::make_shared<rw::Material>();
    s->material->color = rw::Color(1, 1, 1, 0.25f);
    f = o->AddComponent<Fader>();
    f->sprite = s;
  });
  Frames(1);
  f->seconds = 0.5f;  // 36 frames
  f->Go();            // the first step is taken at once
  // The alpha has 0.75 to go in 36 steps, so the first one takes it from 0.25 to about 0.271.
  EXPECT_NEAR(s->material->color.a, 0.25f + 0.75f / 36, 1e-5f);
  // Together with the first step this makes 35 of 36, an alpha of about 0.979. The fade ends there
  // and never reaches 1.
  Frames(34);
  EXPECT_NEAR(s->material->color.a, 0.25f + 0.75f * 35 / 36, 1e-4f);
  EXPECT_TRUE(f->fade.running());
  Frames(1);  // t reaches 1: the routine ends and leaves the last value
  EXPECT_FALSE(f->fade.running());
  EXPECT_NEAR(s->material->color.a, 0.25f + 0.75f * 35 / 36, 1e-4f);
  EXPECT_EQ(s->material->color.r, 1);
}

TEST_F(Presentation, TheCabinetDissolvesOverThreeSecondsAndIsOpaqueAgainAfterQuitting) {
  auto cabinet = std::make_shared<rw::Material>();
  cabinet->color = rw::Color(0.8f, 0.2f, 0.1f, 1);
  auto screen = std::make_shared<rw::Material>();
  screen->color = rw::Color(0.1f, 0.3f, 0.9f, 1);
  MachineFader* fader = nullptr;
  rw::Renderer* mesh = nullptr;
  Scene([&](rw::World& w) {
    rw::SceneObject* o = w.CreateObject("FinaleCabinet");
    // The mesh and the fader hold the same cabinet material, so the fade acts on what is drawn.
    // The screen material is known to the fader alone.
    mesh = o->AddComponent<rw::Renderer>(rw::MeshKind::Box, cabinet);
    fader = o->AddComponent<MachineFader>();
    fader->cabMat1 = cabinet;
    fader->cabMat1screen = screen;
  });
  Frames(1);
  fader->FadeTheCab();
  // Half of the three seconds, hence an alpha of 0.5 on both materials.
  Advance(1.5);
  EXPECT_NEAR(cabinet->color.a, 0.5f, 0.01f);
  EXPECT_NEAR(screen->color.a, 0.5f, 0.01f);
  EXPECT_FLOAT_EQ(cabinet->color.r, 0.8f);  // only the alpha goes
  EXPECT_TRUE(mesh->enabled());
  Advance(1.47);  // whole frames: 2.972 s in
  EXPECT_GT(cabinet->color.a, 0);
  // Three more frames bring the fade to about 3.01 seconds. Past the end the alpha is exactly 0
  // and the renderer is switched off as well.
  Advance(0.04);
  EXPECT_EQ(cabinet->color.a, 0);
  EXPECT_EQ(screen->color.a, 0);
  EXPECT_FALSE(mesh->enabled());
  // The fade changed the shared materials themselves, so quitting has to put their alpha back.
  world().NotifyQuit();
  EXPECT_EQ(cabinet->color.a, 1);
  EXPECT_EQ(screen->color.a, 1);
  EXPECT_FLOAT_EQ(screen->color.b, 0.9f);
}

// Plain pointers into one world, so a set is good only until that world is restarted; each pass
// below makes its own.
struct Decorations {
  PaintingManager* manager = nullptr;
  std::vector<rw::SceneObject*> before, after;
};

void BuildDecorations(rw::World& w, Decorations& d) {
  auto make = [&w](const char* name) { return w.CreateObject(name); };
  d.manager = w.CreateObject("Decorations")->AddComponent<PaintingManager>();
  PaintingManager& m = *d.manager;
  // The assignments below pick these by index, so the order here has to match them.
  d.before = {make("LogoPainting"), make("PhoneInstructions"), make("ControllerInstructions"),
              make("Old80sPhoto"), make("QmvPoster")};
  d.after = {make("RatingPainting"), make("EightiesPoster"), make("KivoBeatPoster"),
             make("QmvEndPoster")};
  m.logoPainting = d.before[0];
  m.phoneInstructions = d.before[1];
  m.controllerInstructions = d.before[2];
  m.old80sPhoto = d.before[3];
  m.qmvPoster = d.before[4];
  m.ratingPainting = d.after[0];
  m.eightiesPoster = d.after[1];
  m.kivoBeatPoster = d.after[2];
  m.qmvEndPoster = d.after[3];
  // Begins in the state of an unfinished story: the first group is active as created and the
  // second is hidden.
  for (rw::SceneObject* o : d.after) o->SetActive(false);
}

TEST_F(Presentation, AFinishedStoryChangesTheDecorationsAndUnlocksItsAchievement) {
  // The unfinished pass has to come first, because the finished one leaves a completed save behind
  // in the data folder.
  for (bool finished : {false, true}) {
    Decorations d;
    Scene([&d](rw::World& w) { BuildDecorations(w, d); }, finished);
    EXPECT_TRUE(world().lastValidation().empty());
    Frames(1);
    for (rw::SceneObject* o : d.before) EXPECT_EQ(o->activeSelf(), !finished) << o->name();
    for (rw::SceneObject* o : d.after) EXPECT_EQ(o->activeSelf(), finished) << o->name();
    EXPECT_EQ(world().system<rw::Achievements>().IsUnlocked("vantorl"), finished);
  }
  // Every later visit unlocks it again, which changes nothing.
  Decorations again;
  // No restart this time: the room is loaded again in the same world, where the achievement is
  // already unlocked.
  Scene([&again](rw::World& w) { BuildDecorations(w, again); });
  Frames(1);
  EXPECT_TRUE(world().system<rw::Achievements>().IsUnlocked("vantorl"));
}

TEST_F(Presentation, ThePosterShowsTheHeadsetsOwnControllersOnceItKnowsThem) {
  auto generic = std::make_shared<rw::Material>();
  auto own = std::make_shared<rw::Material>();
  PosterSwapper* swapper = nullptr;
  rw::Renderer* poster = nullptr;
  Scene([&](rw::World& w) {
    rw::SceneObject* o = w.CreateObject("Poster");
    poster = o->AddComponent<rw::Renderer>(rw::MeshKind::Quad, generic);
    swapper = o->AddComponent<PosterSwapper>();
    // Both fields are set while the scene is built, before the first frame looks at them.
    swapper->posterRenderer = poster;
    swapper->oculusPoster = own;
  });
  Frames(3);
  EXPECT_EQ(poster->material, generic);  // this headset's model is not one it knows
  EXPECT_TRUE(swapper->checkForControllerChange);
  // Set by hand in place of a recognised headset; the swapper is still checking and reacts in the
  // next frame.
  HintSystem::hintSystem->isOculus = true;
  Frames(1);
  EXPECT_EQ(poster->material, own);
  EXPECT_FALSE(swapper->checkForControllerChange);
  // With checkForControllerChange now false, putting the old material back is not noticed.
  poster->material = generic;  // it swaps once only
  Frames(2);
  EXPECT_EQ(poster->material, generic);
}

}  // namespace
