#pragma once
// Keeps the body capsule under the head as the player walks in the room: every fixed step the
// capsule's centre takes the headset camera's horizontal offset from the body's origin.

#include "platform/core/world.h"

namespace rw {
class CapsuleCollider;
}

class MoveCapsule : public rw::Behaviour {
 public:
  rw::Ref<rw::CapsuleCollider> character;  // the body's capsule collider
  rw::Ref<rw::Transform> centerEyeAnchor;  // the headset camera

  void Validate(rw::Validator& v) const override;

 protected:
  void OnFixedUpdate() override;
};
