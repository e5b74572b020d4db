#pragma once
// Ready-made pieces that plug into a TeleportController: the parabolic aim handler and the
// instant transition. The game may use them as they are, derive from them, or write its own
// against TeleportAimHandlerBase and the controller's enterStateTeleporting notification.

#include "platform/interaction/teleport.h"

namespace rw {

// Aims with a thrown arc from the hand along its pointing direction.
class ParabolicTeleportAim : public TeleportAimHandlerBase {
 public:
  ParabolicArcSettings arcSettings;

  void GetAimPath(const vr::Pose& origin, TeleportArc& arc) override;
};

// Lands at once when the controller enters Teleporting: no fade, no travel.
class InstantTeleportTransition : public Behaviour {
 public:
  // The controller to follow; null: the one on this object or the nearest ancestor.
  Ref<TeleportController> teleport;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Ref<TeleportController> subscribedTo_;
  int subscription_ = 0;
};

}  // namespace rw
