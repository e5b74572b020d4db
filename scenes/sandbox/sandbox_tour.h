#pragma once
// A scripted visit of the sandbox for headless runs: it plays the player through the same input a
// headset would give (head and hand poses, grip, stick), logging each step: press the button,
// grab the ball and throw it, teleport, take the headset off and on (the game pauses), walk
// through the doorway, and quit once the annex is reached. The tour survives the scene change it
// causes.

#include "platform/core/world.h"

namespace scenes {
struct PlayerRig;
}

class SandboxTour : public rw::Behaviour {
 public:
  float stepSeconds = 0.5f;  // pause between steps

 protected:
  void OnStart() override;

 private:
  rw::Routine Visit();
  // Moves a hand so that `handPart` (a part of that hand: its fingertip or its grab volume)
  // arrives at `worldTarget`, over `seconds`.
  rw::Routine Reach(bool left, rw::Transform* handPart, rw::Vector3 worldTarget, float seconds);
  rw::Vector3 ToTracking(rw::Vector3 world) const;
  void SetHand(bool left, rw::Vector3 trackingPosition);

  rw::Ref<rw::Transform> trackingSpace_;
  rw::Vector3 handPosition_[2];
  rw::Quaternion handRotation_;
};
