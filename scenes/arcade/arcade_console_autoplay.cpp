/*
 * Plays the handheld's snake game with a scripted VR player that reads the grid cell by cell and
 * steers by path search. PlayConsoleSnake gathers the console, its game and its screen, then
 * ConsoleScript::Play picks the console up and gets past the start screen before Snake takes over.
 * There, Look copies the screen into cells_, head_ and item_, and Choose works only from that
 * copy, so Look has to run first in each pass. The loop ends when the end screen is active or the
 * time limit has passed.
 */
#include "scenes/arcade/arcade_console_autoplay.h"

#include <array>
#include <cstdlib>

#include "locomotion/move_player_oculus.h"
#include "phone/game_dude_controller.h"
#include "phone/game_dude_screen.h"
#include "phone/snake_game_dude.h"
#include "platform/core/log.h"
#include "platform/vr/scripted_player.h"

using rw::Quaternion;
using rw::Vector2;
using rw::Vector3;
using rw::vr::Hand;
using Cell = GameDudeScreen::Cell;

namespace scenes {

namespace {

constexpr int kHalf = SnakeGameDude::kGridHalf;
constexpr int kSide = 2 * kHalf + 1;
constexpr double kGiveUpSeconds = 600;

struct Step {
  int di, dj;
  Vector2 stick;
  const char* name;
};
// The game's "right" runs to smaller i (the player's right), stick up is the game's "down"
// (larger j, up the screen).
constexpr std::array<Step, 4> kSteps{{
    {-1, 0, {1, 0}, "right"},
    {1, 0, {-1, 0}, "left"},
    {0, 1, {0, 1}, "down"},
    {0, -1, {0, -1}, "up"},
}};

// Flattens a cell to 0 .. kSide * kSide - 1, for cells on the grid only. With a kHalf of 5, kSide
// is 11 and (0, 0) becomes 5 * 11 + 5 = 60; Choose reverses it with 60 / 11 - 5 = 0 and 60 % 11 -
// 5 = 0.
int Index(int i, int j) { return (i + kHalf) * kSide + (j + kHalf); }
bool OnGrid(int i, int j) { return std::abs(i) <= kHalf && std::abs(j) <= kHalf; }

class ConsoleScript {
 public:
  ConsoleScript(autoplay::Run& run, rw::SceneObject& console, SnakeGameDude& game,
                const GameDudeScreen& screen)
      : run_(run), console_(console), game_(game), screen_(screen) {}

  bool Play() {
    rw::vr::ScriptedPlayer& p = *run_.player();
    // Up to the table's front, looking down at the console.
    const Vector3 at = console_.transform().position();
    const Vector3 up = console_.transform().up();  // towards the table's back edge
    // Dropping y before normalizing keeps the distance at 0.45 along the floor even if the console
    // is tilted.
    Vector3 stand = at - Vector3(up.x, 0, up.z).normalized() * 0.45f;
    stand.y = 1.5f;
    p.SetHeadPose(stand, Quaternion::LookRotation(at - stand));
    run_.Frames(2);
    run_.Step("at the game console's table");
    if (!p.GrabWithRight(console_)) return run_.Fail("could not pick up the game console");
    // Before the eyes, the screen towards them.
    const Vector3 hold = stand + Quaternion::LookRotation(at - stand) * Vector3(0.05f, -0.25f, 0.3f);
    // The point was worked out from the console's position before the grab, so it stays on the
    // line of sight set above.
    p.MoveHand(Hand::Right, hold);
    run_.Frames(2);
    run_.Step("holding the game console: it switches on");
    if (!run_.WaitFor([&] { return game_.startScreenOn; }, 20, "the console's start screen"))
      return false;
    run_.Step("the start screen is up: pressing A");
    p.TapButton(rw::vr::Button::One, rw::vr::Controller::RTouch);
    if (!run_.WaitFor([&] { return game_.gridScreenOn; }, 2, "the snake grid")) return false;
    run_.Step("playing snake with the right stick");
    return Snake();
  }

