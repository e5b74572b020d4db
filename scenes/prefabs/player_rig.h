#pragma once
// The player rig every playable scene carries, built in code and registered as the prefab
// "PlayerRig":
//
//   "PlayerRig"                          rig root and body: kinematic Rigidbody, trigger capsule
//                                        2 m tall centred on the origin (MoveCapsule keeps it
//                                        under the head), SimpleCapsuleWithStickMovement,
//                                        MovePlayerOculus, LocomotionController, LocomotionSetup
//     "CameraRig"                        rw::vr::CameraRig (1 m below the body's origin for the
//                                        floor-level origin, eye depth forward)
//       "TrackingSpace"
//         "CenterEyeAnchor"              the headset camera; ScreenFader; kinematic Rigidbody
//                                        with a solid sphere (the head the smooth mover sweeps)
//           "HeadCollider"               trigger sphere r 0.11; CollideWithStuffOculus (hats,
//                                        "HeadFade" blackout, the toy headset)
//             "HatPlacement"             where a worn hat sits; "HatPlacement2" the helmet
//             "HelmetLamp"               spot Light, on while the hockey helmet is worn
//             "CyberWorldLoader"         MySceneLoader, sceneAfter "CyberWorld"
//         "BodyCollider"                 tag "ThePlayer"; trigger capsule; OculusBodyCollider
//         "LeftHandAnchor"
//           "CustomHandLeft"             Grabber, OculusHaptic (LTouch), kinematic Rigidbody
//             "GrabVolume"               trigger sphere in the palm: finds grab points
//             "HandColliderLeft"         tag "LeftHand"; trigger box around the palm
//             "HandJoyColliderLeft"      trigger sphere the joysticks watch
//             "HandModelLeft"            the grabber's handModel
//               "vr_glove_left_model_slim(Clone)"   AddPointerColldier, HandPose, renderers
//                 "slim_l/Root/wrist_r/finger_index_meta_r/finger_index_0_r/finger_index_1_r/
//                  finger_index_2_r/finger_index_r_end"
//                   "PointerCollider(Clone)"          tag "Finger"; trigger capsule along the
//                                                     finger; WhichHand; ActivatePoint
//         "RightHandAnchor"
//           "CustomHandRight"            the same, mirrored ("slim_r/...", "RightHand", RTouch)
//     "Teleport"                         TeleportController (aims with the left stick),
//                                        TeleportAimHandler, TeleportTransitionInstant; marker
//                                        and arc (see platform/interaction/teleport_builder.h)
//
// The root's origin is the body's: it stands kBodyHeight above the floor (the teleport lands it
// at kLandingHeight). The comfort settings configure the rig when its scene starts.
// The hand objects ride their anchors, so each grabber's parent is the tracked hand position.
// Every hand collider is a trigger: hands detect, they do not shove. The gloves are instances of
// the prefabs "vr_glove_left_model_slim" and "vr_glove_right_model_slim"; the pointer, of
// "PointerCollider". Its gate reads "finger_index_0_r", whose local rotation's Z component is
// positive while the finger points (HandPose curls it with the index trigger).

#include "hands/rig_names.h"
#include "platform/core/world.h"
#include "platform/vr/controls.h"

namespace rw {
class CapsuleCollider;
class Collider;
class Grabber;
class Rigidbody;
class ScreenFader;
class SphereCollider;
namespace vr {
class CameraRig;
}
}  // namespace rw
class LocomotionController;
class LocomotionSetup;
class MovePlayerOculus;
class MoveCapsule;
class CollideWithStuffOculus;
class OculusBodyCollider;
class OculusHaptic;
class SimpleCapsuleWithStickMovement;
class TeleportAimHandler;
class TeleportTransitionInstant;
namespace rw {
class TeleportController;
}

