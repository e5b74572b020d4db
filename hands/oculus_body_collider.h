#pragma once
// The player's body capsule: every fixed step it hangs from 0.3 m below the head down to the
// rig's floor. Sits on a sibling of the headset camera's object (both in the tracking space).

#include "platform/core/world.h"

namespace rw {
class CapsuleCollider;
}

class OculusBodyCollider : public rw::Behaviour {
 public:
  // The headset camera's object.
  rw::Ref<rw::Transform> head;
  // The capsule on this object, found when the object is created.
  rw::Ref<rw::CapsuleCollider> capsuleCollider;

  void Validate(rw::Validator& v) const override;

 protected:
  void OnCreate() override;
  void OnFixedUpdate() override;
};
