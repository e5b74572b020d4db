/*
 * Runs a timed basketball round. ResetDarts starts it, OnUpdate counts the time down and calls
 * EndRound, which stops the round music, fades the background music back in and saves the record.
 * In between, CheckToScore compares the two hoop volumes and AddScore raises the score and, when
 * beaten, the record. Record reads and writes go through HighScore.
 */
#include "arcade/sports/bball_manager.h"

#include <charconv>
#include <cmath>

#include "arcade/sports/score_collider.h"
#include "core/hint_system.h"
#include "platform/core/log.h"
#include "platform/core/validation.h"
#include "platform/media/achievements.h"
#include "platform/media/particles.h"
#include "platform/media/sound.h"
#include "platform/media/text.h"

namespace {

// The returned view points into the caller's buffer, so it holds only until that buffer is written
// again. With two digits asked for, 7 becomes "07" and 12 stays "12".
std::string_view Format(std::array<char, 12>& buffer, int32_t value, int minDigits = 1) {
  char* out = buffer.data();
  char* end = buffer.data() + buffer.size();
  if (value >= 0 && minDigits == 2 && value < 10) *out++ = '0';
  auto r = std::to_chars(out, end, value);
  return {buffer.data(), static_cast<size_t>(r.ptr - buffer.data())};
}

}  // namespace

int32_t& BBallManager::HighScore() {
  HintSystem* store = HintSystem::hintSystem.get();
  // Returned by reference so that callers can assign to it. Without a HintSystem the record is
  // kept in this object alone.
  return store ? store->gameHighScores[kHighScoreIndex] : fallbackHighScore_;
}

void BBallManager::OnCreate() {
  for (rw::TextLabel* label : {gameScoreText.get(), gameHighScoreText.get(), timeText.get()})
    if (label) label->reserve(12);
}

void BBallManager::OnStart() {
  gameScore = 0;
  ShowScore();
  // Zero stands for no record yet; a first record must then beat the starting value.
  if (HighScore() == 0) HighScore() = kStartingHighScore;
  ShowHighScore();
  startCountDownSound = false;
  timeRemaining = kRoundSeconds;
  // Remembered before any fade, as the level EndRound goes back to.
  if (backgroundMusic) backgroundMusicVolume = backgroundMusic->volume();
}

void BBallManager::ShowScore() {
  if (gameScoreText) gameScoreText->setText(Format(scoreText_, gameScore));
}

void BBallManager::ShowHighScore() {
  if (gameHighScoreText) gameHighScoreText->setText(Format(highText_, HighScore()));
}

void BBallManager::ShowTime(float seconds) {
  // The whole seconds still to come, counting the one running: a fresh round reads "90", its
  // last second "01".
  if (timeText) timeText->setText(Format(timeText_, static_cast<int32_t>(seconds + 1), 2));
}

void BBallManager::ResetDarts() {
  if (bballMusic) bballMusic->Stop();
  timerIsRunning = false;
  StartRoutine(WaitToRespawn());
  if (countDownEnd) countDownEnd->Stop();
  gameScore = 0;
  // Stays false until WaitToRespawn's cooldown has passed.
  canReset = false;
  ShowScore();
  timeRemaining = kRoundSeconds;
  if (timeText) timeText->setText("90");
  startCountDownSound = false;
  timerIsRunning = true;
  // A fade-in still running from the last round would bring the music back mid-round.
  StopRoutine(fade_);
  if (bballMusic) bballMusic->Play();
  // Paused, not stopped, so that FadeInMusic can resume it at the same place.
  if (backgroundMusic) backgroundMusic->Pause();
}

rw::Routine BBallManager::WaitToRespawn() {
  co_await rw::Wait(kResetCooldownSeconds);
  canReset = true;
}

void BBallManager::OnUpdate() {
  if (!timerIsRunning) return;
  if (timeRemaining > 0) {
    // The frame that crosses zero still shows a time; the next one ends the round. From 0.005 s, a
    // frame of 0.011 s leaves -0.006, shown as "00", and EndRound then sets 0 and shows "0".
    timeRemaining -= time().deltaTime;
    ShowTime(timeRemaining);
  } else {
    EndRound();
  }
  // The flag makes the countdown sound play once, although many frames fall between 10 s and 9 s.
  if (timeRemaining >= 9 && timeRemaining < 10 && !startCountDownSound) {
    startCountDownSound = true;
    if (countDownEnd) countDownEnd->Play();
  }
}

