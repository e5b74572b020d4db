#pragma once
// The pinball: notes when it lies in the start lane, marks itself stuck once it comes to rest
// anywhere else, and on a rescue (HaveBallFlyBack) flies to the return point over 2 s with its
// collider off, where it is launched again at once (the ball in play is not used up). A ball that
// comes to rest in the plunger lane is not stuck: the start button launches it from there.

#include "platform/core/world.h"

namespace rw {
class Rigidbody;
}
class PinballManager;

class PinballModifier : public rw::Behaviour {
 public:
  static constexpr float kRestSpeedSquared = 0.0001f;

  bool pinballAtStart = false;
  rw::Ref<rw::Transform> snapTo;  // "PINBALLReturnSpot"
  rw::Ref<rw::Rigidbody> body;
  float snapTime = 2;
  bool notActive = true;
  float dropTimer = 0;
  rw::Ref<PinballManager> pinballManager;  // on "PinballKestosGrp"
  bool pinballStuck = false;

  void HaveBallFlyBack();
  // The ball's speed is below the rest threshold (asleep, or as good as still).
  bool AtRest() const;
  void Validate(rw::Validator& v) const override;

 protected:
  void OnCreate() override;
  void OnUpdate() override;
  void OnFixedUpdate() override;
};
