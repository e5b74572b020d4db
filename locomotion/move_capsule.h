#pragma once
// Keeps the body capsule under the head as the player walks in the room: every fixed step the
// capsule's centre takes the headset camera's horizontal offset from the body's origin.

#include "platform/core/world.h"

namespace rw {
class CapsuleCollider;
}

class MoveCapsule : public rw::Behaviour {
 public:
  void Validate(rw::Validator& v) const override;
  rw::Ref<rw::CapsuleCollider> character;  // the body's capsule collider
  rw::Ref<rw::Transform> centerEyeAnchor;  // the headset camera

 protected:
  void OnFixedUpdate() override;
};
