#pragma once
// A door's head-blocking volume. Its tag is its state: a locked door's volume is tagged
// "HeadFade" (the head volume blacks the view out inside it), an opened door's is "Untagged".
// The keypads that lock and unlock doors call the two operations.

#include "platform/core/world.h"

class DoorHeadFade : public rw::Behaviour {
 public:
  static constexpr const char* kHeadFadeTag = "HeadFade";

  // Tags the volume "HeadFade". A head already inside blacks out only on its next entry.
  void AddHeadFade();
  // Tags the volume "Untagged" (also when it never was tagged).
  void RemoveHeadFade();
};