void BBallManager::EndRound() {
  rw::log::Write(rw::LogLevel::Info, "Time has run out!");  // a literal: nothing to format
  timeRemaining = 0;
  timerIsRunning = false;
  if (timeText) timeText->setText("0");
  startCountDownSound = false;
  if (bballMusic) bballMusic->Stop();
  if (backgroundMusic) {
    // FadeInMusic takes its target from the current volume. A fade cut short by ResetDarts leaves
    // that volume low, so without this line the music would come back quieter.
    backgroundMusic->setVolume(backgroundMusicVolume);
    StopRoutine(fade_);
    fade_ = StartRoutine(FadeInMusic(backgroundMusic, kMusicFadeSeconds));
  }
  // Looks at the record, not at this round's score, so a record from an earlier round also passes.
  if (HighScore() > kStartingHighScore) {
    if (HintSystem* store = HintSystem::hintSystem.get()) store->Save();
    world().system<rw::Achievements>().Unlock("bballHighscore");
  }
}

rw::Routine BBallManager::FadeInMusic(rw::Ref<rw::SoundSource> music, float seconds) {
  const float target = music->volume();
  music->setVolume(0);
  // A paused source resumes where it stopped; a stopped one starts again.
  music->UnPause();
  if (!music->isPlaying()) music->Play();
  for (;;) {
    co_await rw::NextFrame();
    // The source may be gone after the wait, so it is fetched again each frame.
    rw::SoundSource* source = music.get();
    if (!source) co_return;
    // A linear rise: with a target of 0.4 over 2 s, a frame of 0.01 s adds 0.002. The last step is
    // set to the target itself, so it cannot overshoot.
    const float v = source->volume() + target * time().deltaTime / seconds;
    if (v >= target) {
      source->setVolume(target);
      co_return;
    }
    source->setVolume(v);
  }
}

void BBallManager::CheckToScore() {
  const ScoreCollider* upper = scoreCollider1.get();
  const ScoreCollider* lower = scoreCollider2.get();
  if (!upper || !lower) return;
  // Both volumes must have the same slot active: slot 0 above and slot 2 below score nothing. One
  // call gives at most one point.
  for (size_t i = 0; i < 3; ++i)
    if (upper->activeToScore[i] && lower->activeToScore[i]) {
      AddScore(1);
      if (lower->source) lower->source->Play();
      return;
    }
}

void BBallManager::AddScore(int scoreToAdd) {
  gameScore += scoreToAdd;
  ShowScore();
  if (HighScore() < gameScore) {
    // Changed in memory and on the display at once; the save waits for EndRound.
    HighScore() = gameScore;
    ShowHighScore();
  }
}

void BBallManager::MakeNewDarts() {
  rw::Log("ImInHere1");
  for (int i = 0; i < 3; ++i)
    if (!dartSpawned[i]) {
      // Set before the routine starts, so another call during the wait does not spawn a second
      // ball for this slot.
      dartSpawned[i] = true;
      StartRoutine(RespawnDart(i));
    }
}

// The puff plays after 1 s and the ball appears 0.5 s later, 1.5 s in all.
rw::Routine BBallManager::RespawnDart(int dartNumber) {
  co_await rw::Wait(1);
  if (rw::ParticleSystem* puff = poofParticle[dartNumber].get()) puff->Play();
  co_await rw::Wait(0.5f);
  const rw::Transform* spot = dartRegenSpot[dartNumber].get();
  // Checked after the waits, because the spot may have gone in the meantime.
  if (!spot || !balls[dartNumber]) co_return;
  world().Instantiate(balls[dartNumber], spot->position(), spot->rotation());
}

void BBallManager::Validate(rw::Validator& v) const {
  v.Required(gameScoreText, "gameScoreText");
  v.Required(gameHighScoreText, "gameHighScoreText");
  v.Required(timeText, "timeText");
  v.Required(countDownEnd, "countDownEnd");
  v.Required(bballMusic, "bballMusic");
  v.Required(scoreCollider1, "scoreCollider1");
  v.Required(scoreCollider2, "scoreCollider2");
  v.Required(backgroundMusic, "backgroundMusic");
  for (size_t i = 0; i < 3; ++i) {
    v.Check(balls[i] != nullptr, "balls", "a ball template is missing");
    v.Required(poofParticle[i], "poofParticle");
    v.Required(dartRegenSpot[i], "dartRegenSpot");
  }
}
