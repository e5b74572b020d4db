/*
 * Runs a handheld snake game, from a title that slides into place, through a start screen and the
 * grid, to an end screen. Pushes set the direction, Move advances the snake on a repeating timer,
 * and trigger hits ask for growth and new food that the next Move delivers. availableTiles mirrors
 * which tiles the body leaves free, so each change to the tail must be matched there. The screens
 * are driven apart from this, by two timed routines and the title slide in OnUpdate.
 */
#include "phone/snake_game_dude.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/media/sound.h"
#include "platform/physics/collider.h"
#include "platform/vr/vr_input.h"

namespace {
const char* const kFoodTag = "SnakeFood";
const char* const kBodyTag = "SnakeBody";
const char* const kOrvexTag = "SnakeyThing";
// The walls, one step outside the grid.
constexpr float kWallRight = -0.017f;
constexpr float kWallLeft = 0.017f;
constexpr float kWallUp = 0.018f;
constexpr float kWallDown = 0.052f;
}  // namespace

void SnakeGameDude::Validate(rw::Validator& v) const {
  v.Required(snakeFoodParent, "snakeFoodParent");
  v.NotEmpty(snakeFoodPrefab, "snakeFoodPrefab");
  v.NotEmpty(snakeBodyPrefab, "snakeBodyPrefab");
  v.NotEmpty(orvexHeadPrefab, "orvexHeadPrefab");
  v.Required(headSound, "headSound");
  v.Required(blankScreen, "blankScreen");
  v.Required(startScreen, "startScreen");
  v.Required(gridScreen, "gridScreen");
  v.Required(endScreen, "endScreen");
  v.Required(gameDudeTitle, "gameDudeTitle");
  v.Required(titleEndSpot, "titleEndSpot");
  v.Required(gameStart, "gameStart");
  v.Required(redDot, "redDot");
  // TileAt, Move and SpawnSnakeFood use local positions of head and pieces side by side without
  // converting, which holds only under a shared parent. An unset parent passes here, as Required
  // has already reported it.
  v.Check(snakeFoodParent.get() == nullptr || transform().parent() == snakeFoodParent.get(),
          "snakeFoodParent", "is not the head's parent: the grid's positions are local to it");
  v.Check(!gameDudeTitle || !titleEndSpot ||
              gameDudeTitle->transform().parent() == titleEndSpot->parent(),
          "titleEndSpot", "is not a sibling of the title: the slide compares local heights");
}

void SnakeGameDude::OnStart() {
  food_ = world().FindPrefab(snakeFoodPrefab);
  segment_ = world().FindPrefab(snakeBodyPrefab);
  orvex_ = world().FindPrefab(orvexHeadPrefab);
  if (!food_ || !segment_ || !orvex_)
    rw::LogError(sceneObject().path(), ": no food, body or Orvex head template (\"",
                 snakeFoodPrefab, "\", \"", snakeBodyPrefab, "\", \"", orvexHeadPrefab, "\")");
  input_ = &world().system<rw::vr::VrInput>();
  tail.reserve(kTileCount);
  availableTiles.reserve(kTileCount);
  // The grid's pieces share one parent: what it holds now, a segment per tile at most, and two
  // foods in the tick one is eaten (the eaten one leaves at the end of the frame).
  if (snakeFoodParent) {
    const int pieces = snakeFoodParent->childCount() + kTileCount + 2;
    snakeFoodParent->ReserveChildren(static_cast<size_t>(pieces));
  }
  // The list must be filled before the first push, because SpawnSnakeFood draws from it.
  FillTiles();
  tempValue = 0;
  tempYValue = kCentreY;
  InvokeRepeating([this] { Move(); }, kTickSeconds, kTickSeconds);
}

// ---- tiles ------------------------------------------------------------------------------------

int SnakeGameDude::TileAt(rw::Vector3 local) {
  // Rounds to the nearest tile, so small float drift does not matter, and gives -1 off the grid.
  // The number counts column by column: were kGridHalf 2, tile (-2, -2) would be 0, (-2, -1) would
  // be 1 and (2, 2) would be 24.
  const int i = static_cast<int>(std::lround(local.x / kTileX));
  const int j = static_cast<int>(std::lround((local.y - kCentreY) / kTileY));
  if (i < -kGridHalf || i > kGridHalf || j < -kGridHalf || j > kGridHalf) return -1;
  return (i + kGridHalf) * (2 * kGridHalf + 1) + (j + kGridHalf);
}

