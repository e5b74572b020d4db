// The handheld snake console, played as a player does: picked up, switched on, its start screen
// taken with a face button and the snake steered with the holding hand's stick. The phone and its
// own snake lie in the same room, with the same tags.
#include <cmath>
#include <string>

#include "hands/rig_names.h"
#include "locomotion/simple_capsule_with_stick_movement.h"
#include "phone/game_dude_controller.h"
#include "phone/game_dude_screen.h"
#include "phone/snake_game_dude.h"
#include "platform/interaction/grabbable.h"
#include "platform/interaction/teleport.h"
#include "platform/media/material.h"
#include "platform/physics/rigidbody.h"
#include "scenes/prefabs/game_dude.h"
#include "tests/phone/phone_fixture.h"

namespace phone_testing {
namespace {

using rw::Vector2;
using rw::vr::Button;
using rw::vr::Controller;

struct Tile {
  int i, j;
  bool operator==(const Tile&) const = default;
};
std::ostream& operator<<(std::ostream& os, Tile t) { return os << "(" << t.i << ", " << t.j << ")"; }

// In front of the player's chest, the screen (the console's +z) towards the head.
constexpr Vector3 kConsoleSpot{-0.25f, 1.2f, 0.4f};

class GameDude : public PhoneTest {
 protected:
  void SetUp() override { BuildRoom(false); }

  void BuildRoom(bool arcadeOnly) {
    const std::string scene = arcadeOnly ? "ConsoleRoomArcadeTape" : "ConsoleRoom";
    world().RegisterScene(scene, [this, arcadeOnly](rw::World& w) {
      w.CreateObject("HintSystem")->AddComponent<HintSystem>();
      w.CreateObject("LocomotionManager")->AddComponent<LocomotionManager>();
      rig = scenes::CreatePlayerRig(w);
      phone = scenes::PlacePhone(w, rig, setup, kPhoneSpot, rw::Quaternion::identity());
      console = scenes::PlaceGameDude(w, rig, kConsoleSpot,
                                      rw::Quaternion::LookRotation({0, 0, -1}), arcadeOnly);
    });
    player.reset();
    world().LoadSceneNow(scene);
    loadedAt_ = world().time().time;
    EXPECT_TRUE(world().lastValidation().empty()) << world().lastValidation().front().objectPath
                                                  << " " << world().lastValidation().front().field
                                                  << ": " << world().lastValidation().front().problem;
    player = std::make_unique<testing_support::Player>(world(), rig, frameSeconds);
    player->Frames(2);
    game = console->snakeGameDude.get();
    screen = game->snakeFoodParent.get();
  }

  // Picked up with that hand and held through the title to the start screen.
  void SwitchOn(Hand hand = Hand::Right) {
    ASSERT_TRUE(player->Grab(hand, console->sceneObject()));
    player->Advance(12.2);
    ASSERT_TRUE(game->startScreenOn);
  }
  // Switched on and the start screen taken with A: the grid is up, no game yet.
  void ToTheGrid() {
    SwitchOn();
    player->TapButton(Button::One, Controller::RTouch);
    ASSERT_TRUE(game->gridScreenOn);
  }
  // A push that starts a game comes in the middle of the game's 0.3 s tick, well away from a
  // step, so the test knows where the head is when it lays out the grid.
  void Stick(Vector2 v) {
    for (int i = 0; i < 40 && !game->gameStarted; ++i) {
      const float phase = std::fmod(world().time().time - loadedAt_, SnakeGameDude::kTickSeconds);
      if (phase > 0.12f && phase < 0.2f) break;
      player->Frames(1);
    }
    player->PushStick(Hand::Right, v);
    player->Frames(1);
    player->CentreStick(Hand::Right);
  }