namespace scenes {

inline constexpr const char* kPlayerRigPrefab = "PlayerRig";
inline constexpr const char* kPointerPrefab = rig_names::kPointerTemplate;
inline constexpr const char* kLeftGlovePrefab = "vr_glove_left_model_slim";
inline constexpr const char* kRightGlovePrefab = "vr_glove_right_model_slim";
// Height of the body's origin above the floor: half the 2 m body capsule.
inline constexpr float kBodyHeight = 1.0f;

struct HandRig {
  rw::vr::Hand hand = rw::vr::Hand::Left;
  rw::Ref<rw::SceneObject> object;  // "CustomHandLeft" / "CustomHandRight"
  rw::Ref<rw::Grabber> grabber;
  rw::Ref<OculusHaptic> haptic;
  rw::Ref<rw::Rigidbody> body;
  rw::Ref<rw::SphereCollider> grabVolume;
  rw::Ref<rw::Collider> handCollider;  // tagged "LeftHand" / "RightHand"
  rw::Ref<rw::Collider> joyCollider;   // "HandJoyColliderLeft" / "HandJoyColliderRight"
  rw::Ref<rw::SceneObject> model;      // the glove's parent: the grabber's handModel
  rw::Ref<rw::SceneObject> glove;      // "vr_glove_..._model_slim(Clone)"

  // The fingertip pointer "PointerCollider(Clone)": the glove makes it when it is created, so
  // it exists once the build that made the rig has ended.
  rw::SceneObject* pointer() const;
};

struct PlayerRig {
  rw::Ref<rw::SceneObject> root;
  rw::Ref<rw::vr::CameraRig> cameraRig;
  rw::Ref<rw::Transform> trackingSpace;
  rw::Ref<rw::SceneObject> centerEye;  // "CenterEyeAnchor"
  rw::Ref<rw::ScreenFader> fader;
  rw::Ref<CollideWithStuffOculus> headVolume;  // on "HeadCollider"
  rw::Ref<rw::SceneObject> body;  // "BodyCollider"
  rw::Ref<OculusBodyCollider> bodyCollider;
  rw::Ref<rw::CapsuleCollider> bodyCapsule;
  // Locomotion, on the root unless said otherwise.
  rw::Ref<rw::Rigidbody> rootBody;
  rw::Ref<rw::CapsuleCollider> character;  // the body capsule the teleport moves
  rw::Ref<rw::Rigidbody> head;             // on "CenterEyeAnchor"
  rw::Ref<SimpleCapsuleWithStickMovement> snapTurner;
  rw::Ref<MoveCapsule> moveCapsule;
  rw::Ref<MovePlayerOculus> mover;
  rw::Ref<LocomotionController> locomotion;
  rw::Ref<LocomotionSetup> setup;
  rw::Ref<rw::TeleportController> teleport;  // on "Teleport"
  rw::Ref<TeleportAimHandler> aimHandler;
  rw::Ref<TeleportTransitionInstant> transition;
  HandRig left;
  HandRig right;

  HandRig& hand(rw::vr::Hand h) { return h == rw::vr::Hand::Left ? left : right; }
  const HandRig& hand(rw::vr::Hand h) const { return h == rw::vr::Hand::Left ? left : right; }
};

// Registers the rig, glove and pointer prefabs; prefabs of those names already registered are
// kept. Call it before a scene or prefab build that makes the rig.
void RegisterPlayerRigPrefabs(rw::World& world);

// Builds the rig below (and onto) `root`, registering any missing prefab first (outside a
// prefab build of the rig itself, where they all exist already).
PlayerRig BuildPlayerRig(rw::SceneObject& root);

// Creates a rig root named "PlayerRig" standing at the floor point `position` (the root, the
// body's origin, goes kBodyHeight above it), in one build.
PlayerRig CreatePlayerRig(rw::World& world, rw::Vector3 position = rw::Vector3::zero(),
                          rw::Quaternion rotation = rw::Quaternion::identity());

// The parts of a rig built earlier (a "PlayerRig(Clone)" from the prefab, say), found by name.
PlayerRig FindPlayerRig(rw::SceneObject& root);

}  // namespace scenes
