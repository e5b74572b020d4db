// Snake on the phone, played with the arrows: the grid and its walls, growth at the cell the head
// left, death on the body, restart, and a second snake game elsewhere (the handheld console uses
// the same tags) that keeps its pieces when the phone's game restarts.
#include <cmath>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "tests/phone/phone_fixture.h"

namespace phone_testing {
namespace {

struct Cell {
  int i, j;
  bool operator==(const Cell&) const = default;
};

rw::Vector3 CellPosition(Cell c) {
  return {c.i * 0.178f + Snake::kStartX, c.j * 0.186f + Snake::kStartY, 0};
}

std::ostream& operator<<(std::ostream& os, Cell c) {
  return os << "(" << c.i << ", " << c.j << ")";
}

class PhoneSnake : public PhoneTest {
 protected:
  void SetUp() override {
    PhoneTest::SetUp();
    snake = phone->snakeHead->GetComponent<Snake>();
    board = snake->snakeFoodParent.get();
    PowerOnAndUnlock();
    PressKey("HomeScreen", "SnakeIcon");
  }

  static Cell CellOf(const rw::Transform& t) {
    const rw::Vector3 p = t.localPosition();
    return {static_cast<int>(std::lround((p.x - Snake::kStartX) / 0.178f)),
            static_cast<int>(std::lround((p.y - Snake::kStartY) / 0.186f))};
  }
  Cell Head() { return CellOf(snake->transform()); }
  void Arrow(const char* name) { PressKey("SnakeScreen", name); }
  // Frames until the head has stepped (or the game restarted); false if it did not within 0.5 s.
  bool NextMove() {
    const rw::Vector3 before = snake->transform().localPosition();
    for (int i = 0; i < 40; ++i) {
      player->Frames(1);
      if (snake->transform().localPosition() != before) {
        player->Steps(1);  // the step that reports what the head now touches
        return true;
      }
    }
    return false;
  }
  rw::SceneObject* PutPiece(const char* prefab, rw::Transform& parent, Cell c) {
    rw::SceneObject* piece = world().Instantiate(world().FindPrefab(prefab), &parent);
    piece->transform().setLocalPosition(CellPosition(c));
    return piece;
  }
  // Live pieces with the tag under `parent`.
  static int Count(rw::Transform& parent, const char* tag) {
    int n = 0;
    for (rw::Transform* child : parent.children())
      if (!child->sceneObject().destroyRequested() && child->sceneObject().CompareTag(tag)) ++n;
    return n;
  }
  // Takes away the food the game placed at random, keeping `keep`.
  void ClearRandomFood(std::vector<rw::SceneObject*> keep = {}) {
    for (rw::Transform* child : board->children()) {
      rw::SceneObject& o = child->sceneObject();
      if (!o.CompareTag("SnakeFood") || o.destroyRequested()) continue;
      bool kept = false;
      for (rw::SceneObject* k : keep) kept = kept || k == &o;
      if (!kept) world().Destroy(&o);
    }
  }

