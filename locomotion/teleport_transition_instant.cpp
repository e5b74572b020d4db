/*
 * Ties DoTeleport to the controller's entry into its teleporting state for as long as this
 * component is enabled.
 */
#include "locomotion/teleport_transition_instant.h"

#include "platform/core/log.h"

void TeleportTransitionInstant::OnEnable() {
  rw::TeleportController* target =
      teleport ? teleport.get() : GetComponentInParent<rw::TeleportController>();
  if (!target) {
    rw::LogWarning("Teleport transition on ", sceneObject().path(), " has no controller");
    return;
  }
  // Remembered so that OnDisable unsubscribes from this same controller, even if `teleport` has
  // been pointed elsewhere.
  subscribedTo_ = target;
  subscription_ = target->enterStateTeleporting.Subscribe([target] { target->DoTeleport(); }, this);
}

void TeleportTransitionInstant::OnDisable() {
  if (rw::TeleportController* target = subscribedTo_.get())
    target->enterStateTeleporting.Unsubscribe(subscription_);
  subscribedTo_.reset();
  subscription_ = 0;
}
