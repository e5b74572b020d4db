// Sound sources through the engine loop: play, pause, un-pause and stop, the clip's end, volume
// limits, mixer routing and the time scale (which sound ignores).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/core/paths.h"
#include "platform/media/media_system.h"
#include "platform/media/placeholders.h"
#include "platform/media/sound.h"
#include "tests/support/test_world.h"

namespace {

using rw::AudioClip;
using rw::SoundSource;
using rw::SoundState;

// Plays sound sources in a test world whose loop runs at 72 frames a second and moves their time
// on. A test makes a source, calls its controls, lets frames pass and compares state and time with
// the frame count: 36 frames are 0.5 s. The same source is also checked for the gain it would be
// heard at, from volume, mixer group, mute and distance. The last test leaves the loop aside and
// checks spoken clips and the folder they are kept in.
class MediaSoundTest : public testing_support::TestWorld {
 protected:
  SoundSource* MakeSource(double clipSeconds, bool loop = false) {
    auto* o = world().CreateObject("Speaker");
    auto* s = o->AddComponent<SoundSource>();
    s->setClip(AudioClip::Create("beep", clipSeconds));
    s->setLoop(loop);
    return s;
  }
  // 72 frames a second: n frames are exactly n/72 s.
  static float Seconds(int frames) { return static_cast<float>(frames) / 72.0f; }
};

// One row for Play() from a given state. The lambdas in the table capture nothing, so they convert
// to the plain function pointer.
struct PlayCase {
  const char* name;
  void (*before)(SoundSource&);  // what happens after 36 frames of playing
  SoundState stateBeforePlay;
  float timeAfterPlay;
};

TEST_F(MediaSoundTest, PlayRestartsAPlayingSourceResumesAPausedOneAndStartsAStoppedOne) {
  const PlayCase cases[] = {
      {"playing restarts", [](SoundSource&) {}, SoundState::Playing, 0.0f},
      {"paused resumes", [](SoundSource& s) { s.Pause(); }, SoundState::Paused, 0.5f},
      {"stopped starts from the top", [](SoundSource& s) { s.Stop(); }, SoundState::Stopped, 0.0f},
  };
  for (const PlayCase& c : cases) {
    SCOPED_TRACE(c.name);
    SoundSource* s = MakeSource(3);
    s->Play();
    Frames(36);
    EXPECT_FLOAT_EQ(s->time(), 0.5f);
    c.before(*s);
    Frames(10);  // a paused or stopped source does not move on
    // In the first row the source has run on to 46 frames by now, so the 0 expected after Play()
    // shows a real restart. The paused row must still stand at 36 frames, 0.5 s.
    EXPECT_EQ(s->state(), c.stateBeforePlay);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), c.timeAfterPlay);
    Frames(36);
    EXPECT_FLOAT_EQ(s->time(), c.timeAfterPlay + 0.5f);
  }
}

TEST_F(MediaSoundTest, APausedSourceIsNotPlayingButPausedAndUnPauseOnlyResumesPausedOnes) {
  SoundSource* playing = MakeSource(3);
  // Never played, so the pause must not mark it paused; otherwise un-pausing everything would
  // start a sound that nobody had asked for.
  SoundSource* idle = MakeSource(3);
  playing->Play();
  Frames(18);
  // What a pause of the whole game does: pause every source, later un-pause every source.
  for (SoundSource* s : rw::FindAllSoundSources(world()))
    s->Pause();
  EXPECT_FALSE(playing->isPlaying());
  EXPECT_TRUE(playing->isPaused());
  EXPECT_FALSE(idle->isPaused());
  Frames(72);
  // 18 frames were played before the pause, and the 72 frames since must not count.
  EXPECT_FLOAT_EQ(playing->time(), 0.25f);
  for (SoundSource* s : rw::FindAllSoundSources(world()))
    s->UnPause();
  EXPECT_TRUE(playing->isPlaying());
  EXPECT_FALSE(idle->isPlaying());
  EXPECT_EQ(idle->state(), SoundState::Stopped);
  Frames(18);
  EXPECT_FLOAT_EQ(playing->time(), 0.5f);
}

