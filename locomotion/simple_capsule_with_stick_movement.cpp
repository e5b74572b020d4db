/*
 * Drives the body from two directions: the fixed step, which faces, walks and snap-turns it, and
 * the camera rig's anchorsUpdated event, which sets the rig's height and passes the news on. Both
 * event subscriptions are made in the first fixed step that finds the headset device initialized,
 * and OnDisable drops them. Facing changes come in two kinds: RotatePlayerToHmd holds the tracking
 * space still, while SnapTurn and ResetOrientation carry it along and report the move to the rig.
 */
#include "locomotion/simple_capsule_with_stick_movement.h"

#include "platform/core/validation.h"
#include "platform/interaction/teleport.h"
#include "platform/physics/rigidbody.h"
#include "platform/vr/camera_rig.h"
#include "platform/vr/vr_device.h"
#include "platform/vr/vr_input.h"

using rw::Quaternion;
using rw::Vector3;
using rw::vr::Button;
using rw::vr::Controller;

void SimpleCapsuleWithStickMovement::OnCreate() {
  body_ = GetComponent<rw::Rigidbody>();
  if (!CameraRig) CameraRig = GetComponentInChildren<rw::vr::CameraRig>(true);
  // ResetOrientation returns the body to this yaw, so it has to be read before anything turns the
  // body.
  InitialYRotation = transform().eulerAngles().y;
}

void SimpleCapsuleWithStickMovement::OnStart() {
  if (rw::vr::CameraRig* rig = CameraRig.get()) {
    rw::Transform& t = rig->transform();
    Vector3 p = t.localPosition();
    p.z = world().system<rw::vr::VrDevice>().userProfile().eyeDepth;
    t.setLocalPosition(p);
  }
}

void SimpleCapsuleWithStickMovement::OnDisable() {
  Unsubscribe();
  // Clearing the flag lets the first fixed step after a re-enable subscribe again.
  playerControllerEnabled = false;
}

// Releases through subscribedRig_ and not CameraRig, which may point to another rig by now.
// Zeroing the ids and the reference makes a second call do nothing.
void SimpleCapsuleWithStickMovement::Unsubscribe() {
  if (recenterSubscription_ != 0)
    world().system<rw::vr::VrDevice>().recentered.Unsubscribe(recenterSubscription_);
  if (rw::vr::CameraRig* rig = subscribedRig_.get())
    rig->anchorsUpdated.Unsubscribe(anchorsSubscription_);
  recenterSubscription_ = 0;
  anchorsSubscription_ = 0;
  subscribedRig_.reset();
}

void SimpleCapsuleWithStickMovement::OnFixedUpdate() {
  auto& device = world().system<rw::vr::VrDevice>();
  // The flag keeps this to one subscription per enabled period; without it each fixed step would
  // add another pair of callbacks.
  if (!playerControllerEnabled && device.initialized()) {
    recenterSubscription_ = device.recentered.Subscribe([this] { ResetOrientation(); }, this);
    if (rw::vr::CameraRig* rig = CameraRig.get()) {
      subscribedRig_ = rig;
      anchorsSubscription_ = rig->anchorsUpdated.Subscribe(
          [this](rw::vr::CameraRig& updated) { UpdateTransform(updated); }, this);
    }
    playerControllerEnabled = true;
  }

  // Raised here and again from UpdateTransform, so listeners hear it from both paths. Both
  // notifications come before this step's turning and walking.
  CameraUpdated.Raise();
  PreCharacterMove.Raise();
  if (HMDRotatesPlayer) RotatePlayerToHmd();

  if (EnableLinearMovement) {
    const rw::Vector2 stick = world().system<rw::vr::VrInput>().GetAxis2D(
        rw::vr::Axis2D::PrimaryThumbstick, Controller::Active);
    const rw::vr::CameraRig* rig = CameraRig.get();
    const rw::Transform* eye = rig ? rig->centerEyeAnchor.get() : nullptr;
    if (stick.sqrMagnitude() > 0 && eye) {
      const Quaternion yaw = Quaternion::Euler(0, eye->eulerAngles().y, 0);
      const Vector3 move = yaw * (Vector3::right() * stick.x + Vector3::forward() * stick.y);
      // The stick's length scales the step: a full push at Speed 1 with a 0.02 s fixed step moves
      // 0.02 m, half a push 0.01 m.
      const Vector3 step = move * (Speed * time().fixedDeltaTime);
      if (rw::Rigidbody* body = body_.get())
        body->MovePosition(body->position() + step);
      else
        transform().Translate(step, true);
    }
  }

  if (EnableRotation) SnapTurn();
}