  static Tile TileOf(const rw::Transform& t) {
    const Vector3 p = t.localPosition();
    return {static_cast<int>(std::lround(p.x / SnakeGameDude::kTileX)),
            static_cast<int>(std::lround((p.y - SnakeGameDude::kCentreY) / SnakeGameDude::kTileY))};
  }
  Tile Head() { return TileOf(game->transform()); }
  // Frames until the head has stepped (or the game restarted), then the step that reports what
  // the head touches; false if nothing moved within 0.5 s.
  bool NextMove() {
    const Vector3 before = game->transform().localPosition();
    for (int i = 0; i < 40; ++i) {
      player->Frames(1);
      if (game->transform().localPosition() != before) {
        player->Steps(1);
        return true;
      }
    }
    return false;
  }
  // Live pieces with the tag under `parent`.
  static int Count(const rw::Transform& parent, const char* tag) {
    int n = 0;
    for (rw::Transform* child : parent.children())
      if (!child->sceneObject().destroyRequested() && child->sceneObject().CompareTag(tag)) ++n;
    return n;
  }
  // Takes away the items the game placed at random.
  void ClearItems() {
    for (rw::Transform* child : screen->children()) {
      rw::SceneObject& o = child->sceneObject();
      if ((o.CompareTag("SnakeFood") || o.CompareTag("SnakeyThing")) && !o.destroyRequested())
        world().Destroy(&o);
    }
  }
  rw::SceneObject* Plant(const char* prefab, Tile t) {
    rw::SceneObject* piece = world().Instantiate(world().FindPrefab(prefab), screen);
    piece->transform().setLocalPosition(SnakeGameDude::TilePosition(t.i, t.j));
    return piece;
  }
  bool TileFree(Tile t) {
    for (Vector3 p : game->availableTiles)
      if (SnakeGameDude::TileAt(p) == SnakeGameDude::TileAt(SnakeGameDude::TilePosition(t.i, t.j)))
        return true;
    return false;
  }
  // Runs right from the centre eating a planted food on each of the five tiles to the wall,
  // then into the wall. Returns the items the game placed after the restart.
  void EatFiveToTheWall() {
    Stick({1, 0});
    for (int step = 1; step <= 5; ++step) {
      ClearItems();
      Plant(scenes::kGameDudeFoodPrefab, {-step, 0});
      ASSERT_TRUE(NextMove());
      ASSERT_EQ(Head(), (Tile{-step, 0}));
    }
    ASSERT_TRUE(NextMove());  // the wall: a restart, and the food eaten last is placed after it
    ASSERT_FALSE(game->gameStarted);
  }