TEST_F(MediaSoundTest, StopRewinds) {
  SoundSource* s = MakeSource(3);
  s->Play();
  Frames(50);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FALSE(s->isPaused());
  EXPECT_EQ(s->time(), 0.0f);
  s->Play();
  Frames(9);
  // Nine frames from zero, not from the 50 played before Stop().
  EXPECT_FLOAT_EQ(s->time(), Seconds(9));
}

TEST_F(MediaSoundTest, VolumeAndSpatialBlendAreClampedToZeroToOne) {
  // The NaN row needs care in the setters: every ordered comparison with NaN is false, so a plain
  // clamp would hand it through. It must come out as 0.
  struct Case {
    float in, out;
  } cases[] = {{-1, 0}, {0, 0},    {0.07f, 0.07f},
               {1, 1},  {2.5f, 1}, {std::numeric_limits<float>::quiet_NaN(), 0}};
  SoundSource* s = MakeSource(1);
  for (const Case& c : cases) {
    s->setVolume(c.in);
    EXPECT_FLOAT_EQ(s->volume(), c.out) << c.in;
    s->setSpatialBlend(c.in);
    EXPECT_FLOAT_EQ(s->spatialBlend(), c.out) << c.in;
  }
}

TEST_F(MediaSoundTest, TheClipsEndStopsANonLoopingSourceAndWrapsALoopingOne) {
  // The clip lasts 1 s, 72 frames. Reaching the end counts as a stop, so the time is back at 0,
  // while the looping source at 108 frames is half a second into its second round.
  struct Case {
    const char* name;
    bool loop;
    int frames;
    bool playing;
    float time;
  } cases[] = {
      {"one frame short of the end", false, 71, true, Seconds(71)},
      {"at the end", false, 72, false, 0.0f},
      {"looping past the end", true, 72 + 36, true, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SoundSource* s = MakeSource(1, c.loop);
    s->Play();
    Frames(c.frames);
    EXPECT_EQ(s->isPlaying(), c.playing);
    EXPECT_FLOAT_EQ(s->time(), c.time);
  }
}

TEST_F(MediaSoundTest, SoundTimeIgnoresTheTimeScale) {
  for (float scale : {0.0f, 0.5f, 2.0f}) {
    SCOPED_TRACE(scale);
    // A scale of 0 freezes game time, yet 36 frames must still bring the sound to 0.5 s and 72 to
    // its end.
    world().setTimeScale(scale);
    SoundSource* s = MakeSource(1);
    s->Play();
    Frames(36);
    EXPECT_FLOAT_EQ(s->time(), 0.5f);
    Frames(36);
    EXPECT_FALSE(s->isPlaying());
  }
}

TEST_F(MediaSoundTest, PlayOnAwakeStartsWithTheSceneAndDisablingStops) {
  // The sources are set up inside the scene's builder, so the clip and the flag are in place
  // before the scene's objects wake.
  world().RegisterScene("Room", [](rw::World& w) {
    auto* s = w.CreateObject("Music")->AddComponent<SoundSource>();
    s->setClip(AudioClip::Create("song", 10));
    s->setPlayOnAwake(true);
    auto* quiet = w.CreateObject("Quiet")->AddComponent<SoundSource>();
    quiet->setClip(AudioClip::Create("click", 1));
    quiet->setPlayOnAwake(false);
  });
  world().LoadSceneNow("Room");
  // Looked up by name, because the builder's pointers are local to it.
  auto* music = world().Find("Music")->GetComponent<SoundSource>();
  auto* quiet = world().Find("Quiet")->GetComponent<SoundSource>();
  // Checked before any frame has run: loading the scene is enough to start the source.
  EXPECT_TRUE(music->isPlaying());
  EXPECT_FALSE(quiet->isPlaying());
  Frames(36);
  // Deactivating the object stops the source instead of pausing it, so the half second played is
  // lost.
  music->sceneObject().SetActive(false);
  EXPECT_FALSE(music->isPlaying());
  EXPECT_EQ(music->time(), 0.0f);
  music->sceneObject().SetActive(true);  // enabled again: plays from the start
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(music->time(), 0.0f);
}

TEST_F(MediaSoundTest, SourcesMadeAtRunTimeJoinTheRegistryAndLeaveItWhenDestroyed) {
  // The registry belongs to the media system, so the reference can still be read after the source
  // is gone.
  auto& registry = world().system<rw::MediaSystem>().soundSources();
  SoundSource* s = MakeSource(1);
  EXPECT_EQ(registry.items().size(), 1u);
  s->Play();
  Frames(36);
  EXPECT_FLOAT_EQ(s->time(), 0.5f);  // advanced by the engine loop, not by the test
  // The source goes with its object. After the following frame s points to nothing and must not be
  // used; only the registry is asked.
  world().Destroy(&s->sceneObject());
  Frames(1);
  EXPECT_TRUE(registry.items().empty());
}

TEST_F(MediaSoundTest, ANewClipStopsTheSourceAndTheSameClipChangesNothing) {
  SoundSource* s = MakeSource(3);
  s->Play();
  Frames(10);
  // Setting the clip it already has must not cut the sound off, so game code may assign it again
  // while it plays.
  s->setClip(s->clip());
  EXPECT_TRUE(s->isPlaying());
  s->setClip(AudioClip::Create("other", 2));
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.0f);
}

