/*
 * Keeps one lane's score, its ball set and its cooldown. Both start methods go through ResetDarts,
 * which clears the score and the count, makes the tracked balls ready to score again and starts
 * the wait that turns canReset back on. Nothing here tests canReset, so callers must check it
 * before they start or reset a lane. Scores come in through AddScore, which updates the labels and
 * then tells the puzzle watcher.
 */
#include "arcade/sports/skee_ball_manager.h"

#include <charconv>

#include "arcade/sports/skee_ball_manager_manager.h"
#include "arcade/sports/skee_ball_scored.h"
#include "hands/lock_to_point.h"
#include "platform/core/validation.h"
#include "platform/media/sound.h"
#include "platform/media/text.h"

namespace {

// The longest int32_t, -2147483648, takes 11 characters, so 12 are enough. The result points into
// the buffer and is not null-terminated; it holds only until the buffer is written again.
std::string_view Format(std::array<char, 12>& buffer, int32_t value) {
  auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return {buffer.data(), static_cast<size_t>(r.ptr - buffer.data())};
}

}  // namespace

void SkeeBallManager::OnCreate() {
  if (gameScoreText) gameScoreText->reserve(12);
  if (gameHighScoreText) gameHighScoreText->reserve(12);
  gameScore = 0;
  dartsLeft = 0;
  Show();
  canReset = true;
}

void SkeeBallManager::Show() {
  if (gameScoreText) gameScoreText->setText(Format(scoreText_, gameScore));
  if (gameHighScoreText) gameHighScoreText->setText(Format(leftText_, dartsLeft));
}

void SkeeBallManager::AddScore(int scoreToAdd) {
  // The sum must be stored before the report below, because the watcher reads gameScore back from
  // the lane.
  gameScore += scoreToAdd;
  dartsLeft += 1;
  Show();
  if (!arcadeOnlyMode && skeeBallManagerManager) skeeBallManagerManager->CheckIfRightScores();
}

// A place without a spot is skipped and goes on tracking its earlier ball, if it had one.
void SkeeBallManager::MakeBalls(const std::array<rw::Ref<rw::Transform>, kBalls>& spots) {
  for (size_t k = 0; k < kBalls; ++k) {
    const rw::Transform* spot = spots[k].get();
    if (!spot || !ball) continue;
    rw::SceneObject* copy = world().Instantiate(ball, spot->position(), spot->rotation());
    cloneOfDart[k] = copy;
    // Its home is where it appeared: a reset sends it back there.
    if (copy)
      if (LockToPoint* home = copy->GetComponent<LockToPoint>()) home->snapTo = spots[k];
  }
}

void SkeeBallManager::MakeNewDartsLeft() {
  canReset = false;
  StartRoutine(WaitToRespawn());
  // The reset must come before the new balls: it works on cloneOfDart, which still holds the
  // previous start's balls until MakeBalls overwrites them.
  ResetDarts();
  MakeBalls(dartRegenSpotLeft);
}

void SkeeBallManager::MakeNewDartsRight() {
  canReset = false;
  for (auto* names : {&leftButtonNames, &rightButtonNames}) {
    if (names->size() > 0 && (*names)[0]) (*names)[0]->SetActive(false);
    if (names->size() > 1 && (*names)[1]) (*names)[1]->SetActive(true);
  }
  StartRoutine(WaitToRespawn());
  ResetDarts();
  MakeBalls(dartRegenSpotRight);
}

void SkeeBallManager::ResetDarts() {
  canReset = false;
  if (ballRelease) ballRelease->SetActive(false);
  // Nothing here sets firstTime back, so the sound belongs to the first start or reset only.
  if (!firstTime) {
    firstTime = true;
    if (gameStartSound) gameStartSound->Play();
  }
  StartRoutine(WaitToRespawn());
  gameScore = 0;
  dartsLeft = 0;
  Show();
  // Before the first start the array holds no balls: empty places are skipped.
  for (const rw::Ref<rw::SceneObject>& clone : cloneOfDart) {
    rw::SceneObject* b = clone.get();
    if (!b) continue;
    SkeeBallScored* state = b->GetComponent<SkeeBallScored>();
    if (!state) continue;
    state->skeeBallScored = false;
    LockToPoint* home = b->GetComponent<LockToPoint>();
    // A ball still inside the start area is left where it lies; outsideOfArea is set only for one
    // that is out and whose lock is notActive.
    if (state->outsideOfStart && home && home->notActive) home->outsideOfArea = true;
  }
}

rw::Routine SkeeBallManager::WaitToRespawn() {
  co_await rw::Wait(kCooldownSeconds);
  if (ballRelease) ballRelease->SetActive(true);
  canReset = true;
}

void SkeeBallManager::Validate(rw::Validator& v) const {
  v.Check(ball != nullptr, "ball", "no ball template");
  for (size_t k = 0; k < kBalls; ++k) {
    v.Required(dartRegenSpotLeft[k], "dartRegenSpotLeft");
    v.Required(dartRegenSpotRight[k], "dartRegenSpotRight");
  }
  v.Required(gameScoreText, "gameScoreText");
  v.Required(gameHighScoreText, "gameHighScoreText");
  v.Required(ballRelease, "ballRelease");
  v.Required(gameStartSound, "gameStartSound");
  v.Check(leftButtonNames.size() >= 2 && rightButtonNames.size() >= 2, "leftButtonNames",
          "the start buttons need two labels each");
  v.Required(skeeBallManagerManager, "skeeBallManagerManager");
}
