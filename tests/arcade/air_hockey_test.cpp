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
#include "scenes/arcade/arcade_sports_autoplay.h"
#include "scenes/autoplay/autoplay.h"
#include "scenes/common/blocks.h"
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

// The scripted player's match is won whatever way the rallies go: with more bodies in the hall
// (which changes the physics solver's order, and so every rally), with Orvex's random offsets
// and speeds drawn from other seeds, and with the puck starting where no shot at the goal can
// be lined up, which the paddle strikes out without the return button.
struct MatchStart {
  const char* name;
  int extraBodies;  // static blocks and loose crates added on the floor by the entrance
  uint64_t seed;    // for the world's random numbers; 0 keeps the hall's own
  Vector3 puck;     // where the puck lies at the start (its y kept); zero: at home
};
void PrintTo(const MatchStart& start, std::ostream* out) { *out << start.name; }

class AirHockeyMatch : public AirHockey, public testing::WithParamInterface<MatchStart> {};

TEST_P(AirHockeyMatch, TheScriptedPlayerWinsAMatchThroughThePaddle) {
  const MatchStart& start = GetParam();
  Load(scene_names::kArcadeOnlyMode);
  for (int i = 0; i < start.extraBodies; ++i) {
    const Vector3 at{-5.0f + 1.3f * static_cast<float>(i % 8), 0, 5.0f + 0.9f * static_cast<float>(i / 8)};
    if (i % 2)
      scenes::StaticBlock(world(), "ExtraBlock", at + Vector3(0, 0.3f, 0), {0.4f, 0.6f, 0.4f},
                          scenes::Paint(rw::Color::grey()));
    else
      scenes::LooseBox(world(), "ExtraCrate", at + Vector3(0, 0.6f, 0), {0.3f, 0.3f, 0.3f}, 2,
                       scenes::Paint(rw::Color::grey()));
  }
  if (start.seed) world().random().Seed(start.seed);
  const bool placed = start.puck != Vector3::zero();
  if (placed) puckBody().setPosition({start.puck.x, puck().transform().position().y, start.puck.z});
  player.reset();
  rw::log::Clear();
  autoplay::Run run(world());
  ASSERT_TRUE(scenes::PlayAirHockey(run));
  EXPECT_FALSE(run.failed());
  EXPECT_EQ(table().gameScoreP2, AirHockeyManager::kWinningScore);
  EXPECT_TRUE(Unlocked("beatAirhockey"));  // a fair win, closed by the table's own routine
  EXPECT_TRUE(rw::log::Contains("holding the paddle"));
  if (placed) {
    // The first goal came before any press of the return button: the paddle freed the puck.
    bool goal = false, pressed = false;
    for (const std::string& line : rw::log::Lines()) {
      goal = goal || line.find("score: Orvex 1 : 0") != std::string::npos ||
             line.find("score: Orvex 0 : 1") != std::string::npos;
      pressed = pressed || (!goal && line.find("puck return button") != std::string::npos);
    }
    EXPECT_TRUE(goal);
    EXPECT_FALSE(pressed);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Starts, AirHockeyMatch,
    testing::Values(MatchStart{"AsBuilt", 0, 0, {}}, MatchStart{"MoreBodies", 12, 0, {}},
                    MatchStart{"ManyBodiesOtherSeed", 40, 7, {}}, MatchStart{"OtherSeed", 0, 3, {}},
                    MatchStart{"AgainstTheEndRailByTheGoal", 0, 0, {-0.17f, 0, 2.555f}},
                    MatchStart{"InTheCorner", 0, 0, {0.52f, 0, 2.5f}}),
    [](const testing::TestParamInfo<MatchStart>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace arcade_testing
