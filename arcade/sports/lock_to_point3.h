#pragma once
// The pink penguin's lift: FirstFloatUp() makes it float (kinematic, no gravity) to its lift
// point over 2 s, hover there bobbing for 3 s (spinning faster and faster on the first lift
// only), then drop. The second lift goes to the second point. It does not move while held.

#include <cstdint>

#include "platform/core/maths.h"
#include "platform/core/world.h"

namespace rw {
class Grabbable;
class Rigidbody;
}  // namespace rw

class LockToPoint3 : public rw::Behaviour {
 public:
  static constexpr const char* kPenguinName = "PenguinStatuePink";
  static constexpr float kHoverSeconds = 3;

  rw::Ref<rw::Transform> snapTo;   // the current lift point
  rw::Ref<rw::Transform> snapTo2;  // the second lift point
  rw::Ref<rw::Rigidbody> body;     // fetched at creation
  float snapTime = 2;
  float dropTimer = -2;
  rw::Ref<rw::Grabbable> interactable;  // fetched at creation
  bool notActive = true;                // not floating
  bool hoverTime = false;               // hovering at the lift point
  float degreesPerSecond = 15;
  float amplitude = 0.05f;
  float frequency = 0.5f;
  float speed = 0;
  // Test switch: found set in a fixed step, it is cleared and FirstFloatUp() runs.
  bool testIt = false;
  float counter = 0;
  float startTime = 0;
  int32_t floatUpCounter = 0;
  rw::Vector3 posOffset;
  rw::Vector3 tempPos;

  void FirstFloatUp();
  rw::Routine WaitToStart();

  void Validate(rw::Validator& v) const override;

 protected:
  void OnCreate() override;
  void OnFixedUpdate() override;
};
