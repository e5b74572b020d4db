// The office finale: the lights' static and beat, the finale's timing from the last call to the
// closing scene, the validator's word on the lights, and the headset-off pause holding the video.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/game_pauser.h"
#include "core/hint_system.h"
#include "core/my_scene_loader.h"
#include "core/scene_names.h"
#include "office/lights_manager.h"
#include "office/music_end_office.h"
#include "platform/core/paths.h"
#include "platform/interaction/screen_fader.h"
#include "platform/media/achievements.h"
#include "platform/media/material.h"
#include "platform/media/sound.h"
#include "platform/media/video.h"
#include "platform/media/visuals.h"
#include "platform/vr/headless_input.h"
#include "tests/support/test_world.h"

namespace {

using rw::Color;

constexpr int kEyes = 8;
constexpr const char* kRapVideo = "OrvexVids/RobotRap.mp4";

// Compares red, green and blue within 0.0001 and leaves alpha out.
bool Same(Color a, Color b) {
  return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f;
}

// A small ending room: five room lights of which four are the coloured spotlights' partners,
// the lamp materials, the props the dark takes, the speakers, the video screen, the eyes, the
// camera's fader and the loader to the closing scene.
class OfficeEnding : public testing_support::TestWorld {
 protected:
  // The streaming folder is set so that the rap video can be opened by its relative name. The
  // loading scene is registered empty, which gives the closing loader a place to arrive; the tests
  // call Build for the room itself.
  void SetUp() override {
    rw::paths::SetStreamingAssetsFolder(REWIND_STREAMING_ASSETS_DIR);
    world().RegisterScene(scene_names::kLoading, [](rw::World&) {});
  }