void SnakeGameDude::FillTiles() {
  availableTiles.clear();
  // Each inserted at the front, as the list has always been filled.
  for (int i = -kGridHalf; i <= kGridHalf; ++i)
    for (int j = -kGridHalf; j <= kGridHalf; ++j)
      availableTiles.insert(availableTiles.begin(), TilePosition(i, j));
}

// Tiles are matched by number, not by exact position. A tile already taken, or a place off the
// grid, matches nothing and leaves the list as it is.
void SnakeGameDude::TakeTile(rw::Vector3 local) {
  const int tile = TileAt(local);
  auto it = std::find_if(availableTiles.begin(), availableTiles.end(),
                         [tile](rw::Vector3 t) { return TileAt(t) == tile; });
  if (it != availableTiles.end()) availableTiles.erase(it);
}

// Adds a tile at most once; a duplicate would make it likelier to be drawn for food.
void SnakeGameDude::FreeTile(rw::Vector3 local) {
  const int tile = TileAt(local);
  if (tile < 0) return;
  for (rw::Vector3 t : availableTiles)
    if (TileAt(t) == tile) return;
  // Undoes the numbering in TileAt. With a kGridHalf of 2, tile 7 gives column 7 / 5 - 2 = -1 and
  // row 7 % 5 - 2 = 0. The exact tile position is stored, not the one passed in.
  const int i = tile / (2 * kGridHalf + 1) - kGridHalf;
  const int j = tile % (2 * kGridHalf + 1) - kGridHalf;
  availableTiles.insert(availableTiles.begin(), TilePosition(i, j));
}

// ---- pushes -----------------------------------------------------------------------------------

void SnakeGameDude::Push(const char* direction) {
  // Food is placed only by the push that starts a game; later pushes just change the direction,
  // and the last one before a tick wins.
  if (!gameStarted) {
    gameStarted = true;
    SpawnSnakeFood();
  }
  directionOfSnake = direction;  // reversing into the body is allowed: it dies
}

void SnakeGameDude::LeftPushed() { Push("left"); }
void SnakeGameDude::RightPushed() { Push("right"); }
void SnakeGameDude::UpPushed() { Push("up"); }
void SnakeGameDude::DownPushed() { Push("down"); }

// ---- the tick ---------------------------------------------------------------------------------

void SnakeGameDude::Move() {
  if (!gameStarted) return;
  // picture_ goes up wherever the grid's look may change. One tick can raise it more than once, so
  // its value is no count of ticks.
  ++picture_;
  rw::Transform& head = transform();
  const rw::Vector3 p = head.localPosition();
  rw::Vector3 next = p;
  rw::Vector3 turn;
  bool wall = false;
  if (directionOfSnake == "right") {
    tempValue += xChange;
    // Right lies towards smaller x on this grid, so the wall is met from above and xChange has to
    // be negative for the step to lead there.
    wall = tempValue < kWallRight;
    next.x = tempValue;
    turn = {0, 180, 0};
  } else if (directionOfSnake == "left") {
    tempValue -= xChange;
    wall = tempValue > kWallLeft;
    next.x = tempValue;
    turn = {0, 180, 180};
  } else if (directionOfSnake == "up") {
    tempYValue -= yChange;
    wall = tempYValue < kWallUp;
    next.y = tempYValue;
    turn = {0, 180, 270};
  } else if (directionOfSnake == "down") {
    tempYValue += yChange;
    wall = tempYValue > kWallDown;
    next.y = tempYValue;
    turn = {0, 180, 90};
  }
  // Turning back onto the first segment is running into the body. With two or more segments the
  // head's volume finds it; with one, head and segment would trade places within this tick and
  // never overlap, so it is caught here.
  bool bitten = false;
  if (!wall && !tail.empty() && tail.front())
    bitten = TileAt(tail.front()->localPosition()) == TileAt(next);
  if (wall) {
    RestartTheGame();
  } else if (bitten) {
    directionOfSnake.clear();
    RestartTheGame();
  } else {
    head.setLocalPosition(next);
    head.setLocalEulerAngles(turn);
    if (snakeAte) {
      // Growth adds a segment where the head just was and leaves the others in place. The flag is
      // cleared below even if no segment could be made, so that growth is dropped, not retried.
      if (segment_ && snakeFoodParent) {
        if (rw::SceneObject* piece = world().Instantiate(segment_, snakeFoodParent.get())) {
          piece->transform().setLocalPosition(p);
          TakeTile(p);
          tail.insert(tail.begin(), &piece->transform());
        }
      }
      snakeAte = false;
    } else if (!tail.empty()) {
      // The end of the body moves up behind the head: the tile it left is free again.
      if (rw::Transform* last = tail.back().get()) {
        // The old tile must be freed before the segment moves, since its position is the only
        // record of which tile that was.
        FreeTile(last->localPosition());
        last->setLocalPosition(p);
        TakeTile(p);
      }
      // The moved segment becomes the first: A, B, C turns into C, A, B. With one segment this
      // changes nothing.
      std::rotate(tail.begin(), tail.end() - 1, tail.end());
    }
  }
  // Food asked for this tick comes now, even when the tick restarted the game.
  if (makeSnakeFood) SpawnSnakeFood();
}