  GameDudeController* console = nullptr;
  SnakeGameDude* game = nullptr;
  rw::Transform* screen = nullptr;
  float loadedAt_ = 0;
};

TEST_F(GameDude, SwitchesOnWhenFirstHeldThroughTheTitleToTheStartScreen) {
  EXPECT_FALSE(game->gameDudeOff);
  EXPECT_FALSE(game->blankScreen->activeSelf());
  EXPECT_EQ(game->availableTiles.size(), 121u);
  EXPECT_EQ(game->availableTiles.front(), SnakeGameDude::TilePosition(5, 5)) << "filled at the front";
  EXPECT_EQ(game->availableTiles.back(), SnakeGameDude::TilePosition(-5, -5));
  player->Advance(1);
  EXPECT_FALSE(game->redDot->activeSelf()) << "nothing before it is held";

  ASSERT_TRUE(player->GrabWithRight(console->sceneObject()));
  EXPECT_TRUE(game->gameDudeOff);
  EXPECT_TRUE(game->blankScreen->activeSelf());
  EXPECT_TRUE(game->redDot->activeSelf());
  const float top = game->gameDudeTitle->transform().localPosition().y;
  player->Advance(1.9);
  EXPECT_FLOAT_EQ(game->gameDudeTitle->transform().localPosition().y, top) << "waits 2 s";
  player->Advance(2.6);  // half way down
  const float end = game->titleEndSpot->localPosition().y;
  const float half = game->gameDudeTitle->transform().localPosition().y;
  EXPECT_LT(half, top);
  EXPECT_GT(half, end);
  EXPECT_FALSE(game->gameStart->isPlaying());
  player->Advance(2.6);  // 7.1 s: at the end spot, the jingle
  EXPECT_LT(Vector3::Distance(game->gameDudeTitle->transform().position(), game->titleEndSpot->position()),
            1e-5f);
  EXPECT_TRUE(game->gameStart->isPlaying());
  EXPECT_FALSE(game->startScreenOn);
  EXPECT_FALSE(console->rightControllerModel->activeSelf());
  player->Advance(5.0);  // 12.1 s
  EXPECT_TRUE(game->startScreenOn);
  EXPECT_TRUE(game->startScreen->activeSelf());
  EXPECT_TRUE(game->startScreen->GetComponent<rw::SoundSource>()->isPlaying());
  EXPECT_FALSE(game->gameDudeTitle->activeSelf());
  EXPECT_TRUE(console->rightControllerModel->activeSelf()) << "the A/B hint for the right hand";
  EXPECT_EQ(console->theHoveringHand, "right");

  // The left hand's X is not the holding hand's button; A is.
  player->TapButton(Button::One, Controller::LTouch);
  EXPECT_TRUE(game->startScreenOn);
  player->TapButton(Button::One, Controller::RTouch);
  EXPECT_FALSE(game->startScreenOn);
  EXPECT_TRUE(game->gridScreenOn);
  EXPECT_TRUE(game->gridScreen->activeSelf());
  EXPECT_FALSE(game->startScreen->activeSelf());
  EXPECT_TRUE(game->gridScreen->GetComponent<rw::SoundSource>()->isPlaying());
  EXPECT_FALSE(console->rightControllerModel->activeSelf());
  EXPECT_TRUE(game->headShown());
  EXPECT_FALSE(game->gameStarted) << "the first push starts a game";
}

struct StickRow {
  const char* name;
  Vector2 stick;
  const char* direction;  // the game's; "" for none
};
const StickRow kStickRows[] = {
    {"Right", {1, 0}, "right"},
    {"Left", {-1, 0}, "left"},
    {"UpIsTheGamesDown", {0, 1}, "down"},
    {"DownIsTheGamesUp", {0, -1}, "up"},
    {"MostlyRight", {0.8f, -0.6f}, "right"},
    {"MostlyDown", {0.3f, -0.7f}, "up"},
    {"ExactDiagonal", {0.7f, 0.7f}, ""},
    {"ExactDiagonalBack", {-0.7f, -0.7f}, ""},
    {"TooLittle", {0.6f, 0}, ""},
};

class GameDudeStick : public GameDude, public testing::WithParamInterface<StickRow> {};

TEST_P(GameDudeStick, TheHoldingHandsStickSteers) {
  ToTheGrid();
  const StickRow& row = GetParam();
  Stick(row.stick);
  EXPECT_EQ(game->directionOfSnake, row.direction);
  EXPECT_EQ(game->gameStarted, std::string(row.direction) != "");
  // The other hand's stick is not the game's.
  game->directionOfSnake.clear();
  player->PushStick(Hand::Left, row.stick);
  player->Frames(1);
  EXPECT_EQ(game->directionOfSnake, "");
}

INSTANTIATE_TEST_SUITE_P(Sticks, GameDudeStick, testing::ValuesIn(kStickRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameDude, TheHeadStepsTileByTileAndTheWallRestartsKeepingTheDirection) {
  ToTheGrid();
  const Vector3 leftOfPlayer = game->transform().position();
  Stick({1, 0});
  ClearItems();
  ASSERT_TRUE(NextMove());
  EXPECT_EQ(Head(), (Tile{-1, 0}));
  // The player's right: the head moved to the right as the player sees the screen.
  const Vector3 eye = rig.centerEye->transform().position();
  const Vector3 toScreen = (game->transform().position() - eye).normalized();
  const Vector3 right = Vector3::Cross(Vector3::up(), toScreen).normalized();
  EXPECT_GT(Vector3::Dot(game->transform().position() - leftOfPlayer, right), 0.002f);
  for (int i = 2; i <= 5; ++i) {
    ClearItems();
    ASSERT_TRUE(NextMove());
    EXPECT_EQ(Head(), (Tile{-i, 0}));
  }
  ClearItems();
  ASSERT_TRUE(NextMove());
  EXPECT_FALSE(game->gameStarted);
  EXPECT_EQ(Head(), (Tile{0, 0}));
  EXPECT_EQ(game->directionOfSnake, "right");
  player->Advance(1);
  EXPECT_EQ(Head(), (Tile{0, 0})) << "nothing moves until the next push";
  // Stick up: the game's "down", towards larger y and up the screen.
  const float worldY = game->transform().position().y;
  Stick({0, 1});
  ClearItems();
  ASSERT_TRUE(NextMove());
  EXPECT_EQ(Head(), (Tile{0, 1}));
  EXPECT_GT(game->transform().position().y, worldY);
}

TEST_F(GameDude, FoodGrowsTheSnakeOnFreeTilesAndTheBodyKills) {
  ToTheGrid();
  Stick({1, 0});
  EXPECT_EQ(Count(*screen, "SnakeFood"), 1) << "the first push places food";
  ClearItems();
  rw::Ref<rw::SceneObject> first = Plant(scenes::kGameDudeFoodPrefab, {-1, 0});
  Plant(scenes::kGameDudeFoodPrefab, {-2, 0});
  ASSERT_TRUE(NextMove());  // onto the first food
  player->Frames(1);
  EXPECT_FALSE(first) << "eaten";
  EXPECT_TRUE(game->snakeAte);
  EXPECT_TRUE(game->makeSnakeFood);
  EXPECT_EQ(game->levelCount, 1);
  EXPECT_EQ(game->totalCount, 1);
  EXPECT_TRUE(game->headSound->isPlaying());
  ASSERT_TRUE(NextMove());  // grows where the head was, onto the second food
  ASSERT_EQ(game->tail.size(), 1u);
  EXPECT_EQ(TileOf(*game->tail[0]), (Tile{-1, 0}));
  EXPECT_FALSE(TileFree({-1, 0})) << "the segment's tile is taken";
  EXPECT_EQ(game->availableTiles.size(), 120u);
  EXPECT_EQ(game->levelCount, 2);
  ClearItems();
  ASSERT_TRUE(NextMove());
  ASSERT_EQ(game->tail.size(), 2u);
  EXPECT_EQ(TileOf(*game->tail[0]), (Tile{-2, 0}));
  EXPECT_EQ(TileOf(*game->tail[1]), (Tile{-1, 0}));
  // Food is placed only on free tiles, never under the body or the head.
  for (rw::Transform* child : screen->children()) {
    if (!child->sceneObject().CompareTag("SnakeFood") || child->sceneObject().destroyRequested()) continue;
    const Tile t = TileOf(*child);
    EXPECT_TRUE(TileFree(t)) << t;
    EXPECT_NE(t, Head());
  }
  ClearItems();
  ASSERT_TRUE(NextMove());  // no food: the end of the body moves up behind the head
  EXPECT_EQ(Head(), (Tile{-4, 0}));
  EXPECT_EQ(TileOf(*game->tail[0]), (Tile{-3, 0}));
  EXPECT_EQ(TileOf(*game->tail[1]), (Tile{-2, 0}));
  EXPECT_TRUE(TileFree({-1, 0})) << "the tile the body left is free again";
  EXPECT_FALSE(TileFree({-3, 0}));
  EXPECT_EQ(game->availableTiles.size(), 119u);

  // Reversing runs into the body: a restart that clears the direction; the counts stay.
  Stick({-1, 0});
  ASSERT_TRUE(NextMove());
  player->Frames(1);
  EXPECT_FALSE(game->gameStarted);
  EXPECT_TRUE(game->directionOfSnake.empty());
  EXPECT_TRUE(game->tail.empty());
  EXPECT_EQ(Head(), (Tile{0, 0}));
  EXPECT_EQ(Count(*screen, "SnakeBody"), 0);
  EXPECT_EQ(Count(*screen, "SnakeFood"), 0);
  EXPECT_EQ(game->availableTiles.size(), 121u);
  EXPECT_EQ(game->levelCount, 2);
  Stick({0, -1});
  EXPECT_TRUE(game->gameStarted) << "the next push starts a new game";
}

TEST_F(GameDude, ABodyInTheWayRestartsAndASingleSegmentCannotBeReversedThrough) {
  ToTheGrid();
  Stick({1, 0});
  ClearItems();
  Plant(scenes::kGameDudeFoodPrefab, {-1, 0});
  ASSERT_TRUE(NextMove());
  ClearItems();
  ASSERT_TRUE(NextMove());
  ClearItems();
  ASSERT_EQ(game->tail.size(), 1u);
  Stick({-1, 0});
  ASSERT_TRUE(NextMove());
  EXPECT_FALSE(game->gameStarted);
  EXPECT_TRUE(game->directionOfSnake.empty());
  EXPECT_EQ(Count(*screen, "SnakeBody"), 0);

  // A coil of the body two tiles up: the head's volume meets it.
  Stick({0, 1});
  ClearItems();
  Plant(scenes::kGameDudeBodyPrefab, {0, 2});
  ASSERT_TRUE(NextMove());
  EXPECT_TRUE(game->gameStarted);
  ASSERT_TRUE(NextMove());
  EXPECT_FALSE(game->gameStarted);
  EXPECT_TRUE(game->directionOfSnake.empty());
}

TEST_F(GameDude, AfterTwentyFoodsTheOrvexHeadIsAllThatIsOfferedAndEatingItEndsTheGame) {
  ToTheGrid();
  for (int run = 0; run < 4; ++run) {
    EatFiveToTheWall();
    // The food eaten last was still owed when the wall came: it is placed after the restart.
    const char* owed = run == 3 ? "SnakeyThing" : "SnakeFood";
    EXPECT_EQ(Count(*screen, owed), 1) << "run " << run;
  }
  EXPECT_EQ(game->levelCount, 20);
  // A new game offers the Orvex head first too: dying does not reset the count.
  ClearItems();
  Stick({0, 1});
  EXPECT_EQ(Count(*screen, "SnakeyThing"), 1);
  EXPECT_EQ(Count(*screen, "SnakeFood"), 0);
  ClearItems();
  Plant(scenes::kGameDudeOrvexPrefab, {0, 1});
  ASSERT_TRUE(NextMove());
  player->Frames(1);
  EXPECT_FALSE(game->gridScreenOn);
  EXPECT_FALSE(game->gameStarted);
  EXPECT_FALSE(game->gridScreen->activeSelf());
  EXPECT_TRUE(game->endScreen->activeSelf());
  EXPECT_TRUE(game->endScreen->GetComponent<rw::SoundSource>()->isPlaying());
  EXPECT_FALSE(game->headShown());
  EXPECT_EQ(Count(*screen, "SnakeyThing") + Count(*screen, "SnakeFood") + Count(*screen, "SnakeBody"), 0);
  EXPECT_EQ(game->availableTiles.size(), 121u);
  // The end screen is final: the stick and the buttons do nothing more.
  Stick({1, 0});
  player->TapButton(Button::One, Controller::RTouch);
  player->Advance(1);
  EXPECT_FALSE(game->gameStarted);
  EXPECT_TRUE(game->endScreen->activeSelf());
}

TEST_F(GameDude, TheArcadeTapesConsoleNeverOffersTheOrvexHead) {
  BuildRoom(true);
  ASSERT_TRUE(game->arcadeOnlyMode);
  ToTheGrid();
  for (int run = 0; run < 5; ++run) EatFiveToTheWall();
  EXPECT_EQ(game->levelCount, 25);
  EXPECT_EQ(Count(*screen, "SnakeyThing"), 0);
  EXPECT_EQ(Count(*screen, "SnakeFood"), 1);
}

TEST_F(GameDude, TheGridScreenShowsTheGame) {
  ToTheGrid();
  const GameDudeScreen& painted = *game->gridScreen->GetComponent<GameDudeScreen>();
  player->Frames(1);
  EXPECT_EQ(painted.CellAt(0, 0), GameDudeScreen::Cell::Head) << "the head waits in the middle";
  Stick({1, 0});
  ClearItems();
  Plant(scenes::kGameDudeFoodPrefab, {-1, 0});
  Plant(scenes::kGameDudeFoodPrefab, {3, -4});
  ASSERT_TRUE(NextMove());
  ASSERT_TRUE(NextMove());
  player->Frames(1);
  EXPECT_EQ(painted.CellAt(-2, 0), GameDudeScreen::Cell::Head);
  EXPECT_EQ(painted.CellAt(-1, 0), GameDudeScreen::Cell::Body);
  EXPECT_EQ(painted.CellAt(3, -4), GameDudeScreen::Cell::Food);
  EXPECT_EQ(painted.CellAt(0, 0), GameDudeScreen::Cell::Empty);
  // And the pixels: the head's cell is the head's colour, the empty centre the background's.
  const rw::Texture& picture = *painted.picture;
  const int cell = picture.width() / 11;
  auto pixel = [&](int i, int j) {
    const int x = (5 - i) * cell + cell / 2, y = (5 - j) * cell + cell / 2 + 1;
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(picture.width()) + static_cast<size_t>(x)) * 4;
    return rw::Color(picture.pixels()[at] / 255.0f, picture.pixels()[at + 1] / 255.0f,
                     picture.pixels()[at + 2] / 255.0f);
  };
  EXPECT_NEAR(pixel(-2, 0).g, painted.head.g, 0.01f);
  EXPECT_NEAR(pixel(-1, 0).g, painted.body.g, 0.01f);
  EXPECT_NEAR(pixel(3, -4).r, painted.food.r, 0.01f);
  EXPECT_NEAR(pixel(0, 0).g, painted.empty.g, 0.01f);
}

TEST_F(GameDude, TheHoldingHandTakesTheStickFromTurningAndTeleportAndGivesItBack) {
  rw::TeleportController& teleport = *rig.teleport;
  SimpleCapsuleWithStickMovement& snap = *rig.snapTurner;
  snap.leftSnap = true;
  const Controller aim = teleport.aimController;
  rw::Rigidbody& body = *console->sceneObject().GetComponent<rw::Rigidbody>();
  EXPECT_TRUE(body.isKinematic()) << "it rests on its stand";

  // Held during the title: the stick is not taken yet.
  ASSERT_TRUE(player->GrabWithLeft(console->sceneObject()));
  player->Advance(6);
  EXPECT_TRUE(snap.leftSnap);
  EXPECT_EQ(teleport.aimController, aim);
  EXPECT_FALSE(console->returnControls);
  player->Advance(6.2);
  ASSERT_TRUE(game->startScreenOn);
  player->Frames(1);
  EXPECT_EQ(console->theHoveringHand, "left");
  EXPECT_TRUE(console->leftControllerModel->activeSelf());
  EXPECT_FALSE(snap.leftSnap);
  EXPECT_EQ(console->snapTurnHolder, "left");
  EXPECT_EQ(teleport.aimController, Controller::RTouch) << "aiming goes to the other hand";
  player->TapButton(Button::Two, Controller::LTouch);  // Y
  ASSERT_TRUE(game->gridScreenOn);

  // Handed to the right hand: the left stick stays the game's.
  ASSERT_TRUE(player->GrabWithRight(console->sceneObject()));
  player->Frames(1);
  EXPECT_EQ(console->theHoveringHand, "left");
  player->PushStick(Hand::Left, {0, -1});
  player->Frames(1);
  EXPECT_EQ(game->directionOfSnake, "up");

  // Let go: everything comes back at once, and the console falls.
  player->CentreStick(Hand::Left);
  const float y = console->transform().position().y;
  player->ReleaseRight();
  player->Frames(1);
  EXPECT_TRUE(snap.leftSnap);
  EXPECT_EQ(console->snapTurnHolder, "");
  EXPECT_EQ(teleport.aimController, aim);
  EXPECT_FALSE(console->returnControls);
  EXPECT_FALSE(body.isKinematic());
  player->Advance(0.3);
  EXPECT_LT(console->transform().position().y, y - 0.1f);
}

TEST_F(GameDude, EachSnakeKeepsToItsOwnPieces) {
  // The phone's snake screen up, then the console's grid.
  Snake* phoneSnake = phone->snakeHead->GetComponent<Snake>();
  rw::Transform& board = *phoneSnake->snakeFoodParent;
  PowerOnAndUnlock();
  PressKey("HomeScreen", "SnakeIcon");
  ToTheGrid();
  ClearItems();
  Plant(scenes::kGameDudeFoodPrefab, {4, 4});
  Plant(scenes::kGameDudeBodyPrefab, {-4, -4});
  // Both games running; the left hand plays the phone.
  player->Poke(Hand::Left, Part("Screen/SnakeScreen/ArrowRight"));
  ASSERT_TRUE(phoneSnake->gameStarted);
  ASSERT_EQ(Count(board, "SnakeFood"), 1);
  Stick({1, 0});
  ClearItems();
  Plant(scenes::kGameDudeFoodPrefab, {4, 4});

  // A phone's food where the console's head goes next: not the console's to eat.
  rw::SceneObject* stray = world().Instantiate(world().FindPrefab(scenes::kPhoneSnakeFoodPrefab), &board);
  stray->transform().setPosition(screen->TransformPoint(SnakeGameDude::TilePosition(-1, 0)));
  rw::Ref<rw::SceneObject> strayRef = stray;
  ASSERT_TRUE(NextMove());
  player->Frames(1);
  EXPECT_EQ(Head(), (Tile{-1, 0}));
  EXPECT_TRUE(strayRef) << "left alone";
  EXPECT_EQ(game->levelCount, 0);
  EXPECT_FALSE(game->snakeAte);
  world().Destroy(stray);
  player->Frames(1);

  // The phone's restart (its power key) leaves the console's pieces; the console's leaves the
  // phone's.
  player->Poke(Hand::Left, Part("PowerButton"));
  player->Frames(1);
  EXPECT_FALSE(phoneSnake->gameStarted);
  EXPECT_EQ(Count(board, "SnakeFood"), 0);
  EXPECT_EQ(Count(*screen, "SnakeFood"), 1);
  player->Poke(Hand::Left, Part("Screen/HomeScreen/SnakeIcon"));
  player->Poke(Hand::Left, Part("Screen/SnakeScreen/ArrowLeft"));
  ASSERT_EQ(Count(board, "SnakeFood"), 1);
  Plant(scenes::kGameDudeBodyPrefab, {-4, -4});
  game->RestartTheGame();
  player->Frames(1);
  EXPECT_EQ(Count(*screen, "SnakeFood") + Count(*screen, "SnakeBody"), 0);
  EXPECT_EQ(Count(board, "SnakeFood"), 1);
}

TEST_F(GameDude, DevelopmentKeysSteerOnlyWhileTheGridShows) {
  using rw::vr::Key;
  auto tap = [&](Key key) {
    player->input().PressKey(key);
    player->Frames(1);
    player->input().ReleaseKey(key);
    player->Frames(1);
  };
  tap(Key::D);
  EXPECT_FALSE(game->gameStarted) << "the console is off";
  SwitchOn();
  tap(Key::D);
  EXPECT_FALSE(game->gameStarted) << "the start screen";
  player->TapButton(Button::One, Controller::RTouch);
  struct Row {
    Key key;
    const char* direction;
  };
  for (const Row& row : {Row{Key::D, "right"}, Row{Key::A, "left"}, Row{Key::W, "down"}, Row{Key::S, "up"}}) {
    tap(row.key);
    EXPECT_EQ(game->directionOfSnake, row.direction);
  }
  EXPECT_TRUE(game->gameStarted);
}

}  // namespace
}  // namespace phone_testing
