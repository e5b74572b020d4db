/*
 * Moves a snake over a grid on a repeating timer. Push records the direction and starts an idle
 * game, Move carries the head and body one cell on, and OnTriggerEnter sets snakeAte, which the
 * next Move turns into a segment. Walls and bites end in RestartTheGame, which the phone also
 * calls when it clears its screens. OnStart has to come first, as it finds the templates and
 * starts the timer.
 */
#include "phone/snake.h"

#include <algorithm>
#include <cmath>

#include "phone/smart_phone_manager.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"

namespace {
// The 11 x 11 cells of the grid; reserving this many keeps the tail from reallocating as it grows.
constexpr int kMaxCells = 121;
}

void Snake::Validate(rw::Validator& v) const {
  v.Required(smartPhoneManager, "smartPhoneManager");
  v.Required(snakeFoodParent, "snakeFoodParent");
  v.NotEmpty(snakeFoodPrefab, "snakeFoodPrefab");
  v.NotEmpty(snakeBodyPrefab, "snakeBodyPrefab");
}

void Snake::OnStart() {
  food_ = world().FindPrefab(snakeFoodPrefab);
  segment_ = world().FindPrefab(snakeBodyPrefab);
  if (!food_ || !segment_)
    rw::LogError(sceneObject().path(), ": no food or body template (\"", snakeFoodPrefab, "\", \"",
                 snakeBodyPrefab, "\")");
  tail.reserve(kMaxCells);
  tempValue = kStartX;
  tempYValue = kStartY;
  InvokeRepeating([this] { Move(); }, kTickSeconds, kTickSeconds);
}

// ---- arrows -----------------------------------------------------------------------------------

void Snake::Push(const char* direction) {
  SmartPhoneManager* phone = smartPhoneManager.get();
  // Without a phone there is nothing to debounce with, so the arrow is ignored.
  if (!phone || !phone->canPressButton) return;
  phone->canPressButton = false;
  if (!gameStarted) {
    gameStarted = true;
    PlaceFood();
  }
  directionOfSnake = direction;  // reversing into the body is allowed
}

void Snake::LeftPushed() { Push("left"); }
void Snake::RightPushed() { Push("right"); }
void Snake::UpPushed() { Push("up"); }
void Snake::DownPushed() { Push("down"); }

// ---- the tick ---------------------------------------------------------------------------------

void Snake::Move() {
  if (!gameStarted) return;
  rw::Transform& head = transform();
  const rw::Vector3 p = head.localPosition();
  rw::Vector3 next = p;
  bool wall = false;
  if (directionOfSnake == "right") {
    tempValue += xChange;
    // The limit lies between the fifth and sixth step: five steps from 0.007 give 0.897, still on
    // the grid, and the sixth gives 1.075, a wall.
    wall = tempValue > 1.014f;
    next.x = tempValue;
  } else if (directionOfSnake == "left") {
    tempValue -= xChange;
    wall = tempValue < -1.014f;
    next.x = tempValue;
  } else if (directionOfSnake == "up") {
    tempYValue -= yChange;
    wall = tempYValue < -1.811f;
    next.y = tempYValue;
  } else if (directionOfSnake == "down") {
    tempYValue += yChange;
    wall = tempYValue > 0.24f;
    next.y = tempYValue;
  }
  if (wall) {
    RestartTheGame();
    return;
  }
  // Turning back onto the first segment is running into the body. With two or more segments the
  // head's volume finds it; with one, head and segment would trade places within this tick and
  // never overlap, so it is caught here.
  if (!tail.empty() && tail.front()) {
    const rw::Transform* board = head.parent();
    const rw::Vector3 neck = board ? board->InverseTransformPoint(tail.front()->position())
                                   : tail.front()->position();
    // Half a step of tolerance absorbs rounding. With the head at x 0.007 turning right and the
    // first segment at 0.185, next.x is 0.185 too, so the game restarts.
    if (std::abs(neck.x - next.x) < xChange * 0.5f && std::abs(neck.y - next.y) < yChange * 0.5f) {
      directionOfSnake.clear();
      RestartTheGame();
      return;
    }
  }
  head.setLocalPosition(next);

  if (snakeAte) {
    // snakeAte stays set on these returns, so growth is tried again on the next tick.
    if (!segment_ || !snakeFoodParent) return;
    rw::SceneObject* piece = world().Instantiate(segment_, snakeFoodParent.get());
    if (!piece) return;
    // p is in the head's parent space while segments live under snakeFoodParent, so the point goes
    // through world space.
    piece->transform().setLocalPosition(snakeFoodParent->InverseTransformPoint(
        head.parent() ? head.parent()->TransformPoint(p) : p));
    tail.insert(tail.begin(), &piece->transform());
    snakeAte = false;
    return;
  }
  if (!tail.empty()) {
    rw::Transform* last = tail.back().get();
    if (last)
      last->setLocalPosition(snakeFoodParent->InverseTransformPoint(
          head.parent() ? head.parent()->TransformPoint(p) : p));
    // Only the last segment moves, and the list turns to match: A, B, C becomes C, A, B, with C
    // now behind the head.
    std::rotate(tail.begin(), tail.end() - 1, tail.end());
  }
}

// ---- food and the head's volume ---------------------------------------------------------------

void Snake::PlaceFood() {
  if (!food_ || !snakeFoodParent) return;
  rw::Random& random = world().random();
  // The draw gives a cell from -5 to 5. A draw of 5 lands at x 0.897, the last column before the
  // wall.
  xFoodSpawn = static_cast<float>(random.Range(-5, 6)) * xChange + kStartX;
  yFoodSpawn = static_cast<float>(random.Range(-5, 6)) * yChange + kStartY;
  rw::SceneObject* food = world().Instantiate(food_, snakeFoodParent.get());
  if (!food) return;
  const rw::Vector3 local{xFoodSpawn, yFoodSpawn, 0};
  rw::Transform* board = transform().parent();
  food->transform().setLocalPosition(
      snakeFoodParent->InverseTransformPoint(board ? board->TransformPoint(local) : local));
}

void Snake::OnTriggerEnter(rw::Collider& other) {
  rw::SceneObject& o = other.sceneObject();
  if (o.CompareTag("SnakeyThing") || o.CompareTag("SnakeBody")) {
    directionOfSnake.clear();
    RestartTheGame();
  } else if (o.CompareTag("SnakeFood")) {
    snakeAte = true;
    PlaceFood();
    world().Destroy(&o);
  }
}

void Snake::ClearPieces(const char* tag) {
  if (!snakeFoodParent) return;
  for (rw::Transform* child : snakeFoodParent->children()) {
    rw::SceneObject& piece = child->sceneObject();
    // A piece stays listed until its destruction takes effect, so one already on its way out is
    // passed over.
    if (!piece.destroyRequested() && piece.CompareTag(tag)) world().Destroy(&piece);
  }
}

void Snake::RestartTheGame() {
  // The direction is left to the callers; it has no effect while idle, and the next Push
  // overwrites it.
  gameStarted = false;
  ClearPieces("SnakeFood");
  tail.clear();
  ClearPieces("SnakeBody");
  snakeAte = false;
  tempValue = kStartX;
  tempYValue = kStartY;
  transform().setLocalPosition({kStartX, kStartY, 0});
}
