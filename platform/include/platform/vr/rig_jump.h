#pragma once
// A discontinuous move of everything a camera rig carries (head, hands and what the hands hold):
// a teleport, a snap turn, a recentre. It maps world positions and rotations from before the jump
// to after it. Listeners of CameraRig::jumped use it to carry held objects along and to keep a
// jump out of anything measured from the hands' motion (a throw).

#include "platform/core/maths.h"

namespace rw::vr {

struct RigJump {
  Quaternion rotation = Quaternion::identity();
  Vector3 translation = Vector3::zero();

  Vector3 Apply(Vector3 point) const { return rotation * point + translation; }
  Quaternion Apply(Quaternion q) const { return (rotation * q).normalized(); }
  // This jump after `first`.
  RigJump After(const RigJump& first) const {
    return {(rotation * first.rotation).normalized(), rotation * first.translation + translation};
  }
  RigJump Inverse() const {
    const Quaternion back = Quaternion::Inverse(rotation);
    return {back, back * -translation};
  }
  // The jump that takes a frame posed at (fromPosition, fromRotation) to (toPosition,
  // toRotation), and with it everything fixed in that frame.
  static RigJump Between(Vector3 fromPosition, Quaternion fromRotation, Vector3 toPosition,
                         Quaternion toRotation) {
    RigJump j;
    j.rotation = (toRotation * Quaternion::Inverse(fromRotation)).normalized();
    j.translation = toPosition - j.rotation * fromPosition;
    return j;
  }
};

}  // namespace rw::vr
