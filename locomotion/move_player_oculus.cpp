/*
 * Turns the two thumbstick readings of a frame into a shift and a turn of this object's transform.
 * OnUpdate refreshes the console flags first, since they decide which stick counts as zero, then
 * hands one stick to Move and the other to Turn. The speeds and stick values stay in public fields
 * between frames.
 */
#include "locomotion/move_player_oculus.h"

#include "platform/core/validation.h"
#include "platform/interaction/grabbable.h"
#include "platform/interaction/grabber.h"
#include "platform/interaction/teleport.h"
#include "platform/physics/rigidbody.h"
#include "platform/vr/vr_input.h"

using rw::Vector2;
using rw::Vector3;
using rw::vr::Axis2D;
using rw::vr::Controller;

// Keeps one cached answer per hand, so lastHeld and lastAnswer must belong to the same hand.
// Renaming an object while it stays held goes unnoticed. An empty hand gives false.
bool MovePlayerOculus::HoldsGameDude(rw::Grabber* hand, rw::Ref<rw::Grabbable>& lastHeld,
                                     bool& lastAnswer) {
  rw::Grabbable* held = hand ? hand->grabbedObject() : nullptr;
  if (held != lastHeld.get()) {
    lastHeld = held;
    lastAnswer = held && held->sceneObject().name() == kGameDudeName;
  }
  return held && lastAnswer;
}

void MovePlayerOculus::OnUpdate() {
  if (!smoothLocomotionOn && !smoothTurning) return;
  gameDudeInLeftHand = HoldsGameDude(leftHand.get(), leftHeld_, leftIsGameDude_);
  gameDudeInRightHand = HoldsGameDude(rightHand.get(), rightHeld_, rightIsGameDude_);

  const auto& input = world().system<rw::vr::VrInput>();
  moveValueLeft = input.GetAxis2D(Axis2D::PrimaryThumbstick, Controller::LTouch);
  moveValueRight = input.GetAxis2D(Axis2D::PrimaryThumbstick, Controller::RTouch);
  // A hand holding the console plays with its stick: that stick neither moves nor turns.
  const Vector2 left = gameDudeInLeftHand ? Vector2::zero() : moveValueLeft;
  const Vector2 right = gameDudeInRightHand ? Vector2::zero() : moveValueRight;

  if (smoothLocomotionOn) Move(leftHandSmooth ? left : right);
  // A missing locoTeleport counts as ready. With smooth movement on, turning ignores the teleport
  // state.
  const bool ready = !locoTeleport || locoTeleport->currentState() == rw::TeleportState::Ready;
  if (smoothTurning && (smoothLocomotionOn || ready)) Turn(leftHandSmooth ? right : left);
}

void MovePlayerOculus::Move(Vector2 stick) {
  const rw::Transform* hmd = hmdTransform.get();
  if (!hmd || stick.y == 0) return;
  const float dt = time().deltaTime;
  rw::Rigidbody* body = head.get();
  rw::RaycastHit hit;
  // Only the sweep in the direction of travel matters: the other one cannot allow a move.
  const Vector3 facing = stick.y > 0 ? hmd->forward() : -hmd->forward();
  if (body && body->SweepTest(facing, hit, distance)) return;
  moveValue.y = stick.y;
  // With stick y 0.5 and the default sensitivity, v is 0.5 long and speed is 1.25, so a level view
  // gives 0.625 m/s. Looking steeply up or down shortens the projection and slows the step.
  const Vector3 v = hmd->TransformDirection({0, 0, moveValue.y});
  if (moveValue.y > 0) {
    speed = rw::math::Clamp(moveValue.y * sensitivity, 0.0f, maxSpeed);
    transform().Translate(Vector3::ProjectOnPlane(v, Vector3::up()) * (speed * dt), true);
  } else {
    // Both factors change sign here: at y = -0.5, -v points forward and speed is -1.25, so the
    // product still goes backwards.
    speed = rw::math::Clamp(moveValue.y * sensitivity, -maxSpeed, 0.0f);
    transform().Translate(Vector3::ProjectOnPlane(-v, Vector3::up()) * (speed * dt), true);
  }
}

void MovePlayerOculus::Turn(Vector2 stick) {
  if (stick.x > 0) {
    moveValue.x = stick.x;
    speedTurning = rw::math::Clamp(stick.x * sensitivityTurning, 0.0f, maxSpeedTurning);
  } else if (stick.x < 0) {
    moveValue.x = stick.x;
    speedTurning = rw::math::Clamp(stick.x * sensitivityTurning, -maxSpeedTurning, 0.0f);
  } else {
    return;
  }
  turnAmount = speedTurning * time().deltaTime;
  // Pivoting on the head keeps the player in place; turning about the rig's origin would swing a
  // player who stands away from it.
  const rw::Transform* pivot = head ? &head->transform() : hmdTransform.get();
  const Vector3 at = pivot ? pivot->position() : transform().position();
  transform().RotateAround(at, Vector3::up(), turnAmount);
}

void MovePlayerOculus::Validate(rw::Validator& v) const {
  v.Required(head, "head");
  v.Required(hmdTransform, "hmdTransform");
  v.Required(leftHand, "leftHand");
  v.Required(rightHand, "rightHand");
  v.Required(locoTeleport, "locoTeleport");
}
