#include "platform/interaction/hand_pose.h"

#include "platform/vr/vr_input.h"

namespace rw {

void HandPose::OnCreate() {
  input_ = &world().system<vr::VrInput>();
  Apply(0);
}

void HandPose::OnUpdate() {
  const vr::Controller controller =
      hand == vr::Hand::Left ? vr::Controller::LTouch : vr::Controller::RTouch;
  Apply(input_->GetAxis1D(vr::Axis1D::PrimaryIndexTrigger, controller));
}

void HandPose::Apply(float pull) {
  // Only a change is written: every write moves the pointer's collider in the physics scene.
  if (pull == applied_) return;
  applied_ = pull;
  const float degrees = math::LerpUnclamped(pointingDegrees, curledDegrees, math::Clamp01(pull));
  const Quaternion rotation = Quaternion::AngleAxis(degrees, Vector3::forward());
  for (const Ref<Transform>& bone : indexBones)
    if (Transform* b = bone.get()) b->setLocalRotation(rotation);
}

}  // namespace rw
