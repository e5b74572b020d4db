#pragma once
// The pinball table: three balls a game. The start button launches the waiting ball with a random
// plunger strength (2.5 to 18 along the plunger's forward direction); bumpers and slots add to the
// score; the drain brings a fresh ball to the plunger lane and counts the ball used. When the
// third ball drains the game is over, and a score above the high score at the game's start is
// stored (high-score table element 0) and saved. A drain while no game runs is ignored.

#include <array>
#include <cstdint>

#include "platform/core/world.h"

namespace rw {
class Rigidbody;
class TextLabel;
}  // namespace rw

class PinballManager : public rw::Behaviour {
 public:
  static constexpr int32_t kNoGame = 4;
  static constexpr int kHighScoreIndex = 0;
  static constexpr float kMinPower = 2.5f, kMaxPower = 18;

  rw::Ref<rw::Rigidbody> ballRigidBody;
  float powerBall = 0;
  rw::Ref<rw::Transform> shaft;
  bool shootTheBall = false;
  int32_t gameScore = 0;
  rw::Ref<rw::TextLabel> scoreText, ballText, highScoreText;
  int32_t gameBalls = kNoGame;
  int32_t highScore = 0;
  bool pinballReady = true;
  int32_t gameHighScoreAtStart = 0;

  void StartTheGame();
  void AddScore(int theScore);
  void AddABall();

  void Validate(rw::Validator& v) const override;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnFixedUpdate() override;

 private:
  void ShowScore();
  void ShowBall(int32_t ball);
  void ShowHighScore();
  std::array<char, 24> scoreText_{}, ballText_{}, highText_{};
};