void SimpleCapsuleWithStickMovement::SnapTurn() {
  const auto& input = world().system<rw::vr::VrInput>();
  // Mid-aim the aiming stick's direction picks the landing facing: its sideways push is not a
  // turn, and it must come back before it may turn afterwards. The other stick turns as ever.
  const rw::TeleportController* framework = teleport.get();
  const bool aiming = framework && framework->isActiveAndEnabled() &&
                      framework->currentState() != rw::TeleportState::Ready;
  const Controller sticks[2] = {Controller::LTouch, Controller::RTouch};
  const bool enabled[2] = {leftSnap, rightSnap};
  bool pushedLeft = false;
  bool pushedRight = false;
  for (int i = 0; i < 2; ++i) {
    const bool left = input.Get(Button::PrimaryThumbstickLeft, sticks[i]);
    const bool right = input.Get(Button::PrimaryThumbstickRight, sticks[i]);
    // The cast needs Hand to number left and right in the order of `sticks`. The order of these
    // tests matters: the mark is set while aiming, cleared once the stick has no sideways push,
    // and then decides whether the stick counts. A push held from the aim into the ready state
    // therefore stays ignored until it is let go.
    if (aiming && framework->aimingHand() == static_cast<rw::vr::Hand>(i)) aimStickHeld_[i] = true;
    if (!left && !right) aimStickHeld_[i] = false;
    if (!enabled[i] || aimStickHeld_[i]) continue;
    pushedLeft = pushedLeft || left;
    pushedRight = pushedRight || right;
  }
  // Re-arming needs both counted sticks at rest: holding one left and then pushing the other gives
  // no second turn. ReadyToSnapTurn starts false, so a stick already held at the start must be
  // released first.
  if (!pushedLeft && !pushedRight) {
    ReadyToSnapTurn = true;
    return;
  }
  if (!ReadyToSnapTurn) return;
  const rw::SceneObject* pivot = transformForSnap.get();
  const Vector3 at = pivot ? pivot->transform().position() : transform().position();
  rw::vr::CameraRig* rig = CameraRig.get();
  // Read before the rotation, because ReportSpaceMove is given the pose the rig had before the
  // turn.
  const auto before = rig ? rig->spacePose() : rw::vr::CameraRig::SpacePose{};
  // Left wins when both directions are pushed: -45 degrees by default, otherwise +45.
  transform().RotateAround(at, Vector3::up(), pushedLeft ? -RotationAngle : RotationAngle);
  if (rig) rig->ReportSpaceMove(before);
  ReadyToSnapTurn = false;
}

void SimpleCapsuleWithStickMovement::RotatePlayerToHmd() {
  rw::vr::CameraRig* rig = CameraRig.get();
  rw::Transform* eye = rig ? rig->centerEyeAnchor.get() : nullptr;
  rw::Transform* space = rig ? rig->trackingSpace.get() : nullptr;
  if (!eye || !space) return;
  const Quaternion target = Quaternion::Euler(0, eye->eulerAngles().y, 0);
  // Unchanged facings are not written: each write moves the body in the physics scene.
  if (Quaternion::Angle(transform().rotation(), target) < 1e-3f) return;
  // The tracking space hangs below the body and would turn with it, taking the camera's yaw along,
  // so the next call would chase a new target. With the body at 0 and the camera at 30 degrees,
  // the body goes to 30, the camera stays at 30, and the next call finds nothing to do.
  const Vector3 spacePosition = space->position();
  const Quaternion spaceRotation = space->rotation();
  transform().setRotation(target);
  space->SetPositionAndRotation(spacePosition, spaceRotation);
}

void SimpleCapsuleWithStickMovement::ResetOrientation() {
  // While HmdRotatesY holds, the body takes its yaw from the camera, so a stored yaw would be
  // overwritten at the next anchor update.
  if (!HmdResetsY || HmdRotatesY) return;
  rw::vr::CameraRig* rig = CameraRig.get();
  const auto before = rig ? rig->spacePose() : rw::vr::CameraRig::SpacePose{};
  Vector3 euler = transform().eulerAngles();
  euler.y = InitialYRotation;
  transform().setEulerAngles(euler);
  if (rig) rig->ReportSpaceMove(before);
}

void SimpleCapsuleWithStickMovement::UpdateTransform(rw::vr::CameraRig& rig) {
  // HmdRotatesY governs this path and HMDRotatesPlayer the fixed step; Teleported holds back the
  // turn here but not the one there.
  if (HmdRotatesY && !Teleported) RotatePlayerToHmd();
  rw::Transform& t = rig.transform();
  if (useProfileData) {
    // Saved once, before the first height change, so that switching useProfileData off can restore
    // the rig's own pose. The reset after restoring allows a fresh capture later.
    if (!InitialPose) InitialPose = Pose{t.localPosition(), t.localRotation()};
    const auto& device = world().system<rw::vr::VrDevice>();
    Vector3 p = t.localPosition();
    switch (device.trackingOriginType()) {
      case rw::vr::TrackingOrigin::EyeLevel:
        // An eye height of 1.75 m puts the rig at y = 0.75, measured from the body's origin 1 m
        // above the floor.
        p.y = device.userProfile().eyeHeight - 1;
        break;
      case rw::vr::TrackingOrigin::FloorLevel:
        p.y = -1;
        break;
    }
    if (!t.localPosition().ExactlyEquals(p)) t.setLocalPosition(p);
  } else if (InitialPose) {
    t.setLocalPosition(InitialPose->position);
    t.setLocalRotation(InitialPose->rotation);
    InitialPose.reset();
  }
  if (const rw::Transform* eye = rig.centerEyeAnchor.get()) CameraHeight = eye->localPosition().y;
  CameraUpdated.Raise();
  if (rw::Transform* space = rig.trackingSpace.get()) TransformUpdated.Raise(*space);
}

void SimpleCapsuleWithStickMovement::Validate(rw::Validator& v) const {
  v.Required(transformForSnap, "transformForSnap");
  v.Required(CameraRig, "CameraRig");
}