  // Can be called more than once in a test. The two counts let a test hand the lights manager too
  // few lights or too few stored values. The members are refilled at each build, so pointers held
  // from an earlier room are out of date afterwards.
  void Build(int lightCount = 5, int ogValues = 5) {
    world().RegisterScene("EndRoom", [=, this](rw::World& w) {
      w.CreateObject("HintSystem")->AddComponent<HintSystem>();
      w.CreateObject("GamePauser")->AddComponent<GamePauser>();
      fader = w.CreateObject("CenterEyeAnchor")->AddComponent<rw::ScreenFader>();
      rw::SceneObject* office = w.CreateObject("TheOffice");
      lights = office->AddComponent<LightsManager>();
      for (int i = 0; i < lightCount; ++i) {
        auto* light = w.CreateObject("Light" + std::to_string(i), &office->transform())
                          ->AddComponent<rw::Light>();
        // Intensities run 0.5, 0.75, 1.0, 1.25, 1.5. Being different, they show whether each light
        // gets its own value back and not a neighbour's.
        light->intensity = 0.5f + 0.25f * static_cast<float>(i);
        lights->lights.emplace_back(light);
      }
      // These start as zeros, so the 1.0 a test later reads for light 2 can only have come from
      // the light itself.
      lights->ogLightValues.assign(static_cast<size_t>(ogValues), 0);
      lights->lastColorPicked.assign(4, 0);
      rw::Ref<rw::Light>* spots[] = {&lights->spotLight1, &lights->spotLight2, &lights->spotLight3,
                                     &lights->spotLight4};
      std::shared_ptr<rw::Material>* lamps[] = {&lights->lightMat1, &lights->lightMat2,
                                                &lights->lightMat3, &lights->lightMat4};
      // Spot and lamp share an index, and each lamp starts grey, so a white seen later must have
      // been set after the build.
      for (int k = 0; k < 4; ++k) {
        *spots[k] = w.CreateObject("Spot" + std::to_string(k + 1), &office->transform())
                        ->AddComponent<rw::Light>();
        *lamps[k] = std::make_shared<rw::Material>();
        (*lamps[k])->color = Color::grey();
      }
      lights->lightBulb = std::make_shared<rw::Material>();
      lights->phone = w.CreateObject("Phone", &office->transform());
      lights->laptop = w.CreateObject("Laptop", &office->transform());
      lights->fan = w.CreateObject("Fan", &office->transform());

      rw::SceneObject* director = w.CreateObject("Finale");
      ending = director->AddComponent<MusicEndOffice>();
      ending->lightsManager = lights;
      // Taken over while the room is built, so skipVideo must be set before Build.
      ending->testAfterVideo = skipVideo;
      ending->theOffice = office;
      // The static lasts about 4.7 s in the finale, from 3 s to 7.7 s, so a 5 s clip is still
      // sounding when it is stopped.
      ending->staticSound = rw::AudioClip::Create("Static", 5);
      ending->orvexEndClip = rw::AudioClip::Create("OrvexEnd", 2);
      ending->endRoboSong = rw::AudioClip::Create("RoboSong", 30);
      ending->roboBeeps = rw::AudioClip::Create("Beeps", 3);
      auto source = [&](const char* name) {
        auto* s = w.CreateObject(name)->AddComponent<rw::SoundSource>();
        s->setPlayOnAwake(false);
        return s;
      };
      ending->musicSpeaker = source("MusicSpeaker");
      ending->phoneSource = source("PhoneSpeaker");
      ending->gasHiss = source("GasHiss");
      ending->gasHiss->setClip(rw::AudioClip::Create("Hiss", 1));
      rw::SceneObject* screen = w.CreateObject("RapScreen");
      ending->mp = screen->AddComponent<rw::VideoPlayer>();
      ending->mp->file = kRapVideo;
      ending->videoMesh = w.CreateObject("VideoMesh", &screen->transform());
      ending->videoMesh->SetActive(false);
      for (int i = 0; i < kEyes; ++i) {
        rw::SceneObject* eye = w.CreateObject("Eye" + std::to_string(i));
        eye->transform().setPosition({static_cast<float>(i) - 3.5f, 1.6f, 4});
        eye->AddComponent<rw::SoundSource>()->setPlayOnAwake(false);
        eye->SetActive(false);
        ending->robotEyes.emplace_back(eye);
      }
      ending->target = &w.CreateObject("EyesTarget")->transform();
      ending->fader = fader;
      rw::SceneObject* loader = w.CreateObject("ClosingLoader");
      loader->AddComponent<MySceneLoader>()->sceneAfter = scene_names::kComicEnd;
      ending->changeScene = loader;
    });
    world().LoadSceneNow("EndRoom");
    // Checked now, before the lights' start sizes their values, and on demand: optimised builds
    // do not check scene builds by themselves.
    findings = world().ValidateLoadedScene();
    store = HintSystem::hintSystem;  // the first store of the run lives on
    Frames(1);
  }
  std::vector<rw::ValidationFinding> findings;

  // Seconds of game time since the finale began.
  double Now() { return world().time().time; }
  double Since() { return Now() - start; }
  // The start is read in the same frame as the call, so each time in the tables counts from the
  // call.
  void Begin() {
    ending->playThatRap();
    start = Now();
  }
  // Runs whole frames and may end up to one frame late; a time already past runs none. Calls must
  // therefore go in rising order.
  void AdvanceTo(double since) {
    while (Since() < since) Frames(1);
  }
  bool EyeOpen(int i) const { return ending->robotEyes[static_cast<size_t>(i)]->activeSelf(); }
  int EyesOpen() const {
    int n = 0;
    for (int i = 0; i < kEyes; ++i) n += EyeOpen(i);
    return n;
  }
  bool LightsAtTheirOwn() const {
    for (size_t i = 0; i < lights->lights.size(); ++i)
      if (std::abs(lights->lights[i]->intensity - lights->ogLightValues[i]) > 1e-5f) return false;
    return true;
  }

