#pragma once
// The player rig's link to the teleport framework and the game's landing rule. The framework
// would put the body's origin on the chosen spot; the game puts the player's head there instead,
// keeping where the player stands in the play area, and sets the body's origin to a fixed
// height:
//   1. the body turns to the landing rotation;
//   2. the head's horizontal offset from the body is measured in that new facing;
//   3. the body goes to (marker.x + dx, kLandingHeight, marker.z + dz), the marker being the
//      destination's orientation indicator, whatever the marker's own height;
// the Teleported listeners hear (body, position, rotation) just before the body moves.

#include "platform/interaction/teleport.h"

namespace rw {
class CapsuleCollider;
}
class SimpleCapsuleWithStickMovement;

// World height of the body's origin after every teleport: the 2 m capsule centred on it.
inline constexpr float kLandingHeight = 0.95f;

class LocomotionController : public rw::TeleportLandingPolicy {
 public:
  // The headset camera rig; null: the first camera rig of the scene, looked up at start.
  rw::Ref<rw::vr::CameraRig> CameraRig;
  // The body's capsule collider; its object is what the teleport moves and turns.
  rw::Ref<rw::CapsuleCollider> bodyCapsule;
  rw::Ref<SimpleCapsuleWithStickMovement> PlayerController;  // the snap turner
  rw::Ref<rw::SceneObject> actualCamera;  // the headset camera: the player's head
  // The framework this rig drives; its body, head, camera rig and landing policy are filled in.
  rw::Ref<rw::TeleportController> teleport;

  void Land(rw::TeleportController& controller, const rw::TeleportLanding& landing) override;

  void Validate(rw::Validator& v) const override;

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  void Connect();
};
