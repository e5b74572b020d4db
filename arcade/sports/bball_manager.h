#pragma once
// The basketball cabinet: a 90-second round in which every ball through the hoop scores a point.
//
//  - Scene start: score 0, the stored basketball high score (a stored 0 becomes 10) on its
//    display, 90 s on the clock, the background music's volume noted.
//  - ResetDarts (the start button): a new round at once. The cabinet music plays from the start,
//    the background music pauses, and the button is refused for the next 5 s.
//  - Every frame of a round the clock runs down; between 10 s and 9 s before the end the
//    countdown sound plays once. At 0 the round ends: the cabinet music stops, the background
//    music fades back in over 5 s, and a high score above 10 is saved and earns
//    "bballHighscore".
//  - A basket is a ball inside both hoop volumes at once (CheckToScore, from the volumes). The
//    high score rises with the round's score as it passes it; it is saved only at a round's end.
//  - MakeNewDarts brings each of the three balls back once per scene, with a puff where it
//    reappears.

#include <array>
#include <cstdint>

#include "platform/core/world.h"

namespace rw {
class ParticleSystem;
struct Prefab;
class SoundSource;
class TextLabel;
}  // namespace rw
class ScoreCollider;

class BBallManager : public rw::Behaviour {
 public:
  static constexpr float kRoundSeconds = 90;
  static constexpr float kResetCooldownSeconds = 5;
  static constexpr float kMusicFadeSeconds = 5;
  static constexpr int32_t kStartingHighScore = 10;
  static constexpr int kHighScoreIndex = 1;

  int32_t gameScore = 0;
  // The ball templates, by ball index (ball number - 1).
  std::array<const rw::Prefab*, 3> balls{};
  std::array<rw::Ref<rw::ParticleSystem>, 3> poofParticle;
  std::array<rw::Ref<rw::Transform>, 3> dartRegenSpot;
  std::array<bool, 3> dartSpawned{};
  rw::Ref<rw::TextLabel> gameScoreText;
  rw::Ref<rw::TextLabel> gameHighScoreText;
  float timeRemaining = kRoundSeconds;
  bool timerIsRunning = false;
  rw::Ref<rw::TextLabel> timeText;
  bool canReset = true;
  rw::Ref<rw::SoundSource> countDownEnd;
  bool startCountDownSound = false;
  rw::Ref<rw::SoundSource> bballMusic;
  rw::Ref<ScoreCollider> scoreCollider1, scoreCollider2;
  rw::Ref<rw::SoundSource> backgroundMusic;
  float backgroundMusicVolume = 0;

  // Starts a round, or restarts the one in progress.
  void ResetDarts();
  // A basket when some ball is inside both hoop volumes.
  void CheckToScore();
  void AddScore(int scoreToAdd);
  // Brings back every ball not brought back yet in this scene.
  void MakeNewDarts();
  rw::Routine RespawnDart(int dartNumber);
  rw::Routine WaitToRespawn();

  void Validate(rw::Validator& v) const override;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  void ShowScore();
  void ShowHighScore();
  void ShowTime(float seconds);
  void EndRound();
  rw::Routine FadeInMusic(rw::Ref<rw::SoundSource> music, float seconds);
  int32_t& HighScore();

  rw::RoutineHandle fade_;
  int32_t fallbackHighScore_ = kStartingHighScore;  // when no progress store is loaded
  std::array<char, 12> scoreText_{}, highText_{}, timeText_{};
};
