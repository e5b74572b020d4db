#pragma once
// The claw's grip volume, between its fingers. While the claw is closed ("CloseIt"), the first
// prize ("ClawPrize") staying in it is attached to the claw and moves with it; the pink
// penguin's first grip sets task 3 and saves. A prize leaving is detached; anything leaving
// re-arms the attachment.
//
// Carrying: a body under a moving parent does not follow it by itself in our physics, so the
// carried prize rides as a kinematic body while the claw is closed; when the claw opens it is
// let go (dynamic again, detached) and drops out of the fingers.

#include "platform/core/world.h"

namespace rw {
class Animator;
class Rigidbody;
}  // namespace rw

class ParentingSphere : public rw::Behaviour {
 public:
  static constexpr int kPenguinTask = 3;

  rw::Ref<rw::Animator> animatorClaw;
  rw::Ref<rw::Transform> parentObject;  // what prizes are attached to
  bool parentOnce = false;              // a prize has been attached since the last exit
  // The last prize attached through a collider without a rigid body of its own.
  rw::Ref<rw::Rigidbody> collidedRigidbody;

  // The prize being carried, if any.
  rw::Rigidbody* carried() const { return carried_.get(); }

  void OnTriggerStay(rw::Collider& other) override;
  void OnTriggerExit(rw::Collider& other) override;
  void Validate(rw::Validator& v) const override;

 protected:
  void OnFixedUpdate() override;

 private:
  void Carry(rw::Rigidbody& body);
  void LetGo();
  rw::Ref<rw::Rigidbody> carried_;
  bool carriedWasKinematic_ = false;
};
