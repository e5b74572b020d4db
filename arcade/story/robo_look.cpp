#include "arcade/story/robo_look.h"

#include "platform/core/validation.h"

// After the frame updates, so the robot looks where the player's head is this frame.
void RoboLook::OnLateUpdate() {
  const rw::Transform* target = whereToLook.get();
  if (!target) return;
  const rw::Vector3 to = target->position();
  // Looking at its own position has no direction: keep the last one.
  if ((to - transform().position()).sqrMagnitude() < 1e-8f) return;
  transform().LookAt(to);
}

void RoboLook::Validate(rw::Validator& v) const {
  v.Required(whereToLook, "whereToLook");
}
