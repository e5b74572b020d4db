/*
 * Passes a fixed score to the pinball manager at each entry; nothing is remembered, so a returning
 * ball scores again.
 */
#include "arcade/sports/slot_score.h"

#include "arcade/sports/pinball_manager.h"
#include "platform/core/validation.h"
#include "platform/physics/collider.h"

void SlotScore::OnTriggerEnter(rw::Collider& other) {
  if (other.CompareTag("Pinball") && pinballManager) pinballManager->AddScore(scoreAmount);
}

void SlotScore::Validate(rw::Validator& v) const {
  v.Required(pinballManager, "pinballManager");
}
