/*
 * Drives the game pauser, the mixer routing and the arcade music through a headless world, frame
 * by frame. Scene builders fill the fixtures' references, so those are usable only after the scene
 * is loaded, and values that start code reads are set between the load and the first frame. The
 * pause tests change the headset or the input focus, run frames so the pauser can react, and
 * compare clocks, sounds and timelines with samples taken earlier. The music tests count frames
 * until the player's clip changes and compare that with the track's length. Tests that loop over
 * cases call Restart and build the scene again, so no state carries over.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/arcade_music_manager.h"
#include "core/audio_adjuster.h"
#include "core/game_pauser.h"
#include "core/hint_system.h"
#include "platform/media/sound.h"
#include "platform/media/timeline.h"
#include "platform/vr/headless_input.h"
#include "tests/support/test_world.h"

using namespace rw;

namespace {

// Turns seconds into frame counts, so it has to match the rate at which Frames steps the world: a
// track of 1 second lasts 72 frames.
constexpr int kFps = 72;

// Its count stands still while the time scale is 0, which shows that fixed updates really stop.
class FixedStepCounter : public Behaviour {
 public:
  int steps = 0;

 protected:
  void OnFixedUpdate() override { ++steps; }
};

// 100 seconds is far longer than a test runs, so a timeline leaves the playing state only when
// something pauses or stops it.
std::shared_ptr<TimelineAsset> LongTimeline() {
  auto asset = std::make_shared<TimelineAsset>();
  asset->setDuration(100);
  return asset;
}

// The first scene: the pauser, sources and timelines in each state a pause meets, and something
// that counts fixed steps.
class Pausing : public testing_support::TestWorld {
 protected:
  void SetUp() override { Boot(); }

  // Kept apart from SetUp so that tests with several cases can call it again after Restart.
  void Boot() {
    world().RegisterScene("First", [this](World& w) {
      pauser = w.CreateObject("GamePauser")->AddComponent<GamePauser>();
      counter = w.CreateObject("Counter")->AddComponent<FixedStepCounter>();
      playing = AddSource(w, "Playing");
      stopped = AddSource(w, "Stopped");
      pausedByGame = AddSource(w, "PhoneMusic");
      timelineSound = AddSource(w, "TimelineSound");
      auto asset = LongTimeline();
      // Puts the clip on the cutscene's own audio track from time 0. The test never plays this
      // source itself: it sounds because the timeline plays, and must pause and resume along with
      // it.
      asset->AddAudio(asset->AddAudioTrack(timelineSound), 0, longClip);
      playingTimeline = AddTimeline(w, "Cutscene", asset);
      stoppedTimeline = AddTimeline(w, "Idle", LongTimeline());
      storyPausedTimeline = AddTimeline(w, "WaitingForPlayer", LongTimeline());
    });
    world().RegisterScene("Next", [this](World& w) {
      nextSource = AddSource(w, "NextSound");
      nextTimeline = AddTimeline(w, "NextCutscene", LongTimeline());
    });
    world().LoadSceneNow("First");
    playing->Play();
    pausedByGame->Play();
    // Playing first and then pausing gives a source that is paused but was not paused by the
    // pauser. The third timeline gets the same treatment below.
    pausedByGame->Pause();
    playingTimeline->Play();
    storyPausedTimeline->Play();
    storyPausedTimeline->Pause();
    Frames(1);
  }

  SoundSource* AddSource(World& w, const std::string& name) {
    auto* s = w.CreateObject(name)->AddComponent<SoundSource>();
    // Without this a source could start by itself, and the one meant to be stopped would not be.
    s->setPlayOnAwake(false);
    s->setClip(longClip);
    return s;
  }
  static TimelinePlayer* AddTimeline(World& w, const std::string& name,
                                     std::shared_ptr<TimelineAsset> asset) {
    auto* t = w.CreateObject(name)->AddComponent<TimelinePlayer>();
    t->setAsset(std::move(asset));
    return t;
  }

  vr::HeadlessInput& input() { return world().system<vr::HeadlessInput>(); }
  // The pauser ignores the headset until its five second countdown has ended; 5.1 seconds is just
  // past that. Tests about the pause itself call this first.
  void Arm() {
    Advance(5.1);
    ASSERT_TRUE(pauser->wornTheFirstTime);
  }

  std::shared_ptr<AudioClip> longClip = AudioClip::Create("long", 100);
  Ref<GamePauser> pauser;
  Ref<FixedStepCounter> counter;
  // These references turn false once their object is destroyed, which a later test relies on.
  Ref<SoundSource> playing, stopped, pausedByGame, timelineSound, nextSource;
  Ref<TimelinePlayer> playingTimeline, stoppedTimeline, storyPausedTimeline, nextTimeline;
};

TEST_F(Pausing, HeadsetOffPausesOnlyOnceArmedFiveSecondsAfterStart) {
  input().TakeHeadsetOff();
  Advance(4.9);
  EXPECT_FALSE(pauser->wornTheFirstTime);
  EXPECT_FALSE(pauser->gamePaused);
  EXPECT_FLOAT_EQ(world().timeScale(), 1);
  EXPECT_TRUE(playing->isPlaying());

  // Still off when the countdown ends: the pause follows within a frame of the arming.
  int frames = 0;
  // The limit of one second of frames makes a pauser that never reacts fail the checks below
  // instead of hanging the test.
  while (!pauser->gamePaused && frames < kFps) {
    Frames(1);
    ++frames;
  }
  EXPECT_TRUE(pauser->wornTheFirstTime);
  EXPECT_TRUE(pauser->gamePaused);
  // Unscaled time is used because scaled time stops with the pause. The margin is two frames,
  // about 0.028 seconds.
  EXPECT_NEAR(world().time().unscaledTime, 5.0, 2.0 / kFps);

  input().PutHeadsetOn();
  Frames(1);
  EXPECT_FALSE(pauser->gamePaused);
}

TEST_F(Pausing, APauseFreezesTimeAndPausesWhatPlayedAndResumeRestoresExactlyThat) {
  struct Case {
    const char* name;
    bool byHeadset;  // else the system overlay
    float timeScale;
  };
  const Case cases[] = {
      {"headset", true, 1.0f},
      {"overlay", false, 1.0f},
      {"headset in slow motion", true, 0.5f},
  };
  for (const Case& c : cases) {
    // Names the row in any failure message, since the same checks run for each case.
    SCOPED_TRACE(c.name);
    Restart();
    Boot();
    Arm();
    // Set after arming, so the countdown runs at normal speed in each case, and before the pause,
    // which has to remember this value.
    world().setTimeScale(c.timeScale);
    Frames(1);

    if (c.byHeadset) {
      input().TakeHeadsetOff();
    } else {
      input().SetInputFocus(false);
    }
    Frames(1);
    // The samples are taken after the frame in which the pause took hold. The 72 frames that
    // follow must then leave them exactly as they are.
    const int steps = counter->steps;
    const float scaledTime = world().time().time;
    const float soundTime = playing->time();
    const double cutsceneTime = playingTimeline->time();
    Frames(kFps);

    EXPECT_TRUE(pauser->gamePaused);
    EXPECT_FLOAT_EQ(world().timeScale(), 0);
    // While the world's scale is 0, the pauser keeps the one to return to, such as 0.5 in the slow
    // motion case.
    EXPECT_FLOAT_EQ(pauser->timeScale, c.timeScale);
    EXPECT_EQ(counter->steps, steps);
    EXPECT_FLOAT_EQ(world().time().time, scaledTime);
    EXPECT_TRUE(playing->isPaused());
    EXPECT_FLOAT_EQ(playing->time(), soundTime);
    EXPECT_TRUE(timelineSound->isPaused());
    EXPECT_EQ(stopped->state(), SoundState::Stopped);
    EXPECT_TRUE(pausedByGame->isPaused());
    EXPECT_EQ(playingTimeline->state(), TimelineState::Paused);
    EXPECT_DOUBLE_EQ(playingTimeline->time(), cutsceneTime);
    EXPECT_EQ(stoppedTimeline->state(), TimelineState::Stopped);
    EXPECT_EQ(storyPausedTimeline->state(), TimelineState::Paused);
    ASSERT_EQ(pauser->timelinecounter, 3);
    // One flag per timeline: the cutscene was playing, the idle one was stopped and the waiting
    // one was already paused. Resuming plays only what is flagged, so the last two keep their
    // states.
    EXPECT_EQ(pauser->timeLineIsPlaying, (std::vector<bool>{true, false, false}));

    if (c.byHeadset) {
      input().PutHeadsetOn();
    } else {
      input().SetInputFocus(true);
    }
    Frames(3);  // in slow motion a fixed step takes two frames of scaled time

    EXPECT_FALSE(pauser->gamePaused);
    EXPECT_FLOAT_EQ(world().timeScale(), c.timeScale);
    EXPECT_GT(counter->steps, steps);
    EXPECT_TRUE(playing->isPlaying());
    EXPECT_GT(playing->time(), soundTime);
    EXPECT_TRUE(timelineSound->isPlaying());
    EXPECT_EQ(stopped->state(), SoundState::Stopped);
    // The phone's music was paused by the player, not by the pause: it stays paused.
    EXPECT_TRUE(pausedByGame->isPaused());
    EXPECT_EQ(playingTimeline->state(), TimelineState::Playing);
    EXPECT_GT(playingTimeline->time(), cutsceneTime);
    EXPECT_EQ(stoppedTimeline->state(), TimelineState::Stopped);
    EXPECT_EQ(storyPausedTimeline->state(), TimelineState::Paused);
  }
}

TEST_F(Pausing, EachPauseIsEndedOnlyByItsOwnFocusComingBack) {
  enum Step { Off, On, OverlayOpen, OverlayClose };
  struct Case {
    const char* name;
    std::vector<std::pair<Step, bool>> steps;  // the step and whether the game is paused after it
  };
  // Each row ends with both causes gone, and only that last step resumes the game. In the first
  // row, closing the overlay while the headset is still off changes nothing.
  const Case cases[] = {
      {"overlay while the headset is off",
       {{Off, true}, {OverlayOpen, true}, {OverlayClose, true}, {On, false}}},
      {"headset off and on while the overlay is open",
       {{OverlayOpen, true}, {Off, true}, {On, true}, {OverlayClose, false}}},
      {"headset back on with the overlay still open hands over to the overlay",
       {{Off, true}, {OverlayOpen, true}, {On, true}, {OverlayClose, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    Boot();
    Arm();
    for (const auto& [step, paused] : c.steps) {
      switch (step) {
        case Off:
          input().TakeHeadsetOff();
          break;
        case On:
          input().PutHeadsetOn();
          break;
        case OverlayOpen:
          input().SetInputFocus(false);
          break;
        case OverlayClose:
          input().SetInputFocus(true);
          break;
      }
      // More than one frame, so that a hand-over from one cause to the other has settled before
      // the checks.
      Frames(3);
      // The step prints as its number, from 0 for Off to 3 for OverlayClose.
      EXPECT_EQ(pauser->gamePaused, paused) << "after step " << step;
      EXPECT_FLOAT_EQ(world().timeScale(), paused ? 0.0f : 1.0f) << "after step " << step;
      EXPECT_EQ(playing->isPaused(), paused) << "after step " << step;
    }
  }
}

TEST_F(Pausing, AHeldCausePausesOnceAndKeepsTheSavedTimeScale) {
  Arm();
  input().TakeHeadsetOff();
  Frames(1);
  ASSERT_TRUE(pauser->gamePaused);
  // The two flags swap with each change, so a headset that stays off triggers the pause once and
  // not in each frame.
  EXPECT_FALSE(pauser->headSetOffOnce);
  EXPECT_TRUE(pauser->headSetOnOnce);
  // A sound the game starts during the pause is left alone: the pause is not run again.
  stopped->Play();
  Frames(kFps);
  EXPECT_TRUE(stopped->isPlaying());
  // A second run of the pause would have saved the current scale of 0 here, and resuming would
  // then have left time standing still.
  EXPECT_FLOAT_EQ(pauser->timeScale, 1);

  input().PutHeadsetOn();
  Frames(1);
  EXPECT_FALSE(pauser->gamePaused);
  EXPECT_TRUE(pauser->headSetOffOnce);
  EXPECT_FALSE(pauser->headSetOnOnce);
  EXPECT_FLOAT_EQ(world().timeScale(), 1);
}

TEST_F(Pausing, SceneLoadsCollectAgainAndThePauserSurvivesThem) {
  Arm();
  // The four sources and three timelines of the first scene, whatever state each is in.
  EXPECT_EQ(pauser->sources.size(), 4u);
  EXPECT_EQ(pauser->timelines.size(), 3u);

  world().LoadSceneNow("Next");
  Frames(1);
  // The load replaced the scene, but the reference is still live, so the pauser was carried over.
  // The lists must now hold the new scene's objects and none of the old ones.
  ASSERT_TRUE(pauser);
  ASSERT_EQ(pauser->sources.size(), 1u);
  EXPECT_EQ(pauser->sources[0].get(), nextSource.get());
  ASSERT_EQ(pauser->timelines.size(), 1u);
  EXPECT_EQ(pauser->timelines[0].get(), nextTimeline.get());

  nextSource->setClip(longClip);
  nextSource->Play();
  nextTimeline->Play();
  input().TakeHeadsetOff();
  Frames(1);
  EXPECT_TRUE(nextSource->isPaused());
  EXPECT_EQ(nextTimeline->state(), TimelineState::Paused);
  input().PutHeadsetOn();
  Frames(1);
  EXPECT_TRUE(nextSource->isPlaying());
  EXPECT_EQ(nextTimeline->state(), TimelineState::Playing);
}

TEST_F(Pausing, SourcesMadeAfterTheLoadArePausedAndDestroyedOnesAreSkipped) {
  Arm();
  // Made while the scene is already running, so the collection done at the load cannot have
  // included it.
  auto* late = world().CreateObject("SpawnedPrize")->AddComponent<SoundSource>();
  late->setClip(longClip);
  late->Play();
  Frames(1);

  input().TakeHeadsetOff();
  Frames(1);
  EXPECT_TRUE(late->isPaused());
  ASSERT_TRUE(playing->isPaused());
  // Both objects go while the pauser still has them down as things to resume. The frame below
  // completes the destruction, and the resume must then step over them and still reach the late
  // source.
  world().Destroy(&playing->sceneObject());
  world().Destroy(&playingTimeline->sceneObject());
  Frames(1);
  ASSERT_FALSE(playing);
  ASSERT_FALSE(playingTimeline);

  input().PutHeadsetOn();
  Frames(1);
  EXPECT_FALSE(pauser->gamePaused);
  EXPECT_TRUE(late->isPlaying());
  EXPECT_TRUE(pausedByGame->isPaused());
  EXPECT_EQ(stopped->state(), SoundState::Stopped);
}

// ---- mixer routing ----

class Routing : public testing_support::TestWorld {};

TEST_F(Routing, EverySourceGoesThroughTheGameGroupExceptButtonsWithTheKeyboardFix) {
  for (bool keyboardFix : {false, true}) {
    SCOPED_TRACE(keyboardFix ? "keyboard fix" : "no fix");
    // A new world for each value, so the groups assigned in the first pass cannot satisfy the
    // second.
    Restart();
    auto phone = std::make_shared<MixerGroup>("Phone");
    auto keys = std::make_shared<MixerGroup>("Keys");
    Ref<SoundSource> plain, grouped, button;
    Ref<AudioAdjuster> adjuster;
    // Captures the locals of this pass by reference, which holds because the scene is loaded
    // before they go out of scope.
    world().RegisterScene("Room", [&](World& w) {
      plain = w.CreateObject("Radio")->AddComponent<SoundSource>();
      grouped = w.CreateObject("Voice")->AddComponent<SoundSource>();
      // Starts with a group of its own, to show that routing replaces an existing group as well as
      // filling an empty one.
      grouped->setOutputMixerGroup(std::make_shared<MixerGroup>("Other"));
      SceneObject* key = w.CreateObject("KeyA");
      key->setTag("Button");
      button = key->AddComponent<SoundSource>();
      button->setOutputMixerGroup(keys);
      adjuster = w.CreateObject("AudioAdjuster")->AddComponent<AudioAdjuster>();
      adjuster->phoneMixer = phone;
      adjuster->keyboardFix = keyboardFix;
    });
    world().LoadSceneNow("Room");
    EXPECT_EQ(plain->outputMixerGroup(), nullptr);  // not before the scene starts
    Frames(1);
    // The button counts among the sources in both passes; keyboardFix changes only whether its
    // group is replaced.
    EXPECT_EQ(adjuster->sources.size(), 3u);
    EXPECT_EQ(plain->outputMixerGroup(), phone);
    EXPECT_EQ(grouped->outputMixerGroup(), phone);
    EXPECT_EQ(button->outputMixerGroup(), keyboardFix ? keys : phone);
  }
}

// ---- arcade music ----

class ArcadeMusic : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    // The store and the music share one scene because the manager takes its starting volume from
    // the store.
    world().RegisterScene("ArcadeMainGame", [this](World& w) {
      store = w.CreateObject("HintSystem")->AddComponent<HintSystem>();
      SceneObject* o = w.CreateObject("ArcadeMusic");
      player = o->AddComponent<SoundSource>();
      player->setPlayOnAwake(false);
      music = o->AddComponent<ArcadeMusicManager>();
      music->audio = player;
      for (int i = 0; i < 4; ++i) {
        music->arcadeMusic[i] = AudioClip::Create("track" + std::to_string(i), lengths[i]);
      }
    });
    world().LoadSceneNow("ArcadeMainGame");
    // Has to come before the first frame, in which the music starts and picks up this volume.
    store->arcadeVolume = 0.08f;
    Frames(1);
  }

  int Track() const { return music->audioClipTracker; }
  // The ring wraps: after track 3 comes (3 + 1) % 4 = 0.
  int Next(int track) const { return (track + 1) % 4; }
  // Frames until the player holds another clip; -1 when none comes within `limit`.
  int FramesUntilTrackChanges(int limit = 10 * kFps) {
    // Comparing addresses is enough, as the four tracks are separate clips that the manager keeps
    // alive. The default limit of 720 frames is well beyond the longest track, which lasts 144.
    const AudioClip* before = player->clip().get();
    for (int i = 1; i <= limit; ++i) {
      Frames(1);
      if (player->clip().get() != before) return i;
    }
    return -1;
  }

  // All four differ and are whole numbers of frames (72, 108, 144 and 36), so the casts to int
  // lose nothing and a change timed by the wrong track's length shows up.
  const std::array<float, 4> lengths{1.0f, 1.5f, 2.0f, 0.5f};
  Ref<HintSystem> store;
  Ref<SoundSource> player;
  Ref<ArcadeMusicManager> music;
};

TEST_F(ArcadeMusic, StartsAtTheStoredVolumeAndPlaysTheRingTrackByTrack) {
  EXPECT_FLOAT_EQ(player->volume(), 0.08f);
  EXPECT_FLOAT_EQ(music->theCurrentVolume, 0.08f);
  // Checked with assertions that end the test, because the value is used as an array index right
  // after.
  ASSERT_GE(Track(), 0);
  ASSERT_LT(Track(), 4);
  EXPECT_EQ(player->clip(), music->arcadeMusic[Track()]);
  EXPECT_TRUE(player->isPlaying());

  // Each track plays its whole length, then the next follows.
  int track = Track();
  // Eight changes go round the ring twice, so the step from the last track to the first is
  // covered.
  for (int change = 0; change < 8; ++change) {
    SCOPED_TRACE(change);
    EXPECT_EQ(FramesUntilTrackChanges(), static_cast<int>(lengths[track] * kFps));
    track = Next(track);
    EXPECT_EQ(Track(), track);
    EXPECT_EQ(player->clip(), music->arcadeMusic[track]);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_FLOAT_EQ(player->time(), 0);
  }
}

TEST_F(ArcadeMusic, TheStartTrackIsDrawnFromAllFour) {
  std::array<bool, 4> seen{};
  for (int run = 0; run < 40; ++run) {
    Restart();
    // Seeding comes after Restart, which makes the new world, and before the scene starts and
    // draws its track. Fixed seeds give the same 40 draws on each run of the test.
    world().random().Seed(1000 + run);
    SetUp();
    seen[Track()] = true;
  }
  EXPECT_EQ(seen, (std::array<bool, 4>{true, true, true, true}));
}

TEST_F(ArcadeMusic, AFadeLastsAQuarterSecondAndTheMusicStaysSilentUntilStartedAgain) {
  const int track = Track();
  music->FadeOutTheMusice();
  // 9 of the fade's 18 frames, so 0.08 has fallen to about 0.04. The tolerance is one frame's
  // step, roughly 0.0044.
  Frames(kFps / 8);  // half way
  EXPECT_TRUE(player->isPlaying());
  EXPECT_NEAR(player->volume(), 0.04f, 0.08f / 18);
  music->FadeOutTheMusice();  // a second call changes nothing
  // 17 frames in, one short of the end. Had the second call restarted the fade, the music would
  // still be playing after the next two frames.
  Frames(kFps / 8 - 1);
  EXPECT_TRUE(player->isPlaying());
  Frames(2);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_FALSE(music->isFading());
  // The volume is back although nothing plays, so the next start is not silent.
  EXPECT_FLOAT_EQ(player->volume(), 0.08f);

  // Five seconds outlast the longest track, so a change still scheduled from before the fade would
  // have come by now.
  EXPECT_EQ(FramesUntilTrackChanges(5 * kFps), -1);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(Track(), track);

  music->StartTheMusicAgain();
  // The next track is chosen within the call itself, before another frame runs.
  EXPECT_EQ(Track(), Next(track));
  EXPECT_EQ(player->clip(), music->arcadeMusic[Next(track)]);
  EXPECT_EQ(FramesUntilTrackChanges(), static_cast<int>(lengths[Next(track)] * kFps));
  EXPECT_EQ(Track(), Next(Next(track)));
}

TEST_F(ArcadeMusic, StartingAgainDuringOrAfterAFadePlaysAtTheVolumeBeforeItWithOneChangePending) {
  constexpr int kNoFade = -1;
  // Besides no fade at all, these are a fade just begun, one half way and one that ended a frame
  // ago.
  for (int framesIntoFade : {kNoFade, 0, 9, 19}) {
    SCOPED_TRACE(framesIntoFade);
    Restart();
    SetUp();
    const int track = Track();
    // At most 9 + 19 = 28 frames pass before the restart, fewer than the shortest track's 36, so
    // the first track's own change is still ahead.
    Frames(9);
    if (framesIntoFade != kNoFade) {
      music->FadeOutTheMusice();
      Frames(framesIntoFade);
    }
    music->StartTheMusicAgain();
    // As long as a whole fade, so a fade that survived the restart would have silenced the player
    // by now. These 18 frames are taken off the first count below.
    Frames(kFps / 4);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(Track(), Next(track));
    EXPECT_FLOAT_EQ(player->volume(), 0.08f);
    // The change the first track had scheduled is gone: each later change comes after the whole
    // length of the track it ends.
    EXPECT_EQ(FramesUntilTrackChanges(), static_cast<int>(lengths[Next(track)] * kFps) - kFps / 4);
    EXPECT_EQ(FramesUntilTrackChanges(), static_cast<int>(lengths[Next(Next(track))] * kFps));
  }
}

TEST_F(ArcadeMusic, DucksToHalfTheChosenVolumeAndRestoresIt) {
  music->TempTurnDownVolume();
  EXPECT_FLOAT_EQ(player->volume(), 0.04f);
  // The duck is worked out from the chosen volume and not from the current one, so a second call
  // stays at 0.04 and does not fall to 0.02.
  music->TempTurnDownVolume();
  EXPECT_FLOAT_EQ(player->volume(), 0.04f);
  music->RestoreVolume();
  EXPECT_FLOAT_EQ(player->volume(), 0.08f);
}

TEST_F(ArcadeMusic, VolumeKeysStepByAHundredthWithinTheirBoundsAndStoreTheVolume) {
  struct Case {
    float start;
    bool up;
    int presses;
    float expected;
  };
  const Case cases[] = {
      {0.1f, true, 1, 0.1f},     // the default is already the top
      {0.0f, true, 20, 0.11f},   // ten hundredths fall short of 0.1 in floats: one more step
      {0.05f, true, 2, 0.07f},   //
      {0.1f, false, 3, 0.07f},   //
      {0.02f, false, 20, 0.0f},  // never below 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << (c.up ? " up x" : " down x") << c.presses);
    // Sets the player alone. The keys step from its volume and then write the result to the
    // manager and the store, which the last two checks confirm.
    player->setVolume(c.start);
    for (int i = 0; i < c.presses; ++i) {
      c.up ? music->musicVolumeUp() : music->musicVolumeDown();
    }
    EXPECT_NEAR(player->volume(), c.expected, 1e-5f);
    // Kept beside the tolerance above, which would let a value slightly below zero pass.
    EXPECT_GE(player->volume(), 0.0f);
    EXPECT_FLOAT_EQ(music->theCurrentVolume, player->volume());
    EXPECT_FLOAT_EQ(store->arcadeVolume, player->volume());
  }
}

TEST_F(ArcadeMusic, TheGamePauseHoldsTheTrackAndItsScheduledChange) {
  // Added to a running scene, so its five second countdown begins here and not with the music.
  Ref<GamePauser> pauser = world().CreateObject("GamePauser")->AddComponent<GamePauser>();
  int track = Track();
  // Let the first track end and the next begin, so a whole track lies ahead.
  ASSERT_GT(FramesUntilTrackChanges(), 0);
  track = Next(track);
  // Each pass runs to the next change, so the expected track stays in step while the countdown
  // passes, and the loop ends at the start of a track.
  while (!pauser->wornTheFirstTime) {
    ASSERT_GT(FramesUntilTrackChanges(), 0);
    track = Next(track);
  }
  ASSERT_GT(FramesUntilTrackChanges(), 0);
  track = Next(track);
  ASSERT_EQ(Track(), track);

  world().system<vr::HeadlessInput>().TakeHeadsetOff();
  // This frame still moves the track on before the pause holds. For a track of 72 frames, 71
  // remain; the resuming frame adds none, so the count after it is 1 + 71 = 72.
  Frames(1);
  EXPECT_TRUE(player->isPaused());
  // Three seconds is longer than any of the tracks, so a scheduled change that ignored the pause
  // would show.
  EXPECT_EQ(FramesUntilTrackChanges(3 * kFps), -1);
  world().system<vr::HeadlessInput>().PutHeadsetOn();
  // The frame that resumes still has no scaled time; the rest of the track follows it.
  EXPECT_EQ(FramesUntilTrackChanges(), static_cast<int>(lengths[track] * kFps));
  EXPECT_EQ(Track(), Next(track));
}

}  // namespace
