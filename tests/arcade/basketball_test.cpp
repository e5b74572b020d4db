// The basketball cabinet: the start button and its cool-down, the 90 s round with its countdown
// texts and sound, the music switching, baskets counted only through both hoop volumes, the
// stored high score, and the balls' once-only return.

#include <cmath>

#include "arcade/sports/bball_behavior.h"
#include "arcade/sports/bball_manager.h"
#include "arcade/sports/destroy_ball.h"
#include "arcade/sports/score_collider.h"
#include "core/arcade_music_manager.h"
#include "platform/media/achievements.h"
#include "platform/media/particles.h"
#include "platform/media/sound.h"
#include "platform/media/text.h"
#include "scenes/arcade/arcade_basketball.h"
#include "scenes/arcade/arcade_sports_autoplay.h"
#include "tests/arcade/arcade_fixture.h"

namespace arcade_testing {
namespace {

class Basketball : public ArcadeWorld {
 protected:
  void LoadHall(int32_t storedHighScore = 0) {
    Load(scene_names::kArcadeOnlyMode);
    store().gameHighScores[1] = storedHighScore;
    Load(scene_names::kArcadeOnlyMode);  // the cabinet reads the store at its start
    // The player steps up to the cabinet's front.
    player->SetHeadPose(Cabinet().TransformPoint({0, 1.6f, 1.8f}),
                        Quaternion::LookRotation(-Cabinet().TransformDirection({0, 0, 1})));
    Steps(2);
  }
  rw::Transform& Cabinet() { return world().Find(scenes::kBasketballCabinet)->transform(); }
  BBallManager& cabinet() { return *world().FindFirstOfKind<BBallManager>(); }
  void PressStart() { player->PokeWithRight(*world().Find(scenes::kBasketballStartButton)); }
  std::string TimeText() { return std::string(cabinet().timeText->text()); }
  rw::SceneObject& Ball(int number) {
    for (rw::SceneObject* o : world().FindAllWithTag("Ball"))
      if (o->GetComponent<BBallBehavior>()->ballNumber == number) return *o;
    return *world().FindAllWithTag("Ball").front();
  }
  // Lets a ball fall from `above` metres over the ring's centre (plus a sideways offset).
  void DropThroughHoop(int number, Vector3 offset = Vector3::zero(), float above = 0.5f) {
    const Vector3 ring = world().Find(scenes::kBasketballHoop)->transform().position();
    auto* body = Ball(number).GetComponent<rw::Rigidbody>();
    body->setPosition(ring + Vector3(0, above, 0) + offset);
    body->setVelocity({0, -1, 0});
    body->setAngularVelocity(Vector3::zero());
    Seconds(0.8);
  }
  bool Unlocked() { return world().system<rw::Achievements>().IsUnlocked("bballHighscore"); }
};

TEST_F(Basketball, AStoredZeroHighScoreBecomesTenAndTheCabinetWaitsWithNinetySeconds) {
  LoadHall(0);
  EXPECT_EQ(store().gameHighScores[1], 10);
  EXPECT_EQ(cabinet().gameHighScoreText->text(), "10");
  EXPECT_EQ(cabinet().gameScoreText->text(), "0");
  EXPECT_EQ(TimeText(), "90");
  EXPECT_FALSE(cabinet().timerIsRunning);
  EXPECT_EQ(world().FindAllWithTag("Ball").size(), 3u);
  // The cabinet stands in the story's hall too.
  Load(scene_names::kArcadeMainGame);
  EXPECT_NE(world().FindFirstOfKind<BBallManager>(), nullptr);
}

TEST_F(Basketball, TheStartButtonStartsARoundAndIsRefusedForFiveSeconds) {
  LoadHall();
  rw::SoundSource& background = *cabinet().backgroundMusic;
  background.Play();
  PressStart();
  EXPECT_TRUE(cabinet().timerIsRunning);
  EXPECT_FALSE(cabinet().canReset);
  EXPECT_TRUE(cabinet().bballMusic->isPlaying());
  EXPECT_FALSE(background.isPlaying());  // paused for the round
  Seconds(2);
  const float left = cabinet().timeRemaining;
  EXPECT_NEAR(left, 88, 0.1);
  PressStart();  // inside the cool-down: nothing happens
  EXPECT_NEAR(cabinet().timeRemaining, left, 0.2);
  Seconds(3.2);
  EXPECT_TRUE(cabinet().canReset);
  PressStart();  // a restart
  EXPECT_GT(cabinet().timeRemaining, 89.8f);
  EXPECT_EQ(TimeText(), "90");
}

TEST_F(Basketball, TheRoundCountsDownPlaysItsWarningAndEndsWithTheMusicFadingBackIn) {
  LoadHall();
  rw::SoundSource& background = *cabinet().backgroundMusic;
  const float volume = background.volume();
  background.Play();
  PressStart();
  Seconds(0.5);
  EXPECT_EQ(TimeText(), "90");
  Seconds(1.0);
  EXPECT_EQ(TimeText(), "89");
  Seconds(79.0);  // 9.5 s left
  EXPECT_EQ(TimeText(), "10");
  EXPECT_TRUE(cabinet().countDownEnd->isPlaying());
  EXPECT_TRUE(cabinet().startCountDownSound);
  Seconds(8.6);
  EXPECT_EQ(TimeText(), "01");
  Seconds(1.2);
  EXPECT_FALSE(cabinet().timerIsRunning);
  EXPECT_EQ(TimeText(), "0");
  EXPECT_EQ(cabinet().timeRemaining, 0);
  EXPECT_FALSE(cabinet().bballMusic->isPlaying());
  EXPECT_TRUE(background.isPlaying());
  EXPECT_LT(background.volume(), volume);  // fading in
  Seconds(5.2);
  EXPECT_FLOAT_EQ(background.volume(), volume);
  EXPECT_FALSE(Unlocked());  // the high score stayed at 10
}

// The hall's track is paused for the round and keeps its place: none starts under the cabinet's
// music, and after the round the track plays what was left of it before the next one begins,
// whether the round began early in the track or just before its end.
TEST_F(Basketball, TheHallMusicWaitsOutARoundAndPlaysItsTrackToTheEndAfterIt) {
  for (double intoTrack : {2.0, 20.0}) {
    SCOPED_TRACE(intoTrack);
    LoadHall();
    rw::SoundSource& background = *cabinet().backgroundMusic;
    const ArcadeMusicManager& music = *world().FindFirstOfKind<ArcadeMusicManager>();
    const std::shared_ptr<rw::AudioClip> track = background.clip();
    ASSERT_TRUE(track);
    ASSERT_GT(track->length(), 22);  // long enough for both starting points
    Seconds(intoTrack - background.time());
    PressStart();
    const float pausedAt = background.time();
    for (int second = 0; second < 89; ++second) {
      Seconds(1);
      ASSERT_FALSE(background.isPlaying()) << "at " << second << " s into the round";
      ASSERT_EQ(background.clip(), track);
    }
    Seconds(1.5);  // the buzzer: the same track fades back in where it was paused
    ASSERT_FALSE(cabinet().timerIsRunning);
    EXPECT_TRUE(background.isPlaying());
    EXPECT_EQ(background.clip(), track);
    EXPECT_NEAR(background.time(), pausedAt + 0.5f, 0.6f);
    const int trackNumber = music.audioClipTracker;
    Seconds(track->length() - background.time() - 0.3);
    EXPECT_EQ(background.clip(), track);
    Seconds(0.6);  // its end: the next track of the ring, from its start
    EXPECT_EQ(music.audioClipTracker, (trackNumber + 1) % 4);
    EXPECT_EQ(background.clip(), music.arcadeMusic[static_cast<size_t>(music.audioClipTracker)]);
    EXPECT_TRUE(background.isPlaying());
    EXPECT_LT(background.time(), 0.5f);
  }
}

TEST_F(Basketball, ABallThroughTheRingScoresOnceAndOnlyWhileARoundRuns) {
  LoadHall();
  DropThroughHoop(1);
  EXPECT_EQ(cabinet().gameScore, 0);  // no round
  PressStart();
  DropThroughHoop(1);
  EXPECT_EQ(cabinet().gameScore, 1);
  EXPECT_EQ(cabinet().gameScoreText->text(), "1");
  EXPECT_TRUE(cabinet().scoreCollider2->source->isPlaying());
  // Onto the rim, and off the outside of it: in one volume at most, no basket.
  DropThroughHoop(2, {0.3f, 0, 0});
  EXPECT_EQ(cabinet().gameScore, 1);
  // The volumes forget a ball once it has left them.
  for (const ScoreCollider* v : {cabinet().scoreCollider1.get(), cabinet().scoreCollider2.get()})
    for (bool in : v->activeToScore) EXPECT_FALSE(in);
  DropThroughHoop(3);
  EXPECT_EQ(cabinet().gameScore, 2);
}

TEST_F(Basketball, ANewHighScoreShowsAtOnceAndTheRoundsEndSavesItAndUnlocksTheAchievement) {
  LoadHall(10);
  PressStart();
  cabinet().AddScore(10);
  EXPECT_EQ(cabinet().gameHighScoreText->text(), "10");
  DropThroughHoop(1);
  EXPECT_EQ(cabinet().gameScore, 11);
  EXPECT_EQ(cabinet().gameHighScoreText->text(), "11");
  EXPECT_FALSE(Unlocked());
  Seconds(90);
  EXPECT_FALSE(cabinet().timerIsRunning);
  EXPECT_TRUE(Unlocked());
  store().gameHighScores[1] = 0;
  store().Load();
  EXPECT_EQ(store().gameHighScores[1], 11);
}

TEST_F(Basketball, EachBallComesBackOnceWithAPuff) {
  LoadHall();
  cabinet().MakeNewDarts();
  Seconds(1.1);
  EXPECT_TRUE(cabinet().poofParticle[0]->isPlaying());
  Seconds(0.6);
  EXPECT_EQ(world().FindAllWithTag("Ball").size(), 6u);
  cabinet().MakeNewDarts();
  Seconds(2);
  EXPECT_EQ(world().FindAllWithTag("Ball").size(), 6u);
}

TEST_F(Basketball, AVanishingBallLeavesSmokeAndIsGoneAfterThreeQuartersOfASecond) {
  LoadHall();
  rw::SceneObject& ball = Ball(2);
  rw::Ref<rw::SceneObject> ref = &ball;
  ball.GetComponent<DestroyBall>()->DestroyTheBall();
  rw::Ref<rw::SceneObject> smoke = ball.GetComponent<DestroyBall>()->smokePuff;
  ASSERT_TRUE(smoke);
  Seconds(0.5);
  EXPECT_TRUE(ref);
  Seconds(0.4);
  EXPECT_FALSE(ref);
  Seconds(1.0);
  EXPECT_FALSE(smoke);
}

// The playthrough's round: thrown balls, scored by the hoop volumes alone.
TEST_F(Basketball, TheScriptedPlayerScoresRealBasketsInARound) {
  Load(scene_names::kArcadeOnlyMode);
  player.reset();
  autoplay::Run run(world());
  ASSERT_TRUE(scenes::PlayBasketball(run));
  EXPECT_FALSE(run.failed());
  EXPECT_GE(cabinet().gameScore, 3);
  EXPECT_FALSE(cabinet().timerIsRunning);
}

}  // namespace
}  // namespace arcade_testing