  Snake* snake = nullptr;
  rw::Transform* board = nullptr;
};

TEST_F(PhoneSnake, TheHeadStepsCellByCellUntilTheWall) {
  EXPECT_EQ(Head(), (Cell{0, 0}));
  EXPECT_FALSE(snake->gameStarted);
  Arrow("ArrowRight");
  EXPECT_TRUE(snake->gameStarted);
  EXPECT_EQ(Count(*board, "SnakeFood"), 1) << "the first arrow places food";
  ClearRandomFood();
  for (int i = 1; i <= 5; ++i) {
    ASSERT_TRUE(NextMove());
    EXPECT_EQ(Head(), (Cell{i, 0}));
    EXPECT_NEAR(snake->transform().localPosition().x, CellPosition({i, 0}).x, 1e-4f);
  }
  // The sixth step would leave the grid: the game restarts, keeping its direction, and waits.
  ASSERT_TRUE(NextMove());
  EXPECT_FALSE(snake->gameStarted);
  EXPECT_EQ(Head(), (Cell{0, 0}));
  EXPECT_EQ(snake->directionOfSnake, "right");
  player->Advance(1);
  EXPECT_EQ(Head(), (Cell{0, 0}));

  // "up" goes to smaller y, which is up on the screen: the head rises in the world.
  const float worldY = snake->transform().position().y;
  Arrow("ArrowUp");
  ClearRandomFood();
  ASSERT_TRUE(NextMove());
  EXPECT_EQ(Head(), (Cell{0, -1}));
  EXPECT_GT(snake->transform().position().y, worldY);
}

TEST_F(PhoneSnake, FoodGrowsTheSnakeWhereTheHeadWasAndTheBodyKills) {
  Arrow("ArrowRight");
  ClearRandomFood();
  rw::SceneObject* first = PutPiece(scenes::kPhoneSnakeFoodPrefab, *board, {1, 0});
  rw::SceneObject* second = PutPiece(scenes::kPhoneSnakeFoodPrefab, *board, {2, 0});
  rw::Ref<rw::SceneObject> eaten = first;

  ASSERT_TRUE(NextMove());  // onto the first food
  EXPECT_TRUE(snake->snakeAte);
  EXPECT_EQ(Count(*board, "SnakeFood"), 2) << "eaten, and new food placed at once";
  ClearRandomFood({second});
  ASSERT_TRUE(NextMove());  // grows behind the head, onto the second food
  ASSERT_EQ(snake->tail.size(), 1u);
  EXPECT_EQ(CellOf(*snake->tail[0]), (Cell{1, 0}));
  EXPECT_FALSE(eaten) << "the eaten food is gone";
  ClearRandomFood();
  ASSERT_TRUE(NextMove());
  ASSERT_EQ(snake->tail.size(), 2u);
  EXPECT_EQ(CellOf(*snake->tail[0]), (Cell{2, 0}));
  EXPECT_EQ(CellOf(*snake->tail[1]), (Cell{1, 0}));
  ASSERT_TRUE(NextMove());  // no food: the last segment moves up behind the head
  EXPECT_EQ(Head(), (Cell{4, 0}));
  ASSERT_EQ(snake->tail.size(), 2u);
  EXPECT_EQ(CellOf(*snake->tail[0]), (Cell{3, 0}));
  EXPECT_EQ(CellOf(*snake->tail[1]), (Cell{2, 0}));
  EXPECT_EQ(Count(*board, "SnakeBody"), 2);

  // Reversing runs the head into its body: a restart that clears the direction.
  Arrow("ArrowLeft");
  ASSERT_TRUE(NextMove());
  player->Frames(1);
  EXPECT_FALSE(snake->gameStarted);
  EXPECT_TRUE(snake->directionOfSnake.empty());
  EXPECT_TRUE(snake->tail.empty());
  EXPECT_EQ(Head(), (Cell{0, 0}));
  EXPECT_EQ(Count(*board, "SnakeBody"), 0);
  EXPECT_EQ(Count(*board, "SnakeFood"), 0);
  player->Advance(1);
  EXPECT_EQ(Head(), (Cell{0, 0}));
  Arrow("ArrowDown");
  EXPECT_TRUE(snake->gameStarted) << "the next arrow starts a new game";
}

TEST_F(PhoneSnake, ReversingWithASingleSegmentRunsIntoIt) {
  Arrow("ArrowRight");
  ClearRandomFood();
  PutPiece(scenes::kPhoneSnakeFoodPrefab, *board, {1, 0});
  ASSERT_TRUE(NextMove());
  ClearRandomFood();
  ASSERT_TRUE(NextMove());
  ClearRandomFood();
  ASSERT_EQ(snake->tail.size(), 1u);
  Arrow("ArrowLeft");
  ASSERT_TRUE(NextMove());
  player->Frames(1);
  EXPECT_FALSE(snake->gameStarted);
  EXPECT_TRUE(snake->directionOfSnake.empty());
  EXPECT_EQ(Head(), (Cell{0, 0}));
  EXPECT_EQ(Count(*board, "SnakeBody"), 0);
}

TEST_F(PhoneSnake, TheHeadsVolumeMeetingTheBodyRestarts) {
  Arrow("ArrowRight");
  ClearRandomFood();
  PutPiece(scenes::kPhoneSnakeBodyPrefab, *board, {2, 0});  // a coil of the body in the way
  ASSERT_TRUE(NextMove());
  EXPECT_TRUE(snake->gameStarted);
  ASSERT_TRUE(NextMove());
  EXPECT_FALSE(snake->gameStarted);
  EXPECT_TRUE(snake->directionOfSnake.empty());
  EXPECT_EQ(Head(), (Cell{0, 0}));
}

TEST_F(PhoneSnake, ASecondArrowBeforeTheFingerLeavesIsIgnored) {
  player->FingertipInto(Hand::Right, Part("Screen/SnakeScreen/ArrowRight"));
  EXPECT_EQ(snake->directionOfSnake, "right");
  player->Poke(Hand::Left, Part("Screen/SnakeScreen/ArrowUp"));
  EXPECT_EQ(snake->directionOfSnake, "right");
  player->FingertipOut(Hand::Right);
}

TEST_F(PhoneSnake, PowerRestartsOnlyThePhonesOwnGame) {
  // A second game elsewhere in the scene, as the handheld console is: its own board, head and
  // pieces, with the same tags.
  rw::SceneObject* console = world().CreateObject("Console");
  console->transform().setPosition({1, 1, 1});
  rw::SceneObject* consoleBoard = world().CreateObject("Board", &console->transform());
  rw::SceneObject* consoleHead = world().CreateObject("Head", &consoleBoard->transform());
  consoleHead->AddComponent<rw::Rigidbody>()->setIsKinematic(true);
  Snake* other = consoleHead->AddComponent<Snake>();
  other->smartPhoneManager = phone;
  other->snakeFoodParent = &consoleBoard->transform();
  other->snakeFoodPrefab = scenes::kPhoneSnakeFoodPrefab;
  other->snakeBodyPrefab = scenes::kPhoneSnakeBodyPrefab;
  PutPiece(scenes::kPhoneSnakeFoodPrefab, consoleBoard->transform(), {3, 3});
  PutPiece(scenes::kPhoneSnakeBodyPrefab, consoleBoard->transform(), {-3, 2});
  PutPiece(scenes::kPhoneSnakeBodyPrefab, consoleBoard->transform(), {-3, 1});

  Arrow("ArrowRight");
  PutPiece(scenes::kPhoneSnakeFoodPrefab, *board, {1, 0});
  ASSERT_TRUE(NextMove());
  ASSERT_TRUE(NextMove());
  ASSERT_EQ(snake->tail.size(), 1u);

  Press("PowerButton");  // home: the snake screen hides and its game restarts
  player->Frames(1);
  EXPECT_EQ(ShownGroups(), "HomeScreen");
  EXPECT_FALSE(snake->gameStarted);
  EXPECT_EQ(Count(*board, "SnakeFood"), 0) << "the phone's own pieces go, hidden or not";
  EXPECT_EQ(Count(*board, "SnakeBody"), 0);
  EXPECT_EQ(Count(consoleBoard->transform(), "SnakeFood"), 1) << "the console's pieces stay";
  EXPECT_EQ(Count(consoleBoard->transform(), "SnakeBody"), 2);

  // And the other way round: the other game's restart leaves the phone's pieces alone.
  PressKey("HomeScreen", "SnakeIcon");
  Arrow("ArrowLeft");
  ASSERT_EQ(Count(*board, "SnakeFood"), 1);
  other->RestartTheGame();
  player->Frames(1);
  EXPECT_EQ(Count(*board, "SnakeFood"), 1);
  EXPECT_EQ(Count(consoleBoard->transform(), "SnakeFood"), 0);
  EXPECT_EQ(Count(consoleBoard->transform(), "SnakeBody"), 0);
}

}  // namespace
}  // namespace phone_testing
