#pragma once
// The tracked camera rig: the object that carries the headset camera and both hands.
//
//   rig root (CameraRig)
//     "TrackingSpace"        the runtime's tracking space; the game may move or turn it
//       "CenterEyeAnchor"    the head (the headset camera sits here)
//       "LeftHandAnchor"     the left controller
//       "RightHandAnchor"    the right controller
//
// Every frame, in the Input phase, VrDevice writes the tracked poses (tracking-space
// coordinates, after recentring) into the anchors' local positions and rotations and then raises
// `anchorsUpdated`. Only the anchors are written: the rig root and the tracking space belong to
// the game. An anchor whose device is not tracked keeps its last pose. Anchors that were removed
// from the world are skipped.

#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/vr/controls.h"
#include "platform/vr/notification.h"
#include "platform/vr/rig_jump.h"

namespace rw::vr {

class CameraRig : public Component {
 public:
  // Found by name under the rig's object when the rig is created, or created there if absent.
  Ref<Transform> trackingSpace;
  Ref<Transform> centerEyeAnchor;
  Ref<Transform> leftHandAnchor;
  Ref<Transform> rightHandAnchor;
  // Each hand's fingertip pointer, below its anchor: set by the game's hand rig when it makes the
  // pointer, empty until then. Backends (the desktop simulator) and the scripted player read it
  // instead of searching the rig for an object name.
  Ref<Transform> leftFingertip;
  Ref<Transform> rightFingertip;

  // Raised after each anchor update, with this rig.
  Notification<CameraRig&> anchorsUpdated;
  // Raised right after everything the rig carries jumped (world poses before -> after): the
  // teleport's landing, a snap turn, a recentre. Smooth movement is no jump.
  Notification<const RigJump&> jumped;

  // For the code that jumps the rig: call once the jump is done. The tracking space's world
  // pose taken before the move gives the jump.
  void ReportJump(const RigJump& jump) { jumped.Raise(jump); }
  // The tracking space's world pose, for ReportSpaceMove; identity without a tracking space.
  struct SpacePose {
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
  };
  SpacePose spacePose() const;
  // Reports the jump from `before` to where the tracking space stands now (nothing when it
  // did not move).
  void ReportSpaceMove(const SpacePose& before);

  Transform* handAnchor(Hand hand) const {
    return hand == Hand::Left ? leftHandAnchor.get() : rightHandAnchor.get();
  }
  Transform* fingertip(Hand hand) const {
    return hand == Hand::Left ? leftFingertip.get() : rightFingertip.get();
  }
  void setFingertip(Hand hand, Transform* tip) {
    (hand == Hand::Left ? leftFingertip : rightFingertip) = tip;
  }

  // Builds the standard hierarchy under `root` (reusing children that already have the standard
  // names) and adds the rig to it; returns the existing rig if `root` has one.
  static CameraRig* Build(SceneObject& root);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class VrDevice;
  void EnsureAnchors();
  bool registered_ = false;
};

}  // namespace rw::vr
