// The small presentation behaviours of the game core: the sprite fade's law, the cabinet that
// dissolves, the decorations of a finished story, the controller poster and the CRT effect.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/crt.h"
#include "core/hint_system.h"
#include "core/machine_fader.h"
#include "core/painting_manager.h"
#include "core/poster_swapper.h"
#include "core/sprite_fade.h"
#include "platform/media/achievements.h"
#include "platform/media/media_system.h"
#include "platform/media/visuals.h"
#include "tests/support/test_world.h"

namespace {

class Presentation : public testing_support::TestWorld {
 protected:
  // A scene holding the progress store and whatever `build` adds.
  void Scene(const std::function<void(rw::World&)>& build, bool finished = false) {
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
    world().RegisterScene("Room", [build](rw::World& w) {
      w.CreateObject("HintSystem")->AddComponent<HintSystem>();
      build(w);
    });
    world().LoadSceneNow("Room");
  }
};

// Runs the fade on a behaviour of its own, as the logo and comic do.
class Fader : public rw::Behaviour {
 public:
  rw::Ref<rw::SpriteRenderer> sprite;
  float to = 1, seconds = 1;
  rw::RoutineHandle fade;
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
  EXPECT_NEAR(s->material->color.a, 0.25f + 0.75f / 36, 1e-5f);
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
    mesh = o->AddComponent<rw::Renderer>(rw::MeshKind::Box, cabinet);
    fader = o->AddComponent<MachineFader>();
    fader->cabMat1 = cabinet;
    fader->cabMat1screen = screen;
  });
  Frames(1);
  fader->FadeTheCab();
  Advance(1.5);
  EXPECT_NEAR(cabinet->color.a, 0.5f, 0.01f);
  EXPECT_NEAR(screen->color.a, 0.5f, 0.01f);
  EXPECT_FLOAT_EQ(cabinet->color.r, 0.8f);  // only the alpha goes
  EXPECT_TRUE(mesh->enabled());
  Advance(1.47);  // whole frames: 2.972 s in
  EXPECT_GT(cabinet->color.a, 0);
  Advance(0.04);
  EXPECT_EQ(cabinet->color.a, 0);
  EXPECT_EQ(screen->color.a, 0);
  EXPECT_FALSE(mesh->enabled());
  world().NotifyQuit();
  EXPECT_EQ(cabinet->color.a, 1);
  EXPECT_EQ(screen->color.a, 1);
  EXPECT_FLOAT_EQ(screen->color.b, 0.9f);
}

struct Decorations {
  PaintingManager* manager = nullptr;
  std::vector<rw::SceneObject*> before, after;
};

void BuildDecorations(rw::World& w, Decorations& d) {
  auto make = [&w](const char* name) { return w.CreateObject(name); };
  d.manager = w.CreateObject("Decorations")->AddComponent<PaintingManager>();
  PaintingManager& m = *d.manager;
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
  for (rw::SceneObject* o : d.after) o->SetActive(false);
}

TEST_F(Presentation, AFinishedStoryChangesTheDecorationsAndUnlocksItsAchievement) {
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
    swapper->posterRenderer = poster;
    swapper->oculusPoster = own;
  });
  Frames(3);
  EXPECT_EQ(poster->material, generic);  // this headset's model is not one it knows
  EXPECT_TRUE(swapper->checkForControllerChange);
  HintSystem::hintSystem->isOculus = true;
  Frames(1);
  EXPECT_EQ(poster->material, own);
  EXPECT_FALSE(swapper->checkForControllerChange);
  poster->material = generic;  // it swaps once only
  Frames(2);
  EXPECT_EQ(poster->material, generic);
}

// A drawing backend that records what the effect asks of it.
class RecordingBackend : public rw::ImageEffectBackend {
 public:
  bool SupportsImageEffects() const override { return true; }
  void Blit(const rw::RenderImage&, rw::RenderImage&, const rw::Material* material) override {
    materials.push_back(material);
  }
  std::vector<const rw::Material*> materials;
};

TEST_F(Presentation, TheCrtEffectDrawsThroughItsShaderWithItsParameters) {
  RecordingBackend backend;
  CRT* crt = nullptr;
  Scene([&](rw::World& w) {
    w.system<rw::MediaSystem>().setImageEffectBackend(&backend);
    crt = w.CreateObject("TvCamera")->AddComponent<CRT>();
  });
  Frames(1);
  ASSERT_TRUE(crt->enabled());
  rw::RenderImage source{64, 64, 1}, destination{64, 64, 2};
  crt->OnRenderImage(source, destination);  // no shader: a plain copy
  ASSERT_EQ(backend.materials.size(), 1u);
  EXPECT_EQ(backend.materials[0], nullptr);
  EXPECT_EQ(crt->curMaterial, nullptr);

  crt->curShader = "CRT";
  crt->Gamma = 1.4f;
  crt->rgb2 = rw::Color(0.5f, 0.25f, 1);
  crt->scanSize = CRTScanLinesSizes::S256;
  crt->OnRenderImage(source, destination);
  ASSERT_EQ(backend.materials.size(), 2u);
  const rw::Material* m = backend.materials[1];
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->shader(), "CRT");
  EXPECT_FLOAT_EQ(m->GetFloat("_Distortion"), 0.1f);
  EXPECT_FLOAT_EQ(m->GetFloat("_Gamma"), 1.4f);
  EXPECT_FLOAT_EQ(m->GetFloat("_curvatureSet1"), 0.5f);
  EXPECT_FLOAT_EQ(m->GetFloat("_curvatureSet2"), 1);
  EXPECT_FLOAT_EQ(m->GetFloat("_YExtra"), 0.5f);
  EXPECT_FLOAT_EQ(m->GetFloat("_rgb1R"), 1);
  EXPECT_FLOAT_EQ(m->GetFloat("_rgb2G"), 0.25f);
  EXPECT_FLOAT_EQ(m->GetFloat("_dotWeight"), 1);
  EXPECT_FLOAT_EQ(m->GetVector("_TextureSize").x, 256);
  EXPECT_FLOAT_EQ(m->GetVector("_TextureSize").y, 256);
  // The material is made once and kept while enabled; switching off drops it.
  crt->OnRenderImage(source, destination);
  EXPECT_EQ(backend.materials[2], m);
  crt->setEnabled(false);
  EXPECT_EQ(crt->curMaterial, nullptr);
  world().system<rw::MediaSystem>().setImageEffectBackend(nullptr);
}

TEST_F(Presentation, WithoutImageEffectsTheCrtSwitchesItselfOff) {
  CRT* crt = nullptr;
  Scene([&](rw::World& w) { crt = w.CreateObject("TvCamera")->AddComponent<CRT>(); });
  Frames(1);
  EXPECT_FALSE(crt->enabled());
}

}  // namespace
