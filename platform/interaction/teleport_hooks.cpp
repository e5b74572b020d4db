/*
 * Supplies the two ready-made teleport parts: an aim path shaped as a parabola along the hand's
 * forward direction, and a transition that lands the teleport within the very event that announces
 * it.
 */
#include "platform/interaction/teleport_hooks.h"

#include "platform/core/log.h"

namespace rw {

void ParabolicTeleportAim::GetAimPath(const vr::Pose& origin, TeleportArc& arc) {
  BuildParabolicArc(origin.position, origin.rotation * Vector3::forward(), arcSettings, arc);
}

void InstantTeleportTransition::OnEnable() {
  TeleportController* target =
      teleport ? teleport.get() : GetComponentInParent<TeleportController>();
  if (!target) {
    LogWarning("Instant teleport transition on ", sceneObject().path(), " has no controller");
    return;
  }
  subscribedTo_ = target;
  // The callback runs from the target's own event, so the captured pointer is alive whenever it is
  // used.
  subscription_ = target->enterStateTeleporting.Subscribe([target] { target->DoTeleport(); }, this);
}

void InstantTeleportTransition::OnDisable() {
  if (TeleportController* target = subscribedTo_.get())
    target->enterStateTeleporting.Unsubscribe(subscription_);
  subscribedTo_.reset();
  subscription_ = 0;
}

}  // namespace rw