TEST_F(MediaSoundTest, PlayingWithoutAClipIsLoggedAndDoesNothing) {
  auto* s = world().CreateObject("Mute")->AddComponent<SoundSource>();
  s->Play();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(rw::log::Contains("Sound source Mute has no clip to play"));
}

TEST_F(MediaSoundTest, TheMixerGroupScalesTheVolumeABackendPlaysAt) {
  SoundSource* s = MakeSource(1);
  auto group = std::make_shared<rw::MixerGroup>("Phone", 0.5f);
  s->setVolume(0.5f);
  s->setOutputMixerGroup(group);
  // The source's 0.5 times the group's 0.5.
  EXPECT_FLOAT_EQ(s->effectiveVolume(), 0.25f);
  // The group's volume is limited to 1 as well, so 3 leaves the source at its own 0.5.
  group->setVolume(3);
  EXPECT_FLOAT_EQ(s->effectiveVolume(), 0.5f);
  s->setMute(true);
  EXPECT_EQ(s->effectiveVolume(), 0.0f);
}

TEST_F(MediaSoundTest, DistanceGainFollowsTheRolloffModeAndTheCustomCurve) {
  SoundSource* s = world().CreateObject("Speaker")->AddComponent<SoundSource>();
  s->setMinDistance(1);
  s->setMaxDistance(8);
  // The spatial blend has not been set yet, and its initial value lets distance count for nothing.
  EXPECT_FLOAT_EQ(s->DistanceGain(4), 1) << "a 2D source hears no distance";
  s->setSpatialBlend(1);
  // A curve of our own: full to a quarter of the way, then straight down to silence.
  rw::Curve quarter;
  // Curve time is the distance as a fraction of the maximum, so the key at 0.25 lies at 2 m of 8.
  // From there the gain falls by 1 over the remaining 0.75, a slope of -4/3. At 5 m, time 0.625,
  // it has lost 0.375 * 4/3 and stands at 0.5.
  quarter.AddKey({0, 1, 0, 0});
  quarter.AddKey({0.25f, 1, 0, -4.0f / 3});
  quarter.AddKey({1, 0, -4.0f / 3, 0});
  struct Case {
    rw::RolloffMode mode;
    bool customCurve;
    float metres, gain;
  };
  // With a minimum of 1 m and a maximum of 8 m, the logarithmic gain is minimum over distance: 1/4
  // at 4 m, and 1/8 from 8 m on. The linear one falls evenly between the two: (8 - 4.5) / (8 - 1)
  // = 0.5.
  const Case cases[] = {
      {rw::RolloffMode::Logarithmic, false, 0.5f, 1},  // inside the minimum distance
      {rw::RolloffMode::Logarithmic, false, 4, 0.25f},
      {rw::RolloffMode::Logarithmic, false, 20, 0.125f},  // clamped at the maximum
      {rw::RolloffMode::Linear, false, 1, 1},
      {rw::RolloffMode::Linear, false, 4.5f, 0.5f},
      {rw::RolloffMode::Linear, false, 9, 0},
      {rw::RolloffMode::Custom, false, 0, 1},  // the default curve eases out to silence
      {rw::RolloffMode::Custom, false, 4, 0.5f},
      {rw::RolloffMode::Custom, false, 8, 0},
      {rw::RolloffMode::Custom, true, 1, 1},
      {rw::RolloffMode::Custom, true, 2, 1},
      {rw::RolloffMode::Custom, true, 5, 0.5f},
      {rw::RolloffMode::Custom, true, 30, 0},
  };
  for (const Case& c : cases) {
    s->setRolloffMode(c.mode);
    // An empty curve brings the default back, so a row is not affected by the curve of the row
    // before it.
    s->setCustomRolloffCurve(c.customCurve ? quarter : rw::Curve());
    EXPECT_NEAR(s->DistanceGain(c.metres), c.gain, 1e-4f)
        << static_cast<int>(c.mode) << (c.customCurve ? " own curve" : "") << " at " << c.metres;
  }
}