 private:
  // What the screen shows now.
  void Look() {
    // Cleared first, so -1 afterwards means that the screen shows no head, or neither food nor
    // Orvex.
    head_ = -1;
    item_ = -1;
    for (int i = -kHalf; i <= kHalf; ++i)
      for (int j = -kHalf; j <= kHalf; ++j) {
        const Cell c = screen_.CellAt(i, j);
        cells_[static_cast<size_t>(Index(i, j))] = c;
        if (c == Cell::Head) head_ = Index(i, j);
        if (c == Cell::Food || c == Cell::Orvex) item_ = Index(i, j);
      }
  }
  // The grid test comes first because an off-grid cell has no valid index into cells_.
  bool Free(int i, int j) const {
    return OnGrid(i, j) && cells_[static_cast<size_t>(Index(i, j))] != Cell::Body;
  }
  // The first step of a shortest way from the head to the item around the body; else any step
  // that does not hit the body or a wall at once; -1 when there is none.
  int Choose() const {
    if (head_ < 0) return -1;
    const int hi = head_ / kSide - kHalf, hj = head_ % kSide - kHalf;
    if (item_ >= 0) {
      // Breadth-first search: first holds, for each reached cell, the kSteps index of the move
      // that left the head towards it, -2 for a cell not reached yet and -1 for the head itself. A
      // cell is queued at most once, so the queue cannot outgrow the grid.
      std::array<int, kSide * kSide> first;
      first.fill(-2);
      std::array<int, kSide * kSide> queue;
      int read = 0, write = 0;
      first[static_cast<size_t>(head_)] = -1;
      queue[static_cast<size_t>(write++)] = head_;
      while (read < write) {
        const int at = queue[static_cast<size_t>(read++)];
        if (at == item_) return first[static_cast<size_t>(at)];
        const int i = at / kSide - kHalf, j = at % kSide - kHalf;
        for (int s = 0; s < static_cast<int>(kSteps.size()); ++s) {
          const int ni = i + kSteps[static_cast<size_t>(s)].di, nj = j + kSteps[static_cast<size_t>(s)].dj;
          if (!Free(ni, nj) || first[static_cast<size_t>(Index(ni, nj))] != -2) continue;
          // Neighbours of the head record their own step and cells further on inherit it: a way
          // that goes right and then down twice carries 0, the index of "right", to its end.
          first[static_cast<size_t>(Index(ni, nj))] = at == head_ ? s : first[static_cast<size_t>(at)];
          queue[static_cast<size_t>(write++)] = Index(ni, nj);
        }
      }
    }
    // Reached when no item is shown or the body closes off the way to it; this looks just one cell
    // ahead, in kSteps order.
    for (int s = 0; s < static_cast<int>(kSteps.size()); ++s)
      if (Free(hi + kSteps[static_cast<size_t>(s)].di, hj + kSteps[static_cast<size_t>(s)].dj)) return s;
    return -1;
  }

  bool Snake() {
    rw::vr::ScriptedPlayer& p = *run_.player();
    const rw::Time& clock = run_.world().time();
    const double giveUpAt = clock.unscaledTime + kGiveUpSeconds;
    // head_ is -1 or a cell index, so a lastHead of -2 makes the first pass steer.
    int shownFoods = 0, lastHead = -2, deaths = 0;
    bool orvexSeen = false, wasRunning = false;
    while (!game_.endScreen->activeSelf()) {
      if (clock.unscaledTime > giveUpAt) return run_.Fail("the Orvex head was not eaten in 10 minutes of snake");
      Look();
      // A game that was running in the last pass and is not now counts as a death.
      if (wasRunning && !game_.gameStarted) ++deaths;
      wasRunning = game_.gameStarted;
      if (!orvexSeen && item_ >= 0 && cells_[static_cast<size_t>(item_)] == Cell::Orvex) {
        orvexSeen = true;
        run_.Step(rw::log::Format("the Orvex head appears on the screen after ", game_.levelCount, " foods"));
      }
      if (game_.levelCount >= shownFoods + 5) {
        // Rounds down to a multiple of five: at 7 foods it reports 5, and the next report comes at
        // 10.
        shownFoods = game_.levelCount - game_.levelCount % 5;
        run_.Step(rw::log::Format("snake: ", shownFoods, " foods eaten"));
      }
      // A new picture (the head stepped) or a game to start: steer.
      if (head_ != lastHead || !game_.gameStarted) {
        lastHead = head_;
        const int s = Choose();
        if (s >= 0) p.PushStick(Hand::Right, kSteps[static_cast<size_t>(s)].stick);
      }
      // A push lasts one frame and the stick is then centred; when Choose finds no step, the frame
      // passes without a push.
      run_.Frames(1);
      p.CentreStick(Hand::Right);
    }
    run_.Step(rw::log::Format("the Orvex head is eaten: the console's end screen (", game_.levelCount,
                              " foods, ", deaths, " restarts)"));
    p.Release(Hand::Right);
    p.RestHand(Hand::Right);
    run_.Frames(2);
    return true;
  }

  autoplay::Run& run_;
  rw::SceneObject& console_;
  SnakeGameDude& game_;
  const GameDudeScreen& screen_;
  std::array<Cell, kSide * kSide> cells_{};
  int head_ = -1, item_ = -1;
};

}  // namespace

bool PlayConsoleSnake(autoplay::Run& run) {
  rw::SceneObject* console = run.Need(kGameDudeName);
  GameDudeController* controller = console ? console->GetComponent<GameDudeController>() : nullptr;
  SnakeGameDude* game = controller ? controller->snakeGameDude.get() : nullptr;
  const GameDudeScreen* screen =
      game && game->gridScreen ? game->gridScreen->GetComponent<GameDudeScreen>() : nullptr;
  // Each lookup above yields null if the one before it did, so this one test covers the whole
  // chain before anything is dereferenced.
  if (!console || !game || !screen || !game->endScreen || !run.player())
    return run.Fail("the arcade's game console is missing its game or its screen");
  if (game->arcadeOnlyMode) return run.Fail("the story's console is in the arcade-only mode");
  ConsoleScript script(run, *console, *game, *screen);
  return script.Play();
}

}  // namespace scenes
