#pragma once
// The air hockey table: a match against Orvex's paddle to 7 goals. Side 1 ("P1") is the opponent,
// side 2 ("P2") the player; a goal credited to side 1 is one the opponent scored.
//
//  - Creation: scores 0 on all eight displays. With task 14 set (the story win), outside the
//    arcade-only mode, the prize doors stand open and the pog and the note lie on their spots.
//    In the arcade-only mode the table switches itself on.
//  - TurnOnAirHockey: scores 0, displays shown, the table surface gets its slick material, the
//    blower runs, the opponent moves, the return button and its sign appear. TurnOffAirHockey
//    undoes all of that but the button.
//  - Goals count only while `timerIsRunning` (AddScoreP1/P2 from the goal volumes). A side that
//    reaches exactly 7 starts its closing routine; goals during it still count (a score may pass
//    7, and the other side reaching 7 starts its own). Every closing routine ends with the puck
//    sent home and a new match at 0 : 0.
//  - A goal from the cheating spot at Orvex's end gets the cheating line and the achievement
//    "cheatAirhockey", and the match's win then does not earn "beatAirhockey".
//  - The first story win (task 14 clear, not arcade-only) opens the prize doors, drops the pog and
//    the note to their spots, sets task 14 and saves; later wins only get a later-win line.

#include <array>
#include <cstdint>

#include "platform/core/world.h"
#include "platform/physics/physics_material.h"

namespace rw {
class SoundSource;
class TextLabel;
}  // namespace rw
class OrvexArcadeTrashTalk;

class AirHockeyManager : public rw::Behaviour {
 public:
  static constexpr int kWinningScore = 7;
  static constexpr int kStoryTask = 14;
  static constexpr float kClosingPauseSeconds = 1;
  static constexpr float kDoorOpenRate = 0.05f;  // of the way per second since start

  // Four displays per side (name endings L, R, F and B), each showing its side's score.
  rw::Ref<rw::TextLabel> gameScoreTextP1L, gameScoreTextP1R, gameScoreTextP2L, gameScoreTextP2R,
      gameScoreTextP1F, gameScoreTextP1B, gameScoreTextP2F, gameScoreTextP2B;
  int32_t gameScoreP1 = 0;  // the opponent's goals
  int32_t gameScoreP2 = 0;  // the player's goals
  // Goals count only while set; its starting value is scene data.
  bool timerIsRunning = false;
  // Orvex's paddle, with its AIController.
  rw::Ref<rw::SceneObject> orvexPaddle;
  // Door 1 opens to the world rotation (0, 0, -90), door 2 to (0, 0, 90).
  rw::Ref<rw::Transform> prizeDoor1;
  rw::Ref<rw::Transform> prizeDoor2;
  rw::Ref<rw::SoundSource> airHockeyAir;  // the looping blower
  rw::PhysicsMaterial physicMaterialTable;  // the surface while the table is on
  rw::Ref<rw::SceneObject> tableSurface;    // its box collider gets the material
  // The puck, with its LockToPoint (the return).
  rw::Ref<rw::SceneObject> airHockeyPuck;
  rw::Ref<OrvexArcadeTrashTalk> trashTalkManager;
  // Test switch: found set in a frame update, it is cleared and the prize compartment opens
  // without the task flag or a save.
  bool testIt = false;
  // The prizes, each with a LockToPoint2.
  rw::Ref<rw::SceneObject> bombPog;
  rw::Ref<rw::SceneObject> deliaNote;
  rw::Ref<rw::Transform> pogFinalSpot;
  rw::Ref<rw::Transform> noteFinalSpot;
  rw::Ref<rw::SceneObject> puckResetButton;
  rw::Ref<rw::SceneObject> puckReturnSign;
  // The player's body is in the cheating volume at Orvex's end.
  bool inCheatingLocation = false;
  // The player scored from there in this match: no "beatAirhockey" for its win.
  bool cheatedThisRound = false;
  bool arcadeOnlyMode = false;

  void TurnOnAirHockey();
  void TurnOffAirHockey();
  // Enables the opponent only.
  void TurnOnOrvexPaddle();
  void AddScoreP1(int scoreToAdd);
  void AddScoreP2(int scoreToAdd);
  // Sends the puck home and ends the opponent's retreat.
  void ResetPuck();
  // A new match at 0 : 0.
  void ResetDarts();
  // The first story win's prizes (nothing after it, nor in the arcade-only mode).
  void OnPlayerWin();
  rw::Routine WinRoutine();
  rw::Routine LoseRoutine();

  // The table is on (between TurnOnAirHockey and TurnOffAirHockey).
  bool tableOn() const { return tableOn_; }

  void Validate(rw::Validator& v) const override;

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  void ShowScores(bool p1, bool p2);
  void SetDisplaysVisible(bool on);
  void RequestPuckReturn();
  void SetOpponent(bool on);
  void OpenPrizes();
  bool StoryWinDone() const;
  rw::Routine RotateRightDoor();
  rw::Routine RotateLeftDoor();
  rw::Routine OpenDoor(rw::Ref<rw::Transform> door, rw::Quaternion open);

  std::array<rw::Ref<rw::TextLabel>*, 4> Side(int side);
  // Decimal text of each score, kept so a refresh writes the labels without allocating.
  std::array<char, 12> scoreText_{};
  bool tableOn_ = false;
  bool doorsOpening_ = false;
};
