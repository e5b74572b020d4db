#pragma once
// One skee-ball lane. A start button brings nine balls to the lane's start area (the left or the
// right set of spawn points); every ball rolled into a hole adds the hole's value. A start or a
// reset zeroes the lane, sends this start's balls that are out of the start area home, and
// refuses further starts and resets for 5 s, while the release lamp is dark.
//
// Balls of an earlier start stay in the world; only the newest nine are tracked (cloneOfDart).
// Every score is reported to the puzzle watcher, except in the arcade-only mode.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/world.h"

namespace rw {
struct Prefab;
class SoundSource;
class TextLabel;
}  // namespace rw
class SkeeBallManagerManager;

class SkeeBallManager : public rw::Behaviour {
 public:
  static constexpr int kBalls = 9;
  static constexpr float kCooldownSeconds = 5;

  int32_t gameScore = 0;
  const rw::Prefab* ball = nullptr;  // the ball template
  std::array<rw::Ref<rw::Transform>, kBalls> dartRegenSpotLeft, dartRegenSpotRight;
  rw::Ref<rw::TextLabel> gameScoreText;
  rw::Ref<rw::TextLabel> gameHighScoreText;  // shows dartsLeft
  std::array<rw::Ref<rw::SceneObject>, kBalls> cloneOfDart;
  int32_t dartsLeft = 0;  // balls into a hole since the last reset
  std::vector<rw::Ref<rw::SceneObject>> leftButtonNames, rightButtonNames;
  bool canReset = true;
  rw::Ref<rw::SceneObject> ballRelease;
  rw::Ref<rw::SoundSource> gameStartSound;
  int32_t scoreToGet = 0;
  rw::Ref<SkeeBallManagerManager> skeeBallManagerManager;
  bool firstTime = false;
  bool arcadeOnlyMode = false;

  void AddScore(int scoreToAdd);
  void MakeNewDartsLeft();
  void MakeNewDartsRight();
  void ResetDarts();
  rw::Routine WaitToRespawn();

  void Validate(rw::Validator& v) const override;

 protected:
  void OnCreate() override;

 private:
  void Show();
  void MakeBalls(const std::array<rw::Ref<rw::Transform>, kBalls>& spots);
  std::array<char, 12> scoreText_{}, leftText_{};
};
