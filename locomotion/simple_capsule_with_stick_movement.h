#pragma once
// The snap turner, on the body (the object whose capsule the teleport moves; the camera rig
// hangs below it). Every fixed step it keeps the body facing the camera's yaw without moving the
// view, optionally walks with the active controller's stick, and snap-turns by `RotationAngle`
// when an enabled stick is pushed left or right; the stick must come back before the next turn.
// While the teleport framework is in the middle of a sequence (aiming, where the stick's direction
// picks the landing facing) the aiming stick does not snap-turn, and a push of it held then counts
// only after a return; the other stick snap-turns as ever.
// Each time the camera rig has updated its anchors it lifts the rig to the profile's height
// (half the 2 m capsule below the body's origin for a floor-level origin).

#include <optional>

#include "platform/core/world.h"
#include "platform/vr/notification.h"

namespace rw {
class Rigidbody;
class TeleportController;
namespace vr {
class CameraRig;
}
}  // namespace rw

class SimpleCapsuleWithStickMovement : public rw::Behaviour {
 public:
  struct Pose {
    rw::Vector3 position;
    rw::Quaternion rotation;
  };

  bool EnableLinearMovement = true;
  bool EnableRotation = true;
  bool HMDRotatesPlayer = true;
  bool HmdResetsY = true;
  bool HmdRotatesY = true;
  bool useProfileData = true;
  float RotationAngle = 45;  // degrees per snap (from the comfort settings)
  float Speed = 1;           // metres per second of the own stick movement (scene data)
  bool leftSnap = true;      // the left stick snap-turns
  bool rightSnap = true;     // the right stick snap-turns
  rw::Ref<rw::SceneObject> transformForSnap;  // the pivot of snap turns
  // The headset camera rig; null: the first one among this object's children, found at creation.
  rw::Ref<rw::vr::CameraRig> CameraRig;
  bool ReadyToSnapTurn = false;
  float InitialYRotation = 0;       // the body's yaw at creation
  std::optional<Pose> InitialPose;  // the camera rig's local pose, while profile data is used
  float CameraHeight = 0;
  bool Teleported = false;
  bool playerControllerEnabled = false;
  // The rig's teleport framework, if any: its aiming stick does not snap-turn mid-aim.
  rw::Ref<rw::TeleportController> teleport;

  rw::vr::Notification<> CameraUpdated;
  rw::vr::Notification<> PreCharacterMove;
  rw::vr::Notification<rw::Transform&> TransformUpdated;  // the tracking space

  void Validate(rw::Validator& v) const override;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDisable() override;
  void OnFixedUpdate() override;

 private:
  void ResetOrientation();
  void UpdateTransform(rw::vr::CameraRig& rig);
  // Turns the body to the camera's yaw and puts the tracking space back where it was.
  void RotatePlayerToHmd();
  void SnapTurn();
  void Unsubscribe();

  rw::Ref<rw::Rigidbody> body_;
  rw::Ref<rw::vr::CameraRig> subscribedRig_;
  // Per stick (left, right): it aimed a teleport and has not come back to rest since.
  bool aimStickHeld_[2] = {false, false};
  int recenterSubscription_ = 0;
  int anchorsSubscription_ = 0;
};