TEST_F(MediaSoundTest, ClipLengthsComeFromTheirSamples) {
  // 11025 samples at 22050 a second are half a second. A negative length, below, becomes 0.
  auto clip = AudioClip::FromSamples16("tick", std::vector<int16_t>(11025), 22050);
  EXPECT_FLOAT_EQ(clip->length(), 0.5f);
  EXPECT_TRUE(clip->hasSamples());
  EXPECT_FLOAT_EQ(AudioClip::Create("bad", -3)->length(), 0.0f);
}

}  // namespace

TEST_F(MediaSoundTest, SpokenLinesLastAsLongAsTheirWordsAndAreKeptForTheNextRun) {
  // The value is copied at once, because setenv may invalidate the pointer getenv returned.
  // Afterwards the pointer serves only to tell whether the variable was set at all.
  const char* before = std::getenv("XDG_CACHE_HOME");
  const std::string saved = before ? before : "";
  // Sends the voice cache into the test's own data folder, so the files counted below come from
  // this test and the user's cache is left alone.
  setenv("XDG_CACHE_HOME", (dataDir + "/cache").c_str(), 1);
  // A text of this test's own, so no earlier run has kept it.
  const std::string text = "This line was spoken for the test in " + dataDir + ".";
  auto shortLine = rw::placeholder::Speech("test-short", "Hello.");
  auto longLine = rw::placeholder::Speech("test-long", text);
  ASSERT_TRUE(shortLine && longLine);
  EXPECT_TRUE(shortLine->hasSamples());
  EXPECT_GT(shortLine->length(), 0.2f);
  EXPECT_GT(longLine->length(), 2 * shortLine->length());
  // The same name is the same clip within a run; the voice is kept in the user's cache.
  EXPECT_EQ(rw::placeholder::Speech("test-short", "Hello."), shortLine);
  // With the error code, a missing folder gives an empty listing instead of an exception; the
  // count then stays 0 and the check below reports it.
  size_t kept = 0;
  std::error_code ec;
  for (const auto& entry :
       std::filesystem::directory_iterator(dataDir + "/cache/rewind/voices", ec))
    kept += entry.path().extension() == ".wav" ? 1 : 0;
  EXPECT_GE(kept, 1u);
  // A variable that was unset is removed again, not left as an empty string, so later tests find
  // the environment as it was.
  if (before)
    setenv("XDG_CACHE_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_CACHE_HOME");
}
