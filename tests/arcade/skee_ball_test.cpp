// Skee-ball: lane starts and resets with their cool-down, every hole's value (once per ball), the
// balls sent home by a reset, and the five-lane puzzle that unlocks the prize box.

#include "arcade/sports/skee_ball_manager.h"
#include "arcade/sports/skee_ball_manager_manager.h"
#include "arcade/sports/skee_ball_scored.h"
#include "arcade/sports/ski_ball_scorer.h"
#include "hands/oculus_circular_drive.h"
#include "platform/interaction/grabbable.h"
#include "platform/media/animation.h"
#include "platform/media/material.h"
#include "platform/media/sound.h"
#include "platform/media/text.h"
#include "scenes/arcade/arcade_skee_ball.h"
#include "scenes/arcade/arcade_sports_autoplay.h"
#include "tests/arcade/arcade_fixture.h"

namespace arcade_testing {
namespace {

class SkeeBall : public ArcadeWorld {
 protected:
  void LoadHall(const char* scene = scene_names::kArcadeMainGame) {
    Load(scene);
    StandAt(3);
  }
  // The player steps up to a lane's front.
  void StandAt(int lane) {
    const rw::Transform& l = Lane(lane).transform();
    player->SetHeadPose(l.TransformPoint({0, 1.5f, 2.1f}), Quaternion::LookRotation(-l.TransformDirection({0, 0, 1})));
    Steps(2);
  }
  SkeeBallManager& Lane(int n) { return *world().Find(scenes::SkeeLaneName(n))->GetComponent<SkeeBallManager>(); }
  SkeeBallManagerManager& puzzle() { return *world().FindFirstOfKind<SkeeBallManagerManager>(); }
  rw::SceneObject& Part(int lane, const char* name) {
    return *world().Find(std::string(scenes::SkeeLaneName(lane)) + "/" + name);
  }
  void Press(int lane, const char* button) { player->PokeWithRight(Part(lane, button)); }
  size_t BallCount() { return world().FindAllWithTag("SkeeBall").size(); }
  // Lets a lane's ball k fall into the hole worth `value` from 15 cm over it.
  void DropInHole(int lane, int k, int value) {
    rw::SceneObject& hole = Part(lane, ("Hole" + std::to_string(value)).c_str());
    auto* body = Lane(lane).cloneOfDart[static_cast<size_t>(k)]->GetComponent<rw::Rigidbody>();
    body->setPosition(hole.transform().position() + Vector3(0, 0.3f, 0));
    body->setVelocity({0, -0.5f, 0});
    Seconds(0.6);
  }
  // A start on the lane and its cool-down over.
  void Started(int lane) {
    StandAt(lane);
    Press(lane, "StartLeft");
    Seconds(5.1);
  }
};

TEST_F(SkeeBall, AStartBringsNineBallsAndRefusesStartsAndResetsForFiveSeconds) {
  LoadHall();
  EXPECT_EQ(BallCount(), 0u);
  SkeeBallManager& lane = Lane(3);
  EXPECT_TRUE(lane.canReset);
  Press(3, "StartLeft");
  EXPECT_EQ(BallCount(), 9u);
  EXPECT_FALSE(lane.canReset);
  EXPECT_FALSE(lane.ballRelease->activeSelf());
  EXPECT_TRUE(lane.gameStartSound->isPlaying());  // the lane's first reset
  for (size_t k = 0; k < 9; ++k)
    EXPECT_LT(Vector3::Distance(lane.cloneOfDart[k]->transform().position(), lane.dartRegenSpotLeft[k]->position()), 0.02f);
  Seconds(1);
  Press(3, "StartRight");  // cooling: it animates, nothing more
  EXPECT_EQ(Part(3, "StartRight").GetComponent<rw::Animator>()->currentStateName(), "buttonPush");
  EXPECT_EQ(BallCount(), 9u);
  Seconds(4.1);
  EXPECT_TRUE(lane.canReset);
  EXPECT_TRUE(lane.ballRelease->activeSelf());
  // A right-hand start: nine more on the right, the labels switched; the first nine stay.
  rw::Ref<rw::SceneObject> first = lane.cloneOfDart[0];
  Press(3, "StartRight");
  EXPECT_EQ(BallCount(), 18u);
  EXPECT_TRUE(first);
  EXPECT_NE(lane.cloneOfDart[0].get(), first.get());
  EXPECT_FALSE(lane.leftButtonNames[0]->activeSelf());
  EXPECT_TRUE(lane.leftButtonNames[1]->activeSelf());
  EXPECT_TRUE(lane.rightButtonNames[1]->activeSelf());
  EXPECT_LT(Vector3::Distance(lane.cloneOfDart[4]->transform().position(), lane.dartRegenSpotRight[4]->position()), 0.02f);
}

TEST_F(SkeeBall, EveryHoleAddsItsValueOncePerBallUntilAReset) {
  LoadHall();
  Started(2);
  SkeeBallManager& lane = Lane(2);
  int expected = 0, k = 0;
  for (const scenes::SkeeHole& hole : scenes::kSkeeHoles) {
    DropInHole(2, k++, hole.value);
    expected += hole.value;
    EXPECT_EQ(lane.gameScore, expected) << "hole " << hole.value;
    EXPECT_EQ(lane.dartsLeft, k);
    EXPECT_TRUE(Part(2, ("Hole" + std::to_string(hole.value)).c_str()).GetComponent<rw::SoundSource>()->isPlaying());
  }
  EXPECT_EQ(lane.gameScoreText->text(), std::to_string(expected));
  EXPECT_EQ(lane.gameHighScoreText->text(), "3");
  // The same ball again: nothing.
  DropInHole(2, 0, 30);
  EXPECT_EQ(lane.gameScore, expected);
  // A reset zeroes the lane and flies the balls in the bin home.
  Press(2, "Reset");
  EXPECT_EQ(lane.gameScore, 0);
  EXPECT_EQ(lane.gameHighScoreText->text(), "0");
  EXPECT_FALSE(lane.cloneOfDart[0]->GetComponent<SkeeBallScored>()->skeeBallScored);
  Seconds(3);
  // Home in the start tray (where they roll to its lip).
  for (size_t b = 0; b < 3; ++b) {
    EXPECT_FALSE(lane.cloneOfDart[b]->GetComponent<SkeeBallScored>()->outsideOfStart) << b;
    EXPECT_LT(Vector3::Distance(lane.cloneOfDart[b]->transform().position(), lane.dartRegenSpotLeft[b]->position()), 0.4f) << b;
  }
  // A reset inside the cool-down is refused.
  Press(2, "Reset");
  DropInHole(2, 5, 10);
  Press(2, "Reset");
  EXPECT_EQ(lane.gameScore, 10);
}

class SkeePuzzle : public SkeeBall {
 protected:
  // Every lane but lane 5 on its target; lane 5 started and 20 short of its 40.
  void AllButOne() {
    for (int n = 1; n <= 4; ++n) Lane(n).gameScore = Lane(n).scoreToGet;
    Started(5);
    DropInHole(5, 0, 20);
  }
};

TEST_F(SkeePuzzle, TheLastBallOnTargetUnlocksTheBoxAndTenSecondsLaterTheTaskIsSaved) {
  LoadHall();
  store().taskComplete[4] = false;
  auto* lid = puzzle().lidOfBox->GetComponent<OculusCircularDrive>();
  EXPECT_FLOAT_EQ(lid->maxAngle, 4);
  EXPECT_TRUE(puzzle().stuffInBox[1]->GetComponent<rw::Grabbable>()->ignoreGrab);
  AllButOne();
  EXPECT_FALSE(puzzle().unlocking());
  DropInHole(5, 1, 20);  // 40: all five on target
  EXPECT_TRUE(puzzle().unlocking());
  EXPECT_TRUE(puzzle().lockBottom->GetComponent<rw::SoundSource>()->isPlaying());
  EXPECT_FALSE(puzzle().backgroundMusic->isPlaying());
  Seconds(5);
  EXPECT_GT(puzzle().lockMaterial->color.a, 0.2f);
  EXPECT_LT(puzzle().lockMaterial->color.a, 0.8f);
  EXPECT_FALSE(store().taskComplete[4]);
  Seconds(5.2);  // 10.8 s since the ball
  EXPECT_TRUE(store().taskComplete[4]);
  EXPECT_FLOAT_EQ(lid->maxAngle, 130);
  EXPECT_FALSE(puzzle().fadeOutCube->activeSelf());
  for (const auto& item : puzzle().stuffInBox) EXPECT_FALSE(item->GetComponent<rw::Grabbable>()->ignoreGrab);
  EXPECT_TRUE(puzzle().backgroundMusic->isPlaying());
  store().taskComplete[4] = false;
  store().Load();
  EXPECT_TRUE(store().taskComplete[4]) << "saved";
  // The next visit finds the box open, the pog on its spot.
  Load(scene_names::kArcadeMainGame);
  EXPECT_FLOAT_EQ(puzzle().lidOfBox->GetComponent<OculusCircularDrive>()->maxAngle, 130);
  EXPECT_FLOAT_EQ(puzzle().lockMaterial->color.a, 0);
  EXPECT_LT(Vector3::Distance(puzzle().stuffInBox[1]->transform().position(), puzzle().pogsSetTransform->position()), 0.01f);
}

TEST_F(SkeePuzzle, NothingUnlocksWithTheTaskDoneInTheTapesHallOrWithALaneOffTarget) {
  LoadHall();
  store().taskComplete[4] = false;
  Lane(2).gameScore = 30;  // past its 20
  AllButOne();
  Lane(2).gameScore = 30;
  DropInHole(5, 1, 20);
  EXPECT_FALSE(puzzle().unlocking());
  // A lane put right: the next score anywhere rechecks all five.
  Lane(2).gameScore = 20;
  Lane(5).gameScore = 20;
  DropInHole(5, 2, 20);
  EXPECT_TRUE(puzzle().unlocking());

  store().taskComplete[4] = true;
  LoadHall();
  AllButOne();
  DropInHole(5, 1, 20);
  EXPECT_FALSE(puzzle().unlocking());

  store().taskComplete[4] = false;
  LoadHall(scene_names::kArcadeOnlyMode);
  AllButOne();
  DropInHole(5, 1, 20);
  EXPECT_EQ(Lane(5).gameScore, 40);
  EXPECT_FALSE(puzzle().unlocking());
  Seconds(11);
  EXPECT_FALSE(store().taskComplete[4]);
}

// The playthrough's lanes: balls rolled by the scripted player, scored by the holes alone; the box
// opened by its lid and the pog taken.
TEST_F(SkeeBall, TheScriptedPlayerRollsTheFiveTargetsOpensTheBoxAndTakesThePog) {
  Load(scene_names::kArcadeMainGame);
  store().taskComplete[4] = false;
  player.reset();
  autoplay::Run run(world());
  ASSERT_TRUE(scenes::PlaySkeeBall(run));
  EXPECT_FALSE(run.failed());
  EXPECT_TRUE(store().taskComplete[4]);
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(Lane(n).gameScore, scenes::kSkeeBallTargets[static_cast<size_t>(n - 1)]);
}

}  // namespace
}  // namespace arcade_testing
