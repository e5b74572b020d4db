#pragma once
// Snake on the phone, on the snake's head inside the phone's snake screen: an 11 x 11 grid
// steered by four arrow buttons. No score, no levels, no end: a wall or the body restarts it and
// the next arrow starts a new game.
//
// Positions are local to the screen's board (`snakeFoodParent`'s parent space, the head's own):
// cell centres at x = i * 0.178 + 0.007, y = j * 0.186 - 0.762 for i, j in -5..5, the head
// starting at the centre (0.007, -0.762, 0). "up" moves towards smaller y. The walls lie one step
// outside the grid: x above 1.014 or below -1.014, y below -1.811 or above 0.24.
//
// Every 0.3 s (from 0.3 s after the head starts), while a game runs: the head steps by its
// direction (or the game restarts at a wall); a snake that ate grows a segment where the head
// was, otherwise its last segment moves there and becomes the first.
// The head's trigger volume: food ("SnakeFood") grows the snake on the next step and places new
// food at once (anywhere on the grid, under the body or the head too); the body ("SnakeBody") or
// a deadly object ("SnakeyThing") restarts the game and clears the direction. A step back onto the
// first segment counts as hitting the body too (with a single segment the two would otherwise
// trade places within one tick).
// Food and segments are created under `snakeFoodParent` and a restart clears only what lies
// there, so another snake game in the scene (the handheld console, with the same tags) keeps its
// pieces.

#include <string>
#include <vector>

#include "platform/core/world.h"

class SmartPhoneManager;

class Snake : public rw::Behaviour {
 public:
  static constexpr float kStartX = 0.007f;
  static constexpr float kStartY = -0.762f;
  static constexpr float kTickSeconds = 0.3f;

  float xChange = 0.178f;  // the head's step per tick: the grid spacing
  float yChange = 0.186f;
  float tempValue = 0;     // the head's next x
  float tempYValue = 0;    // the head's next y
  std::string directionOfSnake;  // "right", "left", "up", "down" or empty
  bool gameStarted = false;
  rw::Ref<SmartPhoneManager> smartPhoneManager;  // its canPressButton debounces the arrows
  rw::Ref<rw::Transform> snakeFoodParent;        // food and segments are made under it
  std::string snakeFoodPrefab;                   // the food template
  std::string snakeBodyPrefab;                   // the body segment template
  float xFoodSpawn = 0;  // the last food position
  float yFoodSpawn = 0;
  std::vector<rw::Ref<rw::Transform>> tail;  // body segments, front first
  bool snakeAte = false;                     // grow on the next move

  // The phone's four arrows: the first press of a game starts it and places food.
  void LeftPushed();
  void RightPushed();
  void UpPushed();
  void DownPushed();
  // Back to idle at the centre; the food and body under snakeFoodParent go.
  void RestartTheGame();
  // The game tick.
  void Move();

  void OnTriggerEnter(rw::Collider& other) override;
  void Validate(rw::Validator& v) const override;

 protected:
  void OnStart() override;

 private:
  void Push(const char* direction);
  void PlaceFood();
  void ClearPieces(const char* tag);

  const rw::Prefab* food_ = nullptr;
  const rw::Prefab* segment_ = nullptr;
};
