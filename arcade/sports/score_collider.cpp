/*
 * Keeps in activeToScore which numbered balls are inside this volume, and calls the cabinet's
 * CheckToScore after each mark made during a running round. BallIndex filters both handlers, so
 * other objects change nothing.
 */
#include "arcade/sports/score_collider.h"

#include "arcade/sports/bball_behavior.h"
#include "arcade/sports/bball_manager.h"
#include "platform/core/validation.h"
#include "platform/media/sound.h"
#include "platform/physics/collider.h"

namespace {

// The ball's index in activeToScore, or -1 for anything that is not a numbered ball.
int BallIndex(const rw::Collider& other) {
  if (!other.CompareTag("Ball")) return -1;
  const BBallBehavior* ball = other.GetComponent<BBallBehavior>();
  // The range matches the three elements of activeToScore: ball 3 gives index 2, while 0 or 4
  // would index outside the array.
  if (!ball || ball->ballNumber < 1 || ball->ballNumber > 3) return -1;
  return ball->ballNumber - 1;
}

}  // namespace

void ScoreCollider::OnCreate() {
  if (!source) source = GetComponent<rw::SoundSource>();
}

void ScoreCollider::OnTriggerEnter(rw::Collider& other) {
  if (!bballManager) return;
  BBallManager* cabinet = bballManager->GetComponent<BBallManager>();
  if (!cabinet || !cabinet->timerIsRunning) return;
  const int i = BallIndex(other);
  if (i < 0) return;
  // Marked before CheckToScore is called, so the check can already see this entry.
  activeToScore[static_cast<size_t>(i)] = true;
  cabinet->CheckToScore();
}

void ScoreCollider::OnTriggerExit(rw::Collider& other) {
  const int i = BallIndex(other);
  // The timer is not asked here: a ball still inside when the round ends would otherwise keep its
  // mark into the next one.
  if (i >= 0) activeToScore[static_cast<size_t>(i)] = false;
}

void ScoreCollider::Validate(rw::Validator& v) const {
  v.Required(bballManager, "bballManager");
  if (bballManager)
    v.Check(bballManager->GetComponent<BBallManager>() != nullptr, "bballManager",
            "carries no BBallManager");
  v.Check(GetComponent<rw::SoundSource>() != nullptr, "source", "the volume has no sound");
}
