/*
 * Keeps each ball's `outsideOfStart` flag in step with the volume: entering clears it, leaving
 * sets it. Objects without the tag or a SkeeBallScored are ignored.
 */
#include "arcade/sports/ball_lost_tracker.h"

#include "arcade/sports/skee_ball_scored.h"
#include "platform/core/validation.h"
#include "platform/physics/collider.h"

void BallLostTracker::OnTriggerEnter(rw::Collider& other) {
  if (!other.CompareTag(tagName)) return;
  if (auto* ball = other.GetComponent<SkeeBallScored>()) ball->outsideOfStart = false;
}

void BallLostTracker::OnTriggerExit(rw::Collider& other) {
  if (!other.CompareTag(tagName)) return;
  if (auto* ball = other.GetComponent<SkeeBallScored>()) ball->outsideOfStart = true;
}

void BallLostTracker::Validate(rw::Validator& v) const {
  // An empty tag would name no kind of ball to track.
  v.NotEmpty(tagName, "tagName");
}
