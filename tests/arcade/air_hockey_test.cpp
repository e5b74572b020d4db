// The table: goals while the timer runs, matches to 7 and their closing routines, the first
// story win's prizes (once), cheating from Orvex's end, the return button, and a table restored
// as an earlier visit left it.

#include "arcade/story/orvex_arcade_trash_talk.h"
#include "hands/lock_to_point2.h"
#include "platform/media/achievements.h"
#include "platform/media/animation.h"
#include "platform/media/sound.h"
#include "platform/media/text.h"
#include "platform/physics/collider.h"
#include "tests/arcade/arcade_fixture.h"

namespace arcade_testing {
namespace {

class AirHockey : public ArcadeWorld {
 protected:
  // Slides the puck into a goal from close in front of it, Orvex's paddle out of the way.
  void Shoot(bool intoOrvexGoal) {
    opponent().setEnabled(false);
    Steps(1);  // its last move done
    // Orvex's paddle stands aside, in the corner by its goal.
    table().orvexPaddle->GetComponent<rw::Rigidbody>()->setPosition(
        {0.45f, table().orvexPaddle->transform().position().y, 0.5f});
    Steps(1);  // out of the way first: a puck put where it stood would be knocked aside
    const float z = intoOrvexGoal ? 0.6f : 2.4f;
    puckBody().setPosition({0, puck().transform().position().y, z});
    puckBody().setVelocity({0, 0, intoOrvexGoal ? -3.0f : 3.0f});
    Seconds(0.4);
  }
  rw::SoundSource& GoalSound(const char* goal) {
    return *world().Find(std::string("AirHockeyTable/") + goal)->GetComponent<rw::SoundSource>();
  }
  bool Unlocked(const char* name) { return world().system<rw::Achievements>().IsUnlocked(name); }
  LockToPoint2& Prize(const char* name) { return *world().Find(name)->GetComponent<LockToPoint2>(); }
  void StoryTableOn() {
    Load(scene_names::kArcadeMainGame);
    table().TurnOnAirHockey();
    puck().GetComponent<rw::MeshCollider>()->setEnabled(true);
    puckBody().setPosition(world().Find("AirHockeyTable/PuckHome")->transform().position());
    Seconds(0.2);
  }
};

TEST_F(AirHockey, AGoalCountsOnlyWhileTheTimerRunsAndSendsThePuckHome) {
  StoryTableOn();
  table().timerIsRunning = false;
  Shoot(true);
  EXPECT_EQ(table().gameScoreP2, 0);
  EXPECT_FALSE(GoalSound("GoalOrvex").isPlaying());

  table().timerIsRunning = true;
  Seconds(2.5);  // the puck is home again
  Shoot(true);
  EXPECT_EQ(table().gameScoreP2, 1);
  EXPECT_TRUE(GoalSound("GoalOrvex").isPlaying());
  EXPECT_EQ(table().gameScoreTextP2F->text(), "1");
  Seconds(2.5);
  EXPECT_TRUE(puck().GetComponent<LockToPoint>()->notActive);
  EXPECT_NEAR(puck().transform().position().z, world().Find("AirHockeyTable/PuckHome")->transform().position().z, 1e-3f);
  Shoot(false);  // into the player's own goal: Orvex's
  EXPECT_EQ(table().gameScoreP1, 1);
}

TEST_F(AirHockey, TheFirstStoryWinOpensThePrizesOnceAndLaterWinsOnlyTalk) {
  StoryTableOn();
  table().gameScoreP1 = table().gameScoreP2 = 6;
  Shoot(true);
  EXPECT_EQ(table().gameScoreP2, 7);
  EXPECT_TRUE(Unlocked("beatAirhockey"));
  Seconds(1.0);
  EXPECT_EQ(orvex().orvexVoice->clip(), orvex().winAirHockey);
  EXPECT_TRUE(store().taskComplete[14]);
  Seconds(0.5);
  EXPECT_TRUE(Prize("BombPog").hoverTime);
  Seconds(orvex().winAirHockey->length() + 10);
  EXPECT_EQ(table().gameScoreP1, 0);  // a new match
  EXPECT_EQ(table().gameScoreP2, 0);
  for (const char* prize : {"BombPog", "DeliaNote"})
    EXPECT_LT(Vector3::Distance(Prize(prize).transform().position(), Prize(prize).snapTo->position()), 0.03f);
  EXPECT_LT(Quaternion::Angle(table().prizeDoor1->rotation(), Quaternion::Euler(0, 0, -90)), 1);
  EXPECT_LT(Quaternion::Angle(table().prizeDoor2->rotation(), Quaternion::Euler(0, 0, 90)), 1);

  // The next win: a later-win line, and the pog left where it lies.
  Seconds(2);
  const Vector3 pogAt = world().Find("BombPog")->transform().position();
  table().gameScoreP2 = 6;
  Shoot(true);
  Seconds(1.0);
  const auto& later = orvex().winAirHockeyOtherTimes;
  EXPECT_NE(std::find(later.begin(), later.end(), orvex().orvexVoice->clip()), later.end());
  Seconds(1);
  EXPECT_FALSE(Prize("BombPog").hoverTime);
  EXPECT_LT(Vector3::Distance(world().Find("BombPog")->transform().position(), pogAt), 0.01f);
}

TEST_F(AirHockey, AGoalFromTheCheatingSpotGetsTheCheatLineAndCostsTheFairWin) {
  StoryTableOn();
  // The player walks round to Orvex's end of the table.
  player->SetHeadPose({0.9f, 1.6f, -0.5f});
  Seconds(0.3);
  ASSERT_TRUE(table().inCheatingLocation);
  table().gameScoreP2 = 6;
  Shoot(true);
  EXPECT_EQ(orvex().orvexVoice->clip(), orvex().cheatingLines[0]);
  EXPECT_TRUE(Unlocked("cheatAirhockey"));
  EXPECT_FALSE(Unlocked("beatAirhockey"));
  EXPECT_FALSE(table().cheatedThisRound);  // the win cleared it
  player->SetHeadPose({0, 1.6f, 3.5f});
  Seconds(0.3);
  EXPECT_FALSE(table().inCheatingLocation);
}

TEST_F(AirHockey, ScoresMayPassSevenAndBothClosingRoutinesEndInANewMatch) {
  StoryTableOn();
  table().gameScoreP1 = 6;
  table().gameScoreP2 = 6;
  table().AddScoreP1(1);  // Orvex reaches 7: its routine runs
  table().AddScoreP2(1);  // and the player too, during it
  table().AddScoreP2(1);  // 8: no third routine
  EXPECT_EQ(table().gameScoreP2, 8);
  Seconds(1.1);
  EXPECT_EQ(table().gameScoreP1, 0);
  Seconds(orvex().winAirHockey->length() + 1);
  EXPECT_EQ(table().gameScoreP2, 0);
  EXPECT_TRUE(table().timerIsRunning);
  EXPECT_TRUE(store().taskComplete[14]);
}

TEST_F(AirHockey, TheReturnButtonSendsThePuckHomeOnlyWhenItIsNotFlyingAlready) {
  Load(scene_names::kArcadeOnlyMode);
  rw::SceneObject& cap = *world().Find("AirHockeyTable/PuckReturnButton/Cap");
  opponent().setEnabled(false);
  puckBody().setPosition({0.4f, puck().transform().position().y, 0.8f});
  Seconds(0.2);
  player->PokeWithRight(cap);
  LockToPoint& home = *puck().GetComponent<LockToPoint>();
  EXPECT_FALSE(home.notActive);  // flying home
  EXPECT_EQ(cap.GetComponent<rw::Animator>()->currentStateName(), "NewButtonPush2");
  Seconds(0.1);
  EXPECT_LT(cap.transform().Find("CapModel")->localPosition().y, -0.002f);  // the cap dips
  Seconds(1.1);
  player->PokeWithRight(cap);  // still on its way: only the push and the click
  EXPECT_FALSE(home.notActive);
  Seconds(3);
  EXPECT_TRUE(home.notActive);
  EXPECT_NEAR(puck().transform().position().x, 0, 1e-3f);
}

TEST_F(AirHockey, ALaterStoryVisitShowsThePrizeCompartmentOpen) {
  Load(scene_names::kArcadeMainGame);
  store().taskComplete[14] = true;
  store().Save();
  Load(scene_names::kArcadeMainGame);
  EXPECT_LT(Quaternion::Angle(table().prizeDoor1->rotation(), Quaternion::Euler(0, 0, -90)), 0.5f);
  // Put on their spots, they settle onto the ledge below.
  EXPECT_LT(Vector3::Distance(world().Find("BombPog")->transform().position(), table().pogFinalSpot->position()), 0.03f);
  EXPECT_LT(Vector3::Distance(world().Find("DeliaNote")->transform().position(), table().noteFinalSpot->position()), 0.03f);
  EXPECT_FALSE(world().Find("BombPog")->GetComponent<LockToPoint2>()->hoverTime);
  // In the arcade-only hall the same flag plays only later-win lines and opens nothing.
  Load(scene_names::kArcadeOnlyMode);
  table().gameScoreP2 = 6;
  Shoot(true);
  Seconds(1.1);
  const auto& later = orvex().winAirHockeyOtherTimes;
  EXPECT_NE(std::find(later.begin(), later.end(), orvex().orvexVoice->clip()), later.end());
}

}  // namespace
}  // namespace arcade_testing
