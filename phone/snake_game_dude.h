#pragma once
// The handheld console's snake, on the snake's head inside the console's screen. Positions are
// local to the screen object (`snakeFoodParent`, the head's parent): an 11 x 11 grid of tiles at
// (i * 0.003, j * 0.0031 + 0.0356, 0.0101) for i, j in -5..5, the head starting at the centre.
// "right" makes x smaller (the scene's `xChange` is negative) and "down" makes y larger: the
// screen faces its own +z, so both read the way the player sees them. The walls lie one step
// outside the grid: x below -0.017 or above 0.017, y below 0.018 or above 0.052.
//
// Screens: off until the console is first held; then the blank screen and the power light, the
// title sliding down for 5 s after 2 s, the jingle, and 5 s later the start screen with its music;
// a face button (GameDudeController) brings the grid with its music. Eating the Orvex head ends it
// all on the end screen, for as long as the console exists.
//
// Every 0.3 s (from 0.3 s after the head starts), while a game runs: the head steps by its
// direction (or the game restarts at a wall); a snake that ate grows a segment where the head
// was, otherwise its last segment moves there and becomes the first; food asked for is placed at
// the end of the tick, even one that restarted the game. The 21st item and every one after the
// 40th is the Orvex head, except in the arcade-only mode. The head's trigger volume: a body
// segment restarts (direction cleared), the Orvex head ends the game, food is eaten.
//
// The free-tile list follows the body exactly: a tile is free while no segment covers it, and
// food is placed on a free tile that is not under the head. Food, segments and the Orvex head are
// made under `snakeFoodParent`, and only what lies there is the game's: the phone's snake, with
// the same tags, keeps its pieces, and its pieces never feed this head.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/world.h"

namespace rw {
class SoundSource;
namespace vr {
class VrInput;
}
}  // namespace rw

class SnakeGameDude : public rw::Behaviour {
 public:
  // The tile grid, local to the screen.
  static constexpr float kTileX = 0.003f;
  static constexpr float kTileY = 0.0031f;
  static constexpr float kCentreY = 0.0356f;
  static constexpr float kTileZ = 0.0101f;
  static constexpr int kGridHalf = 5;  // tiles from the centre to an edge
  static constexpr int kTileCount = 121;
  static constexpr float kTickSeconds = 0.3f;
  // The item after this many foods (or any after kOrvexAfterTotal) is the Orvex head.
  static constexpr int kOrvexAtLevel = 20;
  static constexpr int kOrvexAfterTotal = 40;
  static constexpr float kTitleWaitSeconds = 2;
  static constexpr float kTitleSlideSeconds = 5;
  static constexpr float kStartScreenDelaySeconds = 5;

  float xChange = 0.178f;  // the head's step per tick (scene data; negative: "right" is -x)
  float yChange = 0.186f;
  float tempValue = 0;     // the head's next x
  float tempYValue = 0;    // the head's next y
  std::string directionOfSnake;  // "right", "left", "up", "down" or empty
  bool gameStarted = false;
  std::vector<rw::Ref<rw::Transform>> tail;  // body segments, front first
  std::vector<rw::Vector3> availableTiles;   // the free tiles food is placed on
  bool snakeAte = false;       // grow on the next move
  bool makeSnakeFood = false;  // place food after the next move
  rw::Ref<rw::Transform> snakeFoodParent;  // the screen: food, segments and the Orvex head
  std::string snakeFoodPrefab;             // the food template
  std::string snakeBodyPrefab;             // the body segment template
  std::string orvexHeadPrefab;             // the Orvex head template (tag "SnakeyThing")
  int levelCount = 0;  // food eaten, never reset while the console exists
  int totalCount = 0;
  bool arcadeOnlyMode = false;  // the console in the arcade-only scene: no Orvex head
  rw::Ref<rw::SoundSource> headSound;  // played when the head eats

  // Screen parts; the start, grid and end screens carry their music (a sound source on each).
  rw::Ref<rw::SceneObject> blankScreen;
  rw::Ref<rw::SceneObject> startScreen;
  rw::Ref<rw::SceneObject> gridScreen;
  rw::Ref<rw::SceneObject> endScreen;
  rw::Ref<rw::SceneObject> gameDudeTitle;  // slides down from where the scene put it...
  rw::Ref<rw::Transform> titleEndSpot;     // ...to here (a sibling of the title)
  rw::Ref<rw::SoundSource> gameStart;      // the jingle
  rw::Ref<rw::SceneObject> redDot;         // the power light

  // The title's slide.
  bool timeToMoveTitle = false;
  float timeElapsed = 0;
  float startY = 0;  // the title's local y when the slide began
  float titleY = 0;  // this frame's
  rw::Vector3 titleStartSpot;                 // the title's local position when the slide began
  rw::Ref<rw::Transform> titleStartTransform;  // the title's transform

  // Screen state.
  bool gameDudeOff = false;  // false until the console is first held: it has been switched on
  bool startScreenOn = false;
  bool gridScreenOn = false;

  // Power on: the blank screen, the light, and the title sequence to the start screen.
  void StartTheGameDude();
  // From the start screen to the grid.
  void StartTheGridScreen();
  // Set the direction; the first push of a game starts it and places food.
  void LeftPushed();
  void RightPushed();
  void UpPushed();
  void DownPushed();
  // The game tick.
  void Move();
  // Back to idle at the centre: the game's pieces go, the free-tile list is whole again.
  void RestartTheGame();
  // Places the next item (food, or the Orvex head when it is due) on a free tile.
  void SpawnSnakeFood();

  // Whether the head is drawn (from the grid screen on, until the Orvex head is eaten).
  bool headShown() const { return headShown_; }
  // Moves on whenever what the grid shows may have changed (a step, an item, a restart).
  uint32_t picture() const { return picture_; }
  // The tile index (0..120, column-major from (-5, -5)) of a point local to the screen, or -1
  // off the grid.
  static int TileAt(rw::Vector3 local);
  static rw::Vector3 TilePosition(int i, int j) {
    return {static_cast<float>(i) * kTileX, static_cast<float>(j) * kTileY + kCentreY, kTileZ};
  }

  void OnTriggerEnter(rw::Collider& other) override;
  void Validate(rw::Validator& v) const override;

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  void Push(const char* direction);
  void FillTiles();
  void TakeTile(rw::Vector3 local);
  void FreeTile(rw::Vector3 local);
  // Destroys the pieces with the tag under snakeFoodParent.
  void ClearPieces(const char* tag);
  // A piece of this game: it lies under snakeFoodParent.
  bool Mine(const rw::SceneObject& piece) const;
  void Show(rw::SceneObject* screen, bool on, bool music);
  rw::Routine WaitToSlideTitle();
  rw::Routine ShowStartScreen();

  const rw::Prefab* food_ = nullptr;
  const rw::Prefab* segment_ = nullptr;
  const rw::Prefab* orvex_ = nullptr;
  const rw::vr::VrInput* input_ = nullptr;
  bool headShown_ = false;
  uint32_t picture_ = 0;
  rw::RoutineHandle powerOn_;
};
