#pragma once
// The smooth mover, on the rig root: moves the rig along the view with one thumbstick and turns
// it with the other, each stick ignored while its hand holds the handheld game console.
// Every frame:
//   - movement (with smooth movement on): the moving stick's y along the camera's yaw, stopped by
//     a sweep of the head's body that meets something within `distance`; the stick value is
//     used twice (as the direction's length and as the speed), so the distance per second grows
//     with the square of the deflection up to `maxSpeed`;
//   - turning (with smooth turning on, and smooth movement on or the teleport framework in its
//     ready state): the turning stick's x turns the rig about the vertical through the head,
//     clockwise seen from above for a push to the right.
// Disabled in teleport mode with snap turning; the rig setup enables it.

#include "platform/core/world.h"

namespace rw {
class Grabbable;
class Grabber;
class Rigidbody;
class TeleportController;
}  // namespace rw

// The name of the handheld game console: a stick is ignored while its hand holds it.
inline constexpr const char* kGameDudeName = "gamedude";

class MovePlayerOculus : public rw::Behaviour {
 public:
  rw::Vector2 moveValueLeft;            // this frame's left primary thumbstick
  rw::Vector2 moveValueRight;           // this frame's right primary thumbstick
  rw::Vector2 moveValue;                // the value in use: y moves, x turns; kept between frames
  float maxSpeed = 2.5f;                // metres per second (from the comfort settings)
  float sensitivity = 2.5f;             // metres per second per unit of stick (scene data)
  rw::Ref<rw::Rigidbody> head;          // swept for obstacles; the turning pivot
  rw::Ref<rw::Transform> hmdTransform;  // the headset camera: the view direction
  float distance = 0.3f;                // obstacle test distance in metres (scene data)
  bool smoothLocomotionOn = false;
  bool smoothTurning = false;
  bool leftHandSmooth = true;  // the left stick moves and the right one turns
  float maxSpeedTurning = 30;
  float sensitivityTurning = 30;
  float speed = 0;         // this frame's movement speed
  float speedTurning = 0;  // this frame's turning speed, degrees per second
  float turnAmount = 0;    // this frame's turn, degrees
  bool gameDudeInLeftHand = false;
  bool gameDudeInRightHand = false;
  rw::Ref<rw::Grabber> leftHand;
  rw::Ref<rw::Grabber> rightHand;
  rw::Ref<rw::TeleportController> locoTeleport;

  void Validate(rw::Validator& v) const override;

 protected:
  void OnUpdate() override;

 private:
  // Whether `hand` holds the console; the name is compared only when the held object changes.
  bool HoldsGameDude(rw::Grabber* hand, rw::Ref<rw::Grabbable>& lastHeld, bool& lastAnswer);
  void Move(rw::Vector2 stick);
  void Turn(rw::Vector2 stick);

  rw::Ref<rw::Grabbable> leftHeld_;
  rw::Ref<rw::Grabbable> rightHeld_;
  bool leftIsGameDude_ = false;
  bool rightIsGameDude_ = false;
};