void SnakeGameDude::SpawnSnakeFood() {
  // Cleared ahead of the early returns, so a spawn that cannot happen is not tried again each
  // tick. It also lets a push that starts a game use up a request still waiting.
  makeSnakeFood = false;
  // The level test matches a single count, whereas the total test holds for each spawn once the
  // limit is passed. RestartTheGame leaves both counts alone.
  const bool orvexDue = !arcadeOnlyMode && (levelCount == kOrvexAtLevel || totalCount > kOrvexAfterTotal);
  const rw::Prefab* item = orvexDue ? orvex_ : food_;
  if (!item || !snakeFoodParent) return;
  // A free tile that is not under the head, drawn uniformly.
  const int headTile = TileAt(transform().localPosition());
  // Only body tiles are taken off the list, so the head's own tile may still be on it and has to
  // be left out in both passes.
  int choices = 0;
  for (rw::Vector3 t : availableTiles)
    if (TileAt(t) != headTile) ++choices;
  if (choices == 0) return;  // the body fills the grid
  // pick counts down over the allowed tiles only. With three choices and a draw of 2, the first
  // two tiles lower it to 0 and the third is taken.
  int pick = world().random().Range(0, choices);
  rw::Vector3 at;
  for (rw::Vector3 t : availableTiles) {
    if (TileAt(t) == headTile) continue;
    if (pick-- == 0) {
      at = t;
      break;
    }
  }
  if (rw::SceneObject* piece = world().Instantiate(item, snakeFoodParent.get()))
    piece->transform().setLocalPosition(at);
  ++picture_;
}

// ---- the head's volume ------------------------------------------------------------------------

bool SnakeGameDude::Mine(const rw::SceneObject& piece) const {
  // Keeps out pieces of another snake game that carry the same tags. Food already eaten but not
  // yet gone is refused too, so it counts once.
  return snakeFoodParent && piece.transform().parent() == snakeFoodParent.get() &&
         !piece.destroyRequested();
}

void SnakeGameDude::OnTriggerEnter(rw::Collider& other) {
  rw::SceneObject& o = other.sceneObject();
  if (!Mine(o)) return;
  ++picture_;
  if (o.CompareTag(kBodyTag)) {
    directionOfSnake.clear();
    RestartTheGame();
  } else if (o.CompareTag(kOrvexTag)) {
    if (headSound) headSound->Play();
    directionOfSnake.clear();
    gridScreenOn = false;
    gameStarted = false;
    ClearPieces(kFoodTag);
    ClearPieces(kBodyTag);
    ClearPieces(kOrvexTag);
    tail.clear();
    FillTiles();
    snakeAte = false;
    makeSnakeFood = false;
    Show(gridScreen.get(), false, true);
    headShown_ = false;
    Show(endScreen.get(), true, true);
    rw::Log(sceneObject().path(), ": the Orvex head is eaten after ", totalCount, " foods");
  } else if (o.CompareTag(kFoodTag)) {
    // Growth and new food wait for the next Move, which updates the body's tiles first, so the
    // food is drawn from an up-to-date list.
    ++levelCount;
    ++totalCount;
    if (headSound) headSound->Play();
    snakeAte = true;
    makeSnakeFood = true;
    world().Destroy(&o);
  }
}

