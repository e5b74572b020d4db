/*
 * Filters what enters a goal volume down to a puck that may score at a running table, then credits
 * one goal through the table's AirHockeyManager, which handles everything that follows from it.
 */
#include "arcade/sports/air_hockey_score_collider.h"

#include "arcade/sports/air_hockey_manager.h"
#include "arcade/sports/puck_can_score.h"
#include "platform/core/validation.h"
#include "platform/media/sound.h"
#include "platform/physics/collider.h"

void AirHockeyScoreCollider::OnTriggerEnter(rw::Collider& other) {
  if (other.name() != "AirHockeyPuck" || !airHockeyManager) return;
  AirHockeyManager* table = airHockeyManager->GetComponent<AirHockeyManager>();
  if (!table || !table->timerIsRunning) return;
  // A puck without a PuckCanScore component never scores.
  const PuckCanScore* puck = other.GetComponent<PuckCanScore>();
  if (!puck || !puck->puckCanScore) return;
  if (isPlayer1)
    table->AddScoreP1(1);
  else
    table->AddScoreP2(1);
  // Reached only for a credited goal, so a rejected entry is silent.
  if (source) source->Play();
}

void AirHockeyScoreCollider::Validate(rw::Validator& v) const {
  v.Required(airHockeyManager, "airHockeyManager");
  if (airHockeyManager)
    v.Check(airHockeyManager->GetComponent<AirHockeyManager>() != nullptr, "airHockeyManager",
            "carries no AirHockeyManager");
  v.Required(source, "source");
}
