/*
 * Keeps the table's score and ball count and launches the ball. StartTheGame and the end of
 * PinballModifier's return flight only raise shootTheBall; the next OnFixedUpdate turns that into
 * a single impulse along the shaft. gameBalls runs from 1 to 3 and then to kNoGame, the value
 * StartTheGame tests to begin afresh.
 */
#include "arcade/sports/pinball_manager.h"

#include <charconv>
#include <cstring>

#include "core/hint_system.h"
#include "platform/core/log.h"
#include "platform/core/validation.h"
#include "platform/media/text.h"
#include "platform/physics/rigidbody.h"

namespace {

// The view points into the caller's buffer and holds until that buffer is written again, so each
// label has its own. The longest prefix, "High Score: ", takes 12 characters and an int32_t at
// most 11, which makes 23 of the 24.
std::string_view Format(std::array<char, 24>& buffer, const char* prefix, int32_t value) {
  const size_t n = std::strlen(prefix);
  std::memcpy(buffer.data(), prefix, n);
  auto r = std::to_chars(buffer.data() + n, buffer.data() + buffer.size(), value);
  return {buffer.data(), static_cast<size_t>(r.ptr - buffer.data())};
}

rw::Rigidbody* BallBody(rw::World& w) {
  rw::SceneObject* ball = w.FindWithTag("Pinball");
  return ball ? ball->GetComponent<rw::Rigidbody>() : nullptr;
}

}  // namespace

void PinballManager::OnCreate() {
  for (rw::TextLabel* label : {scoreText.get(), ballText.get(), highScoreText.get()})
    if (label) label->reserve(24);
}

void PinballManager::OnStart() {
  gameBalls = kNoGame;
  if (ballText) ballText->setText("Ball 3");
  const HintSystem* store = HintSystem::hintSystem.get();
  gameHighScoreAtStart = highScore = store ? store->gameHighScores[kHighScoreIndex] : 0;
  ShowHighScore();
}

void PinballManager::ShowScore() {
  if (scoreText) scoreText->setText(Format(scoreText_, "", gameScore));
}
void PinballManager::ShowBall(int32_t ball) {
  if (ballText) ballText->setText(Format(ballText_, "Ball ", ball));
}
void PinballManager::ShowHighScore() {
  if (highScoreText) highScoreText->setText(Format(highText_, "High Score: ", highScore));
}

void PinballManager::StartTheGame() {
  // Skipped while a game runs, so a start between balls launches the next one and leaves score and
  // count alone.
  if (gameBalls == kNoGame) {
    gameScore = 0;
    ShowScore();
    gameHighScoreAtStart = highScore;
    gameBalls = 1;
    ShowBall(1);
  }
  // Looked up at every start, since the drain may have put a fresh ball in the lane.
  ballRigidBody = BallBody(world());
  shootTheBall = true;
  pinballReady = false;
}

void PinballManager::OnFixedUpdate() {
  if (!shootTheBall) return;
  // Cleared before the checks below, so a request gives one impulse at most and is dropped if the
  // ball or the shaft is missing.
  shootTheBall = false;
  // A launch requested by PinballModifier does not pass through StartTheGame, so the body may not
  // have been fetched yet.
  if (!ballRigidBody) ballRigidBody = BallBody(world());
  powerBall = world().random().Range(kMinPower, kMaxPower);
  if (ballRigidBody && shaft) ballRigidBody->AddForce(shaft->forward() * powerBall, rw::ForceMode::Impulse);
}

void PinballManager::AddScore(int theScore) {
  gameScore += theScore;
  ShowScore();
  if (highScore < gameScore) {
    highScore = gameScore;
    ShowHighScore();
  }
}

void PinballManager::AddABall() {
  // A drain with no game running (a ball knocked down while the table waits) uses up nothing: the
  // count would pass "no game", and the next start would neither reset the score nor count balls.
  if (gameBalls >= kNoGame) return;
  if (gameBalls <= 2) {
    ++gameBalls;
    ShowBall(gameBalls);
    return;
  }
  // highScore has already followed the score upwards in AddScore, so comparing with it would never
  // reveal a record. With 500 at the start and 700 now, 700 is stored.
  if (gameScore > gameHighScoreAtStart)
    if (HintSystem* store = HintSystem::hintSystem.get()) {
      store->gameHighScores[kHighScoreIndex] = gameScore;
      store->Save();
    }
  // Goes from 3 to 4, which is kNoGame, so the next start resets the score.
  ++gameBalls;
  rw::Log("Pinball: game over at ", gameScore);
}

void PinballManager::Validate(rw::Validator& v) const {
  v.Required(shaft, "shaft");
  v.Required(scoreText, "scoreText");
  v.Required(ballText, "ballText");
  v.Required(highScoreText, "highScoreText");
  // PinballModifier finds the table by this name.
  v.Check(sceneObject().name() == "PinballKestosGrp", "name", "the table must be named \"PinballKestosGrp\"");
}
