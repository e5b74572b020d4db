// Timelines through the engine loop: cue objects switched on and off by activation clips (each
// clip a new activation), pause and resume, a cue that pauses its own timeline, audio and
// animation tracks, the end of the timeline, and finding every player for a pause.

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/world.h"
#include "platform/media/animation.h"
#include "platform/media/sound.h"
#include "platform/media/timeline.h"
#include "tests/support/test_world.h"

namespace {

using rw::TimelineAsset;
using rw::TimelinePlayer;
using rw::TimelineState;

// The trigger behaviour on a cue object: counts its switch-ons, and can pause a timeline on a
// chosen one (the story waits for the player there).
class CueCounter : public rw::Behaviour {
 public:
  int howManyEnables = 0;
  // Zero means no pause: the count is at least 1 by the time it is compared, so 0 never matches.
  int pauseOnEnable = 0;
  rw::Ref<TimelinePlayer> timeline;

 protected:
  void OnEnable() override {
    // Counted before the comparison, so pauseOnEnable = 2 pauses on the second switch-on. Pause()
    // is then called from inside the activation that the timeline itself is carrying out.
    ++howManyEnables;
    if (howManyEnables == pauseOnEnable && timeline) timeline->Pause();
  }
};

class MediaTimelineTest : public testing_support::TestWorld {
 protected:
  MediaTimelineTest() {
    cueObject = world().CreateObject("Cue");
    // Switched off before the CueCounter is added, so that adding it does not count as a switch-on
    // and howManyEnables starts at 0.
    cueObject->SetActive(false);  // cue objects wait switched off
    cue = cueObject->AddComponent<CueCounter>();
    player = world().CreateObject("Director")->AddComponent<TimelinePlayer>();
    cue->timeline = player;
  }
  // Cues at 1-1.5, 1.5-2 (back to back), 3-3.01 (shorter than a frame) and 4-4.5.
  std::shared_ptr<TimelineAsset> CueAsset() {
    auto asset = std::make_shared<TimelineAsset>();
    const int track = asset->AddActivationTrack(cueObject);
    asset->AddActivation(track, 1.0, 1.5);
    asset->AddActivation(track, 1.5, 2.0);
    asset->AddActivation(track, 3.0, 3.01);
    // The last clip's end, 4.5, is also the end of the timeline. The starts fall on whole frames
    // at 72 a second: 1.0 is frame 72, 1.5 is 108, 3.0 is 216 and 4.0 is 288.
    asset->AddActivation(track, 4.0, 4.5);
    return asset;
  }

