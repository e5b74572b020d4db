#pragma once
// Poses the title VCR's tape door from its animator: the door turns about its top edge, inwards
// by `openDegrees` over the "DVDOpen" state and back over "DVDClose"; in any other state it is
// shut. The door's own motion is content; the VCR's logic only plays the two states.

#include "platform/core/world.h"

namespace rw {
class Animator;
}

class VcrFlapPose : public rw::Behaviour {
 public:
  rw::Ref<rw::Animator> flap;
  float openDegrees = 80;

  // The door's angle now, degrees inwards from shut.
  float angle() const;

 protected:
  void OnLateUpdate() override;
};
