/*
 * Turns a ball entering the hole into one score for the lane.
 */
#include "arcade/sports/ski_ball_scorer.h"

#include "arcade/sports/skee_ball_manager.h"
#include "arcade/sports/skee_ball_scored.h"
#include "platform/core/validation.h"
#include "platform/media/sound.h"
#include "platform/physics/collider.h"

void SkiBallScorer::OnTriggerEnter(rw::Collider& other) {
  if (!other.CompareTag("SkeeBall")) return;
  SkeeBallScored* ball = other.GetComponent<SkeeBallScored>();
  // The mark sits on the ball, not on the hole, so a ball that re-enters this hole or drops into
  // another adds nothing until ResetDarts clears it.
  if (!ball || ball->skeeBallScored) return;
  if (auto* sound = GetComponent<rw::SoundSource>()) sound->Play();
  ball->skeeBallScored = true;
  if (skeeBallManager) skeeBallManager->AddScore(holeScore);
}

void SkiBallScorer::Validate(rw::Validator& v) const {
  v.Required(skeeBallManager, "skeeBallManager");
  v.Check(GetComponent<rw::SoundSource>() != nullptr, "source", "the hole has no sound");
}
