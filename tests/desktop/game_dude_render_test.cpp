// The handheld console held before the eyes through the real window: its grid screen shows the
// game the right way round (a food at the player's upper right is drawn there), and the desktop
// simulator's own keys never steer its snake; only after F2 gives the keyboard to the game do
// the development keys.

#include <gtest/gtest.h>

#include <cmath>

#include "core/hint_system.h"
#include "locomotion/locomotion_manager.h"
#include "phone/game_dude_controller.h"
#include "phone/game_dude_screen.h"
#include "phone/snake_game_dude.h"
#include "platform/media/visuals.h"
#include "platform/vr/camera_rig.h"
#include "scenes/prefabs/game_dude.h"
#include "scenes/prefabs/player_rig.h"
#include "tests/desktop/desktop_fixture.h"

namespace desktop_testing {
namespace {

using rw::vr::Key;

class GameDudeRender : public DesktopTest {
 protected:
  void SetUp() override {
    world().RegisterScene("ConsoleDesk", [this](rw::World& w) {
      w.CreateObject("HintSystem")->AddComponent<HintSystem>();
      w.CreateObject("LocomotionManager")->AddComponent<LocomotionManager>();
      rw::SceneObject* light = w.CreateObject("Light");
      light->transform().setRotation(rw::Quaternion::Euler(50, 30, 0));
      light->AddComponent<rw::Light>()->type = rw::LightType::Directional;
      rig = scenes::CreatePlayerRig(w);
      console = scenes::PlaceGameDude(w, rig, {0, 1, 1}, rw::Quaternion::identity(), true);
    });
    world().LoadSceneNow("ConsoleDesk");
    rw::DesktopOptions o = SmallWindow();
    o.drawHands = false;
    o.width = 640;
    o.height = 480;
    Open(o);
    Frames(2);
    game = console->snakeGameDude.get();
    // The console 20 cm before the eyes, its screen towards them.
    eye = rig.cameraRig->centerEyeAnchor.get();
    const rw::Vector3 ahead = eye->position() + eye->forward() * 0.2f -
                              eye->up() * (SnakeGameDude::kCentreY);
    console->transform().SetPositionAndRotation(ahead, eye->rotation() * rw::Quaternion::Euler(0, 180, 0));
    // Straight to the grid, as if the title had run.
    game->StartTheGridScreen();
    game->gridScreenOn = true;
    Frames(170);  // past the opening fade
  }

  scenes::PlayerRig rig;
  GameDudeController* console = nullptr;
  SnakeGameDude* game = nullptr;
  rw::Transform* eye = nullptr;
};

TEST_F(GameDudeRender, TheGridShowsTheGameTheWayThePlayerSeesIt) {
  // A game under way, its food moved to the player's upper right (smaller x is right, larger y
  // is up); one step later the grid is painted again.
  rw::Transform& screen = *game->snakeFoodParent;
  game->RightPushed();
  for (rw::Transform* piece : screen.children())
    if (piece->sceneObject().CompareTag("SnakeFood"))
      piece->setLocalPosition(SnakeGameDude::TilePosition(-4, 3));
  Frames(25);
  const GameDudeScreen& painted = *game->gridScreen->GetComponent<GameDudeScreen>();
  ASSERT_EQ(painted.CellAt(-4, 3), GameDudeScreen::Cell::Food);
  int head = 0;
  while (head > -5 && painted.CellAt(head, 0) != GameDudeScreen::Cell::Head) --head;
  ASSERT_EQ(painted.CellAt(head, 0), GameDudeScreen::Cell::Head);
  const rw::Screenshot shot = Capture();
  auto at = [&](int i, int j) {
    int x = 0, y = 0;
    EXPECT_TRUE(ProjectToPixel(screen.TransformPoint(SnakeGameDude::TilePosition(i, j)), *eye, 90,
                               shot.width, shot.height, x, y));
    return std::pair{x, shot.PixelAt(x, y)};
  };
  const auto [foodX, foodColour] = at(-4, 3);
  const auto [headX, headColour] = at(head, 0);
  const auto [mirrorX, mirrorColour] = at(4, 3);
  EXPECT_GT(foodX, mirrorX) << "the tile is on the right of the picture";
  EXPECT_GT(foodColour.r, foodColour.g + 0.3f) << "red food where it lies";
  EXPECT_LT(Luminance(headColour), 0.25f) << "the dark head where it is";
  EXPECT_GT(mirrorColour.g, mirrorColour.r) << "the grid's green on the other side";
}

TEST_F(GameDudeRender, TheSimulatorsKeysNeverSteerTheSnakeButTheGamesKeyboardDoes) {
  // D walks the simulated player sideways: it is the simulator's, not the game's.
  Hold(Key::D);
  Frames(5);
  Hold(Key::D, false);
  Frames(1);
  EXPECT_FALSE(game->gameStarted);
  EXPECT_TRUE(game->directionOfSnake.empty());
  // F2: the keyboard is the game's, and D steers right.
  Tap(Key::F2);
  ASSERT_TRUE(backend().gameKeyboard());
  Tap(Key::D);
  Frames(1);
  EXPECT_TRUE(game->gameStarted);
  EXPECT_EQ(game->directionOfSnake, "right");
  Tap(Key::W);
  Frames(1);
  EXPECT_EQ(game->directionOfSnake, "down");
}

}  // namespace
}  // namespace desktop_testing
