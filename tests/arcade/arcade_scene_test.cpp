// The hall itself: both scenes build complete, the puck stays on the table, the paddle hits it.

#include "core/arcade_music_manager.h"
#include "phone/smart_phone_manager.h"
#include "platform/vr/haptics.h"
#include "tests/arcade/arcade_fixture.h"

namespace arcade_testing {
namespace {

class ArcadeScene : public ArcadeWorld {};

TEST_F(ArcadeScene, BothHallsBuildCompleteAndTheTapesHallHasNoStory) {
  Load(scene_names::kArcadeMainGame);
  EXPECT_NE(world().FindFirstOfKind<TvTrigger>(), nullptr);
  EXPECT_NE(world().Find("BombPog"), nullptr);
  EXPECT_FALSE(table().tableOn());
  // The arcade is the resume point, flags 0 and 1 are set and saved.
  Steps(1);
  EXPECT_EQ(store().sceneAtQuit, "ArcadeMainGame");
  EXPECT_TRUE(store().taskComplete[0] && store().taskComplete[1]);

  Load(scene_names::kArcadeOnlyMode);
  EXPECT_EQ(world().FindFirstOfKind<TvTrigger>(true), nullptr);
  EXPECT_EQ(world().Find("BombPog"), nullptr);
  EXPECT_EQ(world().Find("ArcadeSceneLoader"), nullptr);
  EXPECT_TRUE(table().tableOn());
  EXPECT_TRUE(opponent().enabled());
  // The phone lies at the entrance, its volume keys set the hall's music.
  const SmartPhoneManager* phone = world().FindFirstOfKind<SmartPhoneManager>();
  ASSERT_NE(phone, nullptr);
  EXPECT_EQ(phone->arcadeMusicManager.get(), world().FindFirstOfKind<ArcadeMusicManager>());
  EXPECT_LT(Vector3::Distance(phone->transform().position(), world().Find("PlayerRig")->transform().position()), 1.5f);
  // Every bay waits for its cabinet under its own name.
  EXPECT_NE(world().Find("CabinetBays/BaySkeeBall"), nullptr);
  EXPECT_NE(world().Find("CabinetBays/BayFinaleCabinet"), nullptr);
}

TEST_F(ArcadeScene, ARailStopsThePuckAtAnySpeed) {
  Load(scene_names::kArcadeOnlyMode);
  opponent().setEnabled(false);
  for (float speed : {3.0f, 12.0f, 30.0f}) {
    puckBody().setPosition({0, puck().transform().position().y, 2.0f});
    puckBody().setVelocity({speed, 0, 0.3f});
    for (int i = 0; i < 72; ++i) {
      Steps(1);
      ASSERT_LT(std::abs(puck().transform().position().x), 0.6f) << "at " << speed << " m/s";
    }
  }
}



TEST_F(ArcadeScene, APuckShotIntoAGoalStaysInItsPocketAtAnySpeed) {
  Load(scene_names::kArcadeOnlyMode);
  opponent().setEnabled(false);
  Steps(1);  // its last move done, Orvex's paddle stands aside
  table().orvexPaddle->GetComponent<rw::Rigidbody>()->setPosition(
      {0.45f, table().orvexPaddle->transform().position().y, 0.5f});
  Steps(1);
  const float tableEnd = 1.5f - 1.1f - 0.1f - 0.2f;  // the back of Orvex's pocket
  for (float speed : {4.0f, 15.0f, 30.0f}) {
    puckBody().setPosition({0.05f, puck().transform().position().y, 1.0f});
    puckBody().setVelocity({0, 0, -speed});
    // Until the goal sends it home (flying home, its collider is off and it may drift on), the
    // puck is held by the pocket.
    const LockToPoint& home = *puck().GetComponent<LockToPoint>();
    for (int i = 0; i < 36 && home.notActive; ++i) {
      Steps(1);
      ASSERT_GT(puck().transform().position().z, tableEnd) << "at " << speed << " m/s";
    }
    Seconds(3);  // sent home before the next shot
  }
  EXPECT_EQ(table().gameScoreP2, 3);
}

TEST_F(ArcadeScene, ThePaddleSwungThroughThePuckDrivesItAway) {
  Load(scene_names::kArcadeOnlyMode);
  Seconds(0.5);
  const Vector3 start = puck().transform().position();
  ASSERT_TRUE(player->GrabWithRight(paddle()));
  const Vector3 offset = paddle().transform().position() - player->HandPosition(Hand::Right);
  // Behind the puck (toward the player), then through it toward Orvex's end at 3 m/s.
  Vector3 at = start + Vector3(0, 0.0095f, 0.2f);
  for (int i = 0; i < 30; ++i) {
    player->MoveHand(Hand::Right, at - offset);
    player->Frames(1);
  }
  for (int i = 0; i < 12; ++i) {
    at.z -= 3.0f / 72;
    player->MoveHand(Hand::Right, at - offset);
    player->Frames(1);
  }
  // Struck at 3 m/s, the puck leaves at about that speed, and the hand felt the hit.
  EXPECT_LT(puckBody().velocity().z, -2.0f);
  EXPECT_GT(world().system<rw::vr::Haptics>().channel(Hand::Right).playedSampleCount(), 0u);
}

}  // namespace
}  // namespace arcade_testing