  rw::SceneObject* cueObject = nullptr;
  CueCounter* cue = nullptr;
  TimelinePlayer* player = nullptr;
};

TEST_F(MediaTimelineTest, EveryActivationClipIsANewActivationOfItsCueObject) {
  player->setAsset(CueAsset());
  player->Play();
  // Frame 71 is one short of the first cue at 1.0 s. Frame 126 is 1.75 s, inside the second clip,
  // and 180 is 2.5 s, in the gap. At 252 (3.5 s) the 0.01 s clip is long over but must have been
  // counted. Frame 360 is 5 s, past the end.
  struct Check {
    int frame;  // 72 a second
    int count;
    bool active;
  } checks[] = {
      {71, 0, false},  {72, 1, true},  {126, 2, true},  {180, 2, false},
      {252, 3, false}, {306, 4, true}, {360, 4, false},
  };
  int frame = 0;
  for (const Check& c : checks) {
    SCOPED_TRACE(c.frame);
    // The table holds frames since Play(), while Frames() takes a number of further frames, hence
    // the difference: from 71 to 72 it runs one.
    Frames(c.frame - frame);
    frame = c.frame;
    EXPECT_EQ(cue->howManyEnables, c.count);
    EXPECT_EQ(cueObject->activeSelf(), c.active);
  }
  EXPECT_EQ(player->state(), TimelineState::Stopped);  // wrap None: stopped at the end
}

TEST_F(MediaTimelineTest, PausingFreezesTheTimelineAndResumeOrPlayContinuesWhereItWas) {
  for (bool resumeWithPlay : {false, true}) {
    SCOPED_TRACE(resumeWithPlay ? "Play" : "Resume");
    // Both rounds use the same player, and the first leaves it playing at about 1.75 s. Taking the
    // asset out and putting a new one in starts it over, which the count of 1 below relies on.
    player->setAsset(nullptr);
    player->setAsset(CueAsset());
    cue->howManyEnables = 0;
    player->Play();
    Advance(1.25);
    player->Pause();
    EXPECT_EQ(player->state(), TimelineState::Paused);
    const double pausedAt = player->time();
    Advance(10);
    // Compared exactly: ten seconds of frames must not move a paused timeline at all.
    EXPECT_EQ(player->time(), pausedAt);
    EXPECT_EQ(cue->howManyEnables, 1);
    EXPECT_TRUE(cueObject->activeSelf());  // a pause leaves cue objects as they are
    if (resumeWithPlay)
      player->Play();
    else
      player->Resume();
    EXPECT_EQ(player->state(), TimelineState::Playing);
    // From 1.25 to about 1.75 s, into the second clip. A count of 2 also shows that resuming
    // inside the first clip did not activate it a second time.
    Advance(0.5);
    EXPECT_EQ(cue->howManyEnables, 2);
    EXPECT_NEAR(player->time(), pausedAt + 0.5, 1.0 / 72);
  }
}

TEST_F(MediaTimelineTest, ACueThatPausesItsTimelineHoldsBackEveryLaterCueUntilPlayedAgain) {
  cue->pauseOnEnable = 2;
  player->setAsset(CueAsset());
  player->Play();
  // Past the second cue at 1.5 s. Without the pause the time would be about 1.6.
  Advance(1.6);
  EXPECT_EQ(cue->howManyEnables, 2);
  EXPECT_EQ(player->state(), TimelineState::Paused);
  EXPECT_DOUBLE_EQ(player->time(), 1.5);  // held at the cue itself
  // Far longer than the whole 4.5 s timeline, so a pause that leaked time would bring the later
  // cues.
  Advance(20);
  EXPECT_EQ(cue->howManyEnables, 2);
  player->Play();  // the player's hit resumes the story
  // From 1.5 to about 2.5 s: beyond the end of the clip that paused, before the next cue at 3.0.
  Advance(1.0);
  EXPECT_FALSE(cueObject->activeSelf());  // the paused clip still ended at 2.0
  // On to about 3.6 s, past the short third clip, so the count goes up by exactly one.
  Advance(1.1);
  EXPECT_EQ(cue->howManyEnables, 3);
}

TEST_F(MediaTimelineTest, StopSwitchesHeldCueObjectsOffRewindsAndNotifies) {
  player->setAsset(CueAsset());
  int stopped = 0;
  player->onStopped = [&stopped](TimelinePlayer&) { ++stopped; };
  player->Play();
  // Inside the first clip (1.0 to 1.5), so Stop() finds a cue object that is switched on.
  Advance(1.2);
  ASSERT_TRUE(cueObject->activeSelf());
  player->Stop();
  EXPECT_FALSE(cueObject->activeSelf());
  EXPECT_EQ(player->state(), TimelineState::Stopped);
  EXPECT_EQ(player->time(), 0.0);
  EXPECT_EQ(stopped, 1);
  player->Play();  // from the start again: the first cue comes again
  Advance(1.2);
  EXPECT_EQ(cue->howManyEnables, 2);
}

TEST_F(MediaTimelineTest, PlayOnAPlayingTimelineChangesNothing) {
  player->setAsset(CueAsset());
  player->Play();
  Advance(1.2);
  player->Play();
  // About 1.3 s, still in the first clip. A Play() that rewound would fail the time check, and one
  // that activated the clip again would raise the count to 2.
  Advance(0.1);
  EXPECT_EQ(cue->howManyEnables, 1);
  EXPECT_GT(player->time(), 1.2);
}

TEST_F(MediaTimelineTest, AnAudioTrackPlaysItsClipAtItsTimeAndPausesWithTheTimeline) {
  auto* source = world().CreateObject("Voice")->AddComponent<rw::SoundSource>();
  source->setPlayOnAwake(false);
  auto line = rw::AudioClip::Create("line1", 2);
  auto asset = std::make_shared<TimelineAsset>();
  asset->AddAudio(asset->AddAudioTrack(source), 1.0, line);
  // The end of the audio clip sets the duration: start 1.0 plus length 2.
  EXPECT_DOUBLE_EQ(asset->duration(), 3.0);
  player->setAsset(asset);
  player->Play();
  // 71 frames, one short of the clip's start at 1.0 s; the single frame after it must start the
  // sound.
  Advance(71.0 / 72);
  EXPECT_FALSE(source->isPlaying());
  Frames(1);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->clip(), line);
  // No frame runs between these calls and their checks, so the source has to follow the timeline's
  // state at once.
  player->Pause();
  EXPECT_TRUE(source->isPaused());
  player->Resume();
  EXPECT_TRUE(source->isPlaying());
  player->Stop();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(MediaTimelineTest, AnAnimationTrackPlaysItsStateAndACallTrackCallsAtItsTime) {
  auto controller = std::make_shared<rw::AnimatorController>();
  controller->AddState("Idle", 1, true);
  controller->AddState("RaiseAndTurn", 2);
  auto* robot = world().CreateObject("Robot")->AddComponent<rw::Animator>();
  robot->setController(controller);
  std::vector<double> calls;
  auto asset = std::make_shared<TimelineAsset>();
  asset->AddAnimation(asset->AddAnimationTrack(robot), 0.5, "RaiseAndTurn");
  const int callTrack = asset->AddCallTrack();
  // Records the timeline's own time at the call. The single entry 0.75 expected below shows both
  // the moment and that the call came once.
  asset->AddCall(callTrack, 0.75, [this, &calls] { calls.push_back(player->time()); });
  player->setAsset(asset);
  player->Play();
  // The animation starts at 0.5 s, frame 36, so frame 35 still shows Idle, the first state added.
  // With 18 more frames, frame 54 is 0.75 s, where the call is due.
  Frames(35);
  EXPECT_EQ(robot->currentStateName(), "Idle");
  Frames(1);
  EXPECT_EQ(robot->currentStateName(), "RaiseAndTurn");
  Frames(18);
  EXPECT_EQ(calls, std::vector<double>{0.75});
}

TEST_F(MediaTimelineTest, WrapModesAtTheEnd) {
  struct Case {
    rw::TimelineWrap wrap;
    TimelineState state;
    int cues;
  } cases[] = {
      {rw::TimelineWrap::None, TimelineState::Stopped, 4},
      {rw::TimelineWrap::Hold, TimelineState::Playing, 4},
      {rw::TimelineWrap::Loop, TimelineState::Playing, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.wrap));
    player->setAsset(nullptr);
    player->setAsset(CueAsset());
    player->wrapMode = c.wrap;
    cue->howManyEnables = 0;
    player->Play();
    // 8.9 s in all. A looping timeline is then 4.4 s into its second pass, past its last cue at
    // 4.0 but short of the end: 4 + 4 = 8 cues. Holding keeps the state Playing at the end without
    // new cues.
    Advance(4.5 + 4.4);  // once through, and nearly once more
    EXPECT_EQ(player->state(), c.state);
    EXPECT_EQ(cue->howManyEnables, c.cues);
  }
}

