#pragma once
// Lands the teleport the moment the framework enters its teleporting state: no fade, no warp.

#include "platform/interaction/teleport.h"

class TeleportTransitionInstant : public rw::Behaviour {
 public:
  // The framework to follow; null: the one on this object or the nearest ancestor.
  rw::Ref<rw::TeleportController> teleport;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  rw::Ref<rw::TeleportController> subscribedTo_;
  int subscription_ = 0;
};
