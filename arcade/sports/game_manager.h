#pragma once
// The falling-items cabinet's game: the girl runs along the bottom of the cabinet's screen while
// disks and bombs fall from random places at the top.
//
//  - Scene start: the best score from the progress store (`littleBHighScore`), the girl hidden,
//    "Highscore : N" and "Score : N" on the screen, the title and the press-start text showing.
//  - GameReset (the cabinet's start button; ignored while a game runs): the music and the start
//    jingle, fall speed 0.05 and an item every 3.5 s, the girl at her starting point and shown,
//    the texts hidden, score 0, and the drop routine (DropItems) started.
//  - DropItems, while `gameStart` holds: one item at once, a disk for draws 6 to 9 of 1 to 9, a
//    bomb otherwise, at a random x on the spawn marker's line; every fifth item the fall speed
//    rises by 0.01 and the interval shrinks by 1 s down to 1 s (3.5, 2.5, 1.5, then 1 s).
//  - The game ends when `gameStart` is cleared (a disk reaching the bottom, a touched bomb's
//    explosion ending): the items remove themselves at once, and the drop routine finishes the
//    game at its next wake-up: the girl hidden, the texts back, the music stopped, and either a
//    new best score shown, played and saved, or the death sound.
//  - A start pressed before that wake-up first finishes the old game (so its best score is
//    checked and saved) and stops its drop routine: only one drop routine ever runs.
//
// The screen's play area (`bombSpotParent`) holds the items, the spawn marker and the girl; all
// their places are local positions in it.

#include <array>
#include <cstdint>

#include "platform/core/world.h"

namespace rw {
class Animator;
struct Prefab;
class SpriteRenderer;
class TextLabel;
}  // namespace rw
class ArcadeSoundSystem;

class GameManager : public rw::Behaviour {
 public:
  static constexpr float kStartFallSpeed = 0.05f;
  static constexpr float kStartDropRate = 3.5f;
  static constexpr float kFallSpeedStep = 0.01f;
  static constexpr float kFastestDropRate = 1;
  static constexpr int kItemsPerSpeedUp = 5;
  static constexpr float kSpawnLeft = -2.1f, kSpawnRight = 1.55f;
  static constexpr int32_t kConstructedHighScore = 50;

  // Scene setting: the girl is steered only while this and `gameStart` are set.
  bool gameOn = false;
  // A game is running; clearing it ends the game and removes every falling item.
  bool gameStart = false;
  float currentFallSpeed = kStartFallSpeed;  // units per second, given to each new item
  float itemDropRate = kStartDropRate;       // seconds between items
  int32_t itemDropCount = 0;                 // items since the last speed-up (0 to 4)
  rw::Ref<rw::SceneObject> bombSpot;         // spawn marker, a child of the play area
  float bombSpotX = 0;
  rw::Ref<rw::SceneObject> bombSpotParent;   // the screen's play area
  const rw::Prefab* bombPrefab = nullptr;
  const rw::Prefab* diskPrefab = nullptr;
  int32_t dropChoice = 0;                    // the last draw, 1 to 9
  const rw::Prefab* itemChosen = nullptr;    // the template used last
  rw::Ref<rw::SceneObject> itemMade;         // the item created last
  rw::Ref<rw::SceneObject> littleOne;        // the girl, named "Girl"; her sprite is on or below her
  rw::Vector3 littleOneStartingPos;          // her local position at game start
  rw::Ref<rw::SceneObject> highScoreText;    // its child text shows "Highscore : N"
  rw::Ref<rw::SceneObject> scoreText;        // its child text shows "Score : N"
  rw::Ref<rw::SceneObject> titleText, pressStartText;
  int32_t gameScore = 0;
  int32_t highScore = kConstructedHighScore;  // replaced by the stored best score at scene start
  rw::Ref<rw::TextLabel> actualHighScoreText;  // found below `highScoreText` at scene start
  rw::Ref<ArcadeSoundSystem> arcadeSoundSystem;

  // Starts a game; does nothing while one runs.
  void GameReset();
  // Adds a caught disk to the score and shows it.
  void DiskCaught();

  void Validate(rw::Validator& v) const override;

 protected:
  void OnStart() override;

 private:
  rw::Routine DropItems();
  void DropOneItem();
  // The game's end: girl hidden, texts back, music off, best score checked and saved.
  void FinishGame();
  void RemoveFallingItems();
  void ShowScore();
  void ShowHighScore();
  void SetGirlShown(bool shown);

  rw::RoutineHandle dropRoutine_;
  rw::Ref<rw::TextLabel> actualScoreText_;
  rw::Ref<rw::SpriteRenderer> girlSprite_;
  rw::Ref<rw::Animator> girlAnim_;
  int moveLeftId_ = -1, moveRightId_ = -1;
  std::array<char, 32> scoreLine_{}, highLine_{};
};