TEST_F(MediaTimelineTest, AZeroTimeScaleFreezesTimelines) {
  player->setAsset(CueAsset());
  player->Play();
  // Set after Play(), so the timeline is playing and only its time stands still.
  world().setTimeScale(0);
  Advance(5);
  EXPECT_EQ(player->time(), 0.0);
  EXPECT_EQ(cue->howManyEnables, 0);
}

TEST_F(MediaTimelineTest, FindingEveryTimelineIncludesThoseOnInactiveObjects) {
  auto* hidden = world().CreateObject("Later");
  hidden->SetActive(false);
  auto* second = hidden->AddComponent<TimelinePlayer>();
  auto all = rw::FindAllTimelinePlayers(world());
  // The comparison covers the order too: the fixture's player was created first.
  EXPECT_EQ(all, (std::vector<TimelinePlayer*>{player, second}));
}

TEST_F(MediaTimelineTest, OverlappingClipsOnOneTrackAreRefused) {
  auto asset = std::make_shared<TimelineAsset>();
  const int track = asset->AddActivationTrack(cueObject);
  asset->AddActivation(track, 1, 2);
  // Starts at 1.5, inside the clip from 1 to 2, and is dropped while the first clip stays. Clips
  // that merely touch, such as 1-1.5 and 1.5-2 in CueAsset(), are accepted.
  asset->AddActivation(track, 1.5, 2.5);
  EXPECT_EQ(asset->tracks()[0].clips.size(), 1u);
}

}  // namespace
