#pragma once
// The drain: a pinball falling in is removed; 1.5 s later the ball is counted and a fresh one
// (from the pool) waits in the plunger lane.

#include "platform/core/world.h"

namespace rw {
struct Prefab;
}
class PinballManager;

class BottomScript : public rw::Behaviour {
 public:
  static constexpr float kReturnSeconds = 1.5f;

  rw::Ref<rw::SceneObject> pinBall;
  const rw::Prefab* ball = nullptr;  // the ball template
  rw::Ref<rw::Transform> ballPlace;  // where a fresh ball is made (the plunger lane)
  rw::Ref<PinballManager> pinballManager;

  void OnTriggerEnter(rw::Collider& other) override;
  rw::Routine ReturnPinball();
  void Validate(rw::Validator& v) const override;
};