  rw::Ref<HintSystem> store;
  rw::Ref<rw::ScreenFader> fader;
  rw::Ref<LightsManager> lights;
  rw::Ref<MusicEndOffice> ending;
  double start = 0;
  bool skipVideo = false;
};

// Steps 1 to 6 form the cycle: yellow, cyan, magenta, green, blue, red, then back to 1. Step 0 is
// only a way in and also gives red; no row returns to it.
TEST_F(OfficeEnding, TheColourStepsWalkEachSpotlightRoundItsCycle) {
  Build();
  struct Row {
    int step;
    Color colour;
    int next;
  } rows[] = {{0, Color::red(), 1},     {1, Color::yellow(), 2},  {2, Color(0, 1, 1), 3},
              {3, Color(1, 0, 1), 4},   {4, Color::green(), 5},   {5, Color::blue(), 6},
              {6, Color::red(), 1}};
  for (const Row& r : rows) {
    lights->pickedColor = Color::white();
    EXPECT_EQ(lights->ChoseAColorNotRandom(r.step), r.next) << r.step;
    EXPECT_TRUE(Same(lights->pickedColor, r.colour)) << r.step;
  }
  lights->pickedColor = Color::grey();
  EXPECT_EQ(lights->ChoseAColorNotRandom(9), 10);
  EXPECT_TRUE(Same(lights->pickedColor, Color::grey())) << "an unknown step keeps the colour";
}

TEST_F(OfficeEnding, TheLightsStartWhiteAndTheBeatChangesTheSpotsEveryHalfSecond) {
  Build();
  EXPECT_TRUE(world().lastValidation().empty());
  EXPECT_FLOAT_EQ(lights->ogLightValues[2], 1.0f) << "remembered from the lights";
  // Start replaces the zeros with a different step for each spot. From 1, 4, 5, 0 the first beat
  // gives yellow, green, blue, red and moves on to 2, 5, 6, 1, hence cyan, blue, red, yellow at
  // the second.
  EXPECT_EQ(lights->lastColorPicked, (std::vector<int>{1, 4, 5, 0}));
  EXPECT_TRUE(Same(lights->lightMat1->color, Color::white()));
  EXPECT_TRUE(Same(lights->lightBulb->color, Color::white()));

  // The first beat falls inside the call itself: dimming and colours are checked before another
  // frame runs.
  lights->StartLightToBeat();
  EXPECT_FLOAT_EQ(lights->lights[4]->intensity, LightsManager::kBeatDimmedIntensity);
  const Color first[] = {Color::yellow(), Color::green(), Color::blue(), Color::red()};
  rw::Light* spots[] = {lights->spotLight1, lights->spotLight2, lights->spotLight3,
                        lights->spotLight4};
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(Same(spots[k]->color, first[k])) << k;
  EXPECT_TRUE(Same(lights->lightMat4->color, Color::red()));
  Advance(0.51);
  const Color second[] = {Color(0, 1, 1), Color::blue(), Color::red(), Color::yellow()};
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(Same(spots[k]->color, second[k])) << k;

  // The song is over: within the next half second the room is back and the spots white.
  lights->robuttRapGoing = false;
  Advance(0.51);
  EXPECT_FALSE(lights->lightyRoutine.running());
  EXPECT_TRUE(LightsAtTheirOwn());
  for (rw::Light* spot : spots) EXPECT_TRUE(Same(spot->color, Color::white()));
  EXPECT_TRUE(Same(lights->lightMat2->color, Color::white()));

  lights->GoodByeLights();
  for (const auto& light : lights->lights) EXPECT_EQ(light->intensity, 0);
  EXPECT_TRUE(Same(lights->lightBulb->color, Color::black()));
  EXPECT_FALSE(lights->phone->activeSelf());
  EXPECT_FALSE(lights->fan->activeSelf());
}

// A flickering light stays between dark and half its own intensity, and values spread evenly over
// that range average a quarter.
TEST_F(OfficeEnding, TheStaticDimsTheRoomToAboutAQuarter) {
  Build();
  lights->flickerLights = true;
  Frames(lights->kSmoothingCount);  // the window is full of fresh values
  double sum = 0;
  constexpr int kFrames = 2000;
  for (int f = 0; f < kFrames; ++f) {
    Frames(1);
    sum += lights->lights[0]->intensity / lights->ogLightValues[0];
  }
  EXPECT_NEAR(sum / kFrames, 0.25, 0.02);
  EXPECT_LE(lights->lights[3]->intensity, lights->ogLightValues[3] * 0.5f);
  // The flicker is switched off first, since it writes the intensities anew as frames run and
  // would undo the restored values.
  lights->flickerLights = false;
  lights->RestoreOgLightValues();
  EXPECT_TRUE(LightsAtTheirOwn());
}

// The validator must report the wrong counts, yet the room must not break. With four lights there
// is no lights[4], which the beat otherwise dims; with two stored values the list has to grow to
// five.
TEST_F(OfficeEnding, TooFewLightsOrValuesAreFindingsAndTheBeatStillRuns) {
  struct Row {
    int lights, values;
    const char* field;
  } rows[] = {{4, 4, "lights"}, {5, 2, "ogLightValues"}};
  for (const Row& r : rows) {
    Build(r.lights, r.values);
    bool found = false;
    for (const rw::ValidationFinding& f : findings)
      found |= f.field == r.field && f.component.find("LightsManager") != std::string::npos;
    EXPECT_TRUE(found) << r.field;
    EXPECT_EQ(lights->ogLightValues.size(), static_cast<size_t>(r.lights)) << "sized to them";
    lights->flickerLights = true;
    Frames(3);
    lights->flickerLights = false;
    lights->StartLightToBeat();
    Advance(1);
    lights->robuttRapGoing = false;
    Advance(0.6);
    EXPECT_TRUE(LightsAtTheirOwn());
    lights->GoodByeLights();
  }
}

// Walks the whole finale by a table of moments. A row just before and one just after an event pin
// its time: quiet at 2.95 and static at 3.05 put the start of the static near 3 s.
TEST_F(OfficeEnding, TheFinaleRunsToItsTimesFromTheCallToTheClosingScene) {
  Build();
  ASSERT_TRUE(world().lastValidation().empty());
  Begin();
  EXPECT_TRUE(store->gameComplete) << "before any sound";
  EXPECT_FALSE(ending->musicSpeaker->isPlaying());
  {
    // With the global emptied, a new HintSystem reads the saved file, so the flag it holds comes
    // from disk and not from memory. The first store is put back below because the loader's target
    // is later read through the global.
    HintSystem::hintSystem = nullptr;  // a fresh read of the file
    auto* reread = world().CreateObject("Reread")->AddComponent<HintSystem>();
    EXPECT_TRUE(reread->gameComplete) << "saved at once";
    HintSystem::hintSystem = store;
  }

  // Times after the call; eyes 5.. follow 178.17 at waits of 0.25 / 1.025^n.
  double eyeAt = 178.17;
  double wait = 0.25;
  std::vector<double> lastEyes;
  // The wait is shortened before it is added, so the three times are about 178.414, 178.652 and
  // 178.884, and the last is when the fade is due.
  for (int i = 5; i < kEyes; ++i) lastEyes.push_back(eyeAt += (wait /= 1.025));
  const double fadeAt = lastEyes.back();
  struct Row {
    double at;
    const char* what;
    std::function<bool()> holds;
  };
  const Row rows[] = {
      {2.95, "quiet before the static", [&] { return !ending->musicSpeaker->isPlaying(); }},
      {3.05, "static at 0.07 and the lights flicker",
       [&] {
         return ending->musicSpeaker->isPlaying() &&
                ending->musicSpeaker->clip() == ending->staticSound &&
                std::abs(ending->musicSpeaker->volume() - 0.07f) < 1e-6f && lights->flickerLights;
       }},
      {7.65, "still static", [&] { return lights->flickerLights && !ending->videoMesh->activeSelf(); }},
      {7.75, "the video plays and the speaker is quiet",
       [&] {
         return !lights->flickerLights && ending->mp->isPlaying() &&
                ending->videoMesh->activeSelf() && !ending->musicSpeaker->isPlaying() &&
                std::abs(ending->musicSpeaker->volume() - 0.025f) < 1e-6f;
       }},
      {7.85, "the lights are back", [&] { return LightsAtTheirOwn(); }},
      {8.15, "no beat yet", [&] { return !lights->lightyRoutine.running(); }},
      {8.25, "the beat", [&] { return lights->lightyRoutine.running() && Same(lights->spotLight1->color, Color::yellow()); }},
      {162.6, "the video plays on", [&] { return ending->mp->isPlaying(); }},
      {162.8, "the video is over", [&] { return ending->mp->isFinished(); }},
      {163.15, "the song's wait runs on",
       [&] { return lights->robuttRapGoing && ending->videoMesh->activeSelf(); }},
      {163.25, "the song is over",
       [&] {
         // The video began near 7.7 s and ended near 162.7 s, but the song's wait lasts half a
         // second more, and only then are the screen and the beat flag taken down.
         return !lights->robuttRapGoing && !ending->videoMesh->activeSelf() &&
                world().system<rw::Achievements>().IsUnlocked("rapDance");
       }},
      {163.75, "the beat has ended in white",
       [&] {
         // The beat notices the cleared flag only at its next half-second step, which by 163.75
         // has passed.
         return !lights->lightyRoutine.running() && LightsAtTheirOwn() &&
                Same(lights->spotLight3->color, Color::white());
       }},
      {167.25, "Orvex speaks through the phone",
       [&] {
         return ending->phoneSource->isPlaying() &&
                ending->phoneSource->clip() == ending->orvexEndClip && !ending->gasHiss->isPlaying();
       }},
      {169.25, "the gas hisses", [&] { return ending->gasHiss->isPlaying() && ending->theOffice->activeSelf(); }},
      {169.45, "darkness and the robot song",
       [&] {
         // Speakers, eyes and the finale itself are not children of the office, so they go on when
         // the office is switched off.
         return !ending->theOffice->activeSelf() && lights->lights[0]->intensity == 0 &&
                ending->musicSpeaker->clip() == ending->endRoboSong &&
                ending->musicSpeaker->isPlaying() && EyesOpen() == 0;
       }},
      {171.47, "eye 0", [&] { return EyesOpen() == 1 && EyeOpen(0); }},
      {173.47, "eye 1", [&] { return EyesOpen() == 2; }},
      {175.22, "eye 2", [&] { return EyesOpen() == 3; }},
      {176.72, "eye 3", [&] { return EyesOpen() == 4; }},
      {177.72, "eye 4", [&] { return EyesOpen() == 5; }},
      {178.22, "eye 5", [&] { return EyesOpen() == 6; }},
      {lastEyes[1] - 0.03, "eye 6 not yet", [&] { return !EyeOpen(6); }},
      {lastEyes[1] + 0.03, "eye 6", [&] { return EyeOpen(6) && !EyeOpen(7); }},
      {fadeAt + 0.05, "every eye, and the fade",
       [&] { return EyesOpen() == kEyes && fader->animatedLevel() > 0 && !ending->timeToMove; }},
      {fadeAt + 1.05, "the eyes beep and close in",
       [&] {
         auto* beep = ending->robotEyes[3]->GetComponent<rw::SoundSource>();
         return ending->timeToMove && beep->isPlaying() && beep->clip() == ending->roboBeeps &&
                std::abs(beep->volume() - 0.01f) < 1e-6f;
       }},
      {fadeAt + 2.05, "the loader has started", [&] { return world().activeSceneName() == "EndRoom"; }},
  };
  rw::Vector3 eyeBefore;
  for (const Row& r : rows) {
    AdvanceTo(r.at);
    EXPECT_TRUE(r.holds()) << r.what << " at " << r.at;
    // The position is kept at fadeAt + 1.05, and the last row ends one second later, so at 0.25
    // m/s the distance is 0.25 m. The text must match the row's own words or the starting point
    // stays unset.
    if (std::string(r.what) == "the eyes beep and close in")
      eyeBefore = ending->robotEyes[0]->transform().position();
  }
  const float moved = rw::Vector3::Distance(eyeBefore, ending->robotEyes[0]->transform().position());
  EXPECT_NEAR(moved, 0.25f, 0.02f) << "0.25 m/s for one second";
  // The loader's own fade and wait, then the loading scene, bound for the closing comic.
  Advance(2.1);
  // The loading scene is empty here, so the run stops in it; the target waits in the store's
  // nextScene.
  EXPECT_EQ(world().activeSceneName(), scene_names::kLoading);
  EXPECT_EQ(HintSystem::hintSystem->nextScene, scene_names::kComicEnd);
}

// The second call comes in the middle of the static. Had it begun a new finale, its static would
// run from about 6.5 to 11.2 s and be heard at 10 s.
TEST_F(OfficeEnding, ASecondCallChangesNothingAndTheTestSwitchSkipsToTheEnding) {
  Build();
  Begin();
  AdvanceTo(3.5);
  ending->playThatRap();
  AdvanceTo(7.75);
  EXPECT_TRUE(ending->mp->isPlaying()) << "the one finale runs on its time";
  AdvanceTo(10);
  EXPECT_FALSE(ending->musicSpeaker->isPlaying()) << "no second static";
  EXPECT_FALSE(lights->flickerLights);

  // The store outlives the room, so the flag from the first half is cleared; otherwise the last
  // check would see that old true.
  store->gameComplete = false;
  skipVideo = true;
  Build();
  // Begin is not called: with the switch on, the finale starts itself during the frame that Build
  // runs, so time is counted from the end of Build.
  start = Now();
  EXPECT_TRUE(ending->started());
  // The steps keep the spacing they have in the full run after the song's end near 163.2 s: 4 s to
  // the voice, a little over 6 s to darkness.
  AdvanceTo(4.05);
  EXPECT_TRUE(ending->phoneSource->isPlaying());
  EXPECT_FALSE(ending->mp->isOpen()) << "no video";
  AdvanceTo(6.3);
  EXPECT_FALSE(ending->theOffice->activeSelf());
  EXPECT_FALSE(store->gameComplete) << "the test switch skips the rap, and its save";
}

TEST_F(OfficeEnding, TheHeadsetOffPauseHoldsTheVideoAndTheFinaleTogether) {
  Build();
  Advance(5.1);  // the pauser is armed
  Begin();
  AdvanceTo(20);
  ASSERT_TRUE(ending->mp->isPlaying());
  const double videoAt = ending->mp->time();
  auto& input = world().system<rw::vr::HeadlessInput>();
  input.TakeHeadsetOff();
  // Since reads game time, which stands still in the pause while 30 s pass outside. So 162.6 and
  // 162.8 remain the right marks after it.
  Advance(30);
  EXPECT_EQ(ending->mp->state(), rw::VideoState::Paused);
  EXPECT_NEAR(ending->mp->time(), videoAt, 0.05);
  input.PutHeadsetOn();
  Frames(2);
  EXPECT_TRUE(ending->mp->isPlaying());
  // The video keeps its place in the song: it ends half a second before the song's wait, as
  // without the pause, though half a minute later by the wall clock.
  AdvanceTo(162.6);
  EXPECT_TRUE(ending->mp->isPlaying());
  AdvanceTo(162.8);
  EXPECT_TRUE(ending->mp->isFinished());
  EXPECT_TRUE(ending->videoMesh->activeSelf());
  AdvanceTo(163.3);
  EXPECT_FALSE(ending->videoMesh->activeSelf());
}

}  // namespace