void SnakeGameDude::ClearPieces(const char* tag) {
  if (!snakeFoodParent) return;
  for (rw::Transform* child : snakeFoodParent->children()) {
    rw::SceneObject& piece = child->sceneObject();
    if (!piece.destroyRequested() && piece.CompareTag(tag)) world().Destroy(&piece);
  }
}

void SnakeGameDude::RestartTheGame() {
  gameStarted = false;
  ClearPieces(kFoodTag);
  tail.clear();
  // Goes together with clearing the tail: the tiles its segments held would otherwise stay taken
  // in the next game.
  FillTiles();
  ClearPieces(kBodyTag);
  ClearPieces(kOrvexTag);
  snakeAte = false;
  // Move steps from these two values, not from the head's position, so they must be reset along
  // with it or the head would jump on the first tick.
  tempValue = 0;
  tempYValue = kCentreY;
  transform().setLocalPosition({0, kCentreY, kTileZ});
  ++picture_;
}

// ---- screens ----------------------------------------------------------------------------------

void SnakeGameDude::Show(rw::SceneObject* screen, bool on, bool music) {
  if (!screen) return;
  screen->SetActive(on);
  if (!music) return;
  // A screen without a sound source simply changes in silence.
  if (rw::SoundSource* tune = screen->GetComponent<rw::SoundSource>()) {
    if (on)
      tune->Play();
    else
      tune->Stop();
  }
}

void SnakeGameDude::StartTheGameDude() {
  Show(blankScreen.get(), true, false);
  if (redDot) redDot->SetActive(true);
  // powerOn_ holds whichever timed step is pending, first the wait before the title and later the
  // start screen, so a new power-on replaces the old wait.
  StopRoutine(powerOn_);
  powerOn_ = StartRoutine(WaitToSlideTitle());
}

rw::Routine SnakeGameDude::WaitToSlideTitle() {
  co_await rw::Wait(kTitleWaitSeconds);
  if (!gameDudeTitle) co_return;
  // The start height is read after the wait, just before the slide. timeToMoveTitle is set last
  // and hands the work over to OnUpdate.
  titleStartTransform = &gameDudeTitle->transform();
  titleStartSpot = titleStartTransform->localPosition();
  startY = titleStartSpot.y;
  timeElapsed = 0;
  timeToMoveTitle = true;
}

rw::Routine SnakeGameDude::ShowStartScreen() {
  co_await rw::Wait(kStartScreenDelaySeconds);
  Show(startScreen.get(), true, true);
  if (gameDudeTitle) gameDudeTitle->SetActive(false);
  startScreenOn = true;
}

void SnakeGameDude::StartTheGridScreen() {
  Show(startScreen.get(), false, true);
  Show(gridScreen.get(), true, true);
  headShown_ = true;
  ++picture_;
}

void SnakeGameDude::OnUpdate() {
  if (timeToMoveTitle && titleStartTransform && titleEndSpot) {
    rw::Transform& title = *titleStartTransform;
    const float endY = titleEndSpot->localPosition().y;
    // Moves evenly with time, capped at the end height: halfway through, a title going from 0.2 to
    // 0.6 stands at 0.4.
    titleY = startY + (endY - startY) * std::min(timeElapsed / kTitleSlideSeconds, 1.0f);
    rw::Vector3 at = title.localPosition();
    at.y = titleY;
    title.setLocalPosition(at);
    timeElapsed += time().deltaTime;
    if (timeElapsed >= kTitleSlideSeconds) {
      timeToMoveTitle = false;
      // The slide changes height alone; this last step puts the title exactly on the spot in all
      // three axes. With timeToMoveTitle already off, the sound and the start screen follow once.
      title.setPosition(titleEndSpot->position());
      if (gameStart) gameStart->Play();
      StopRoutine(powerOn_);
      powerOn_ = StartRoutine(ShowStartScreen());
    }
  }
  // The development keys steer only the game on the screen, and only while it shows.
  if (gridScreenOn && input_) {
    using rw::vr::Key;
    if (input_->GetKeyDown(Key::A)) LeftPushed();
    if (input_->GetKeyDown(Key::D)) RightPushed();
    if (input_->GetKeyDown(Key::W)) DownPushed();
    if (input_->GetKeyDown(Key::S)) UpPushed();
  }
}
