// The handheld snake console in both halls: on its table by the entrance, within reach of a
// player standing at the table, switched on and played to its end by the scripted playthrough's
// steps, with the phone's snake in the same hall.
#include <string>

#include "locomotion/move_player_oculus.h"
#include "phone/game_dude_controller.h"
#include "phone/snake_game_dude.h"
#include "platform/interaction/grabbable.h"
#include "scenes/arcade/arcade_console_autoplay.h"
#include "scenes/autoplay/autoplay.h"
#include "tests/arcade/arcade_fixture.h"

namespace arcade_testing {
namespace {

class ArcadeConsole : public ArcadeWorld, public testing::WithParamInterface<const char*> {};

TEST_P(ArcadeConsole, LiesOnItsTableWithinReachAndIsPickedUp) {
  Load(GetParam());
  rw::SceneObject* console = world().Find(kGameDudeName);
  ASSERT_NE(console, nullptr);
  GameDudeController* controller = console->GetComponent<GameDudeController>();
  ASSERT_NE(controller, nullptr);
  SnakeGameDude& game = *controller->snakeGameDude;
  EXPECT_EQ(game.arcadeOnlyMode, std::string(GetParam()) == scene_names::kArcadeOnlyMode);
  rw::SceneObject* table = world().Find("SnakeConsoleTable");
  ASSERT_NE(table, nullptr);
  const Vector3 at = console->transform().position();
  EXPECT_NEAR(at.y, 0.86f, 0.02f) << "on the table top";
  EXPECT_GT(console->transform().forward().y, 0.99f) << "screen up";
  // It stays put on its table.
  Seconds(2);
  EXPECT_LT(Vector3::Distance(console->transform().position(), at), 1e-4f);
  // A player at the table's front reaches it without leaning.
  const Vector3 stand{at.x, 1.5f, at.z - 0.45f};
  player->SetHeadPose(stand, Quaternion::LookRotation(at - stand));
  Steps(2);
  EXPECT_LT(Vector3::Distance(stand, at), 0.8f);
  // With smooth movement on (the phone's MOVE screen), the rig's mover knows the console by its
  // name: the holding hand's stick neither moves nor turns the player.
  MovePlayerOculus* mover = world().FindFirstOfKind<MovePlayerOculus>();
  ASSERT_NE(mover, nullptr);
  mover->smoothLocomotionOn = true;
  mover->setEnabled(true);
  ASSERT_TRUE(player->GrabWithRight(*console));
  EXPECT_TRUE(game.gameDudeOff) << "switched on when taken";
  Steps(1);
  EXPECT_TRUE(mover->gameDudeInRightHand);
  EXPECT_FALSE(mover->gameDudeInLeftHand);
}

INSTANTIATE_TEST_SUITE_P(Halls, ArcadeConsole,
                         testing::Values(scene_names::kArcadeMainGame, scene_names::kArcadeOnlyMode),
                         [](const auto& info) { return std::string(info.param); });

class ArcadeConsolePlay : public ArcadeWorld {};

TEST_F(ArcadeConsolePlay, TheScriptedPlayerPlaysItToTheOrvexHead) {
  Load(scene_names::kArcadeMainGame);
  autoplay::Run run(world());
  EXPECT_TRUE(scenes::PlayConsoleSnake(run));
  rw::SceneObject* console = world().Find(kGameDudeName);
  ASSERT_NE(console, nullptr);
  SnakeGameDude& game = *console->GetComponent<GameDudeController>()->snakeGameDude;
  EXPECT_EQ(game.levelCount, 20);
  EXPECT_TRUE(game.endScreen->activeSelf());
}

}  // namespace
}  // namespace arcade_testing
