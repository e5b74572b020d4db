#include "scenes/title/vcr_flap_pose.h"

#include "platform/media/animation.h"

float VcrFlapPose::angle() const {
  if (!flap) return 0;
  if (flap->IsInState("DVDOpen")) return openDegrees * flap->stateProgress();
  if (flap->IsInState("DVDClose")) return openDegrees * (1 - flap->stateProgress());
  return 0;
}

void VcrFlapPose::OnLateUpdate() {
  // Negative about X swings the lower edge into the recorder.
  transform().setLocalRotation(rw::Quaternion::Euler(-angle(), 0, 0));
}
