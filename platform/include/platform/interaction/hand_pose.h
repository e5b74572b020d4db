#pragma once
// Poses a glove's index finger from its controller's index trigger: with the trigger free the
// finger points, pulling it curls the finger towards the palm. Each bone of `indexBones` turns
// about its own Z axis by `pointingDegrees` with the trigger free and by `curledDegrees` with it
// fully pulled (linear in between), so a bone's local rotation has a positive Z component while
// the finger points and a negative one once the pull passes the point where the two meet (a
// quarter of the travel with the defaults). The fingertip gate reads that sign.

#include <array>

#include "platform/core/run_order.h"
#include "platform/core/world.h"
#include "platform/vr/controls.h"

namespace rw {

namespace vr {
class VrInput;
}

class HandPose : public Behaviour {
 public:
  vr::Hand hand = vr::Hand::Right;
  // Proximal to distal; empty entries are skipped.
  std::array<Ref<Transform>, 3> indexBones;
  float pointingDegrees = 20;
  float curledDegrees = -60;

  // Before the behaviours that read the finger (the fingertip gate).
  int executionOrder() const override { return run_order::kHandPose; }

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  void Apply(float pull);

  vr::VrInput* input_ = nullptr;
  float applied_ = -1;  // the pull last written, -1 before the first
};

}  // namespace rw
