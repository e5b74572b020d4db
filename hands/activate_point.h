#pragma once
// The fingertip gate, on the pointer: every frame the pointer's capsule collider is on only
// while the finger points (the Z component of `pointChecker`'s local rotation, as a unit
// quaternion, is above 0) and the pointer's hand holds nothing. Needs a CapsuleCollider and a
// WhichHand on its own object.
//
// The glove's index finger bones turn about their own Z axis (HandPose): positive while the
// finger is stretched out, negative once it curls. A pointer made from a template cannot be
// given its glove's bone in advance, so an empty `pointChecker` is taken, at start, from the
// nearest ancestor named kPointCheckerBone (the proximal index bone).

#include "platform/core/world.h"

namespace rw {
class CapsuleCollider;
class Grabber;
}  // namespace rw
class WhichHand;

class ActivatePoint : public rw::Behaviour {
 public:
  rw::Ref<rw::Transform> pointChecker;

  static constexpr const char* kPointCheckerBone = "finger_index_0_r";

  void Validate(rw::Validator& v) const override;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  rw::Ref<rw::CapsuleCollider> capsule_;
  rw::Ref<WhichHand> whichHand_;
  rw::Ref<rw::Grabber> grabber_;
  rw::Ref<rw::SceneObject> grabberFrom_;  // the hand object grabber_ was looked up on
};
