/*
 * Keeps pinballAtStart in step with the trigger, set on entry and cleared on exit, for colliders
 * tagged "Pinball" whose object carries a PinballModifier.
 */
#include "arcade/sports/pinball_detector.h"

#include "arcade/sports/pinball_modifier.h"
#include "platform/physics/collider.h"

void PinballDetector::OnTriggerEnter(rw::Collider& other) {
  if (!other.CompareTag("Pinball")) return;
  if (auto* ball = other.GetComponent<PinballModifier>()) ball->pinballAtStart = true;
}

void PinballDetector::OnTriggerExit(rw::Collider& other) {
  if (!other.CompareTag("Pinball")) return;
  if (auto* ball = other.GetComponent<PinballModifier>()) ball->pinballAtStart = false;
}
