#pragma once
// Puts guns in the player's hands. MakeGunHandsYea (the start timeline) swaps both plain hand
// models for the gun hand models. GunPickUpTime runs on the pedestal gun once it hangs under the
// holder of the hand that took it ("RightHand" or "LeftHand"): that hand's controller model goes,
// its gun hand model comes, the pedestal gun's model goes, and the "Highlighter" and the pedestal
// gun itself are destroyed.

#include "platform/core/world.h"

class GunPickUp : public rw::Behaviour {
 public:
  static constexpr const char* kRightHolder = "RightHand";
  static constexpr const char* kLeftHolder = "LeftHand";
  static constexpr const char* kRightControllerModel = "RightRenderModel Slim(Clone)";
  static constexpr const char* kLeftControllerModel = "LeftRenderModel Slim(Clone)";
  static constexpr const char* kHighlighter = "Highlighter";

  rw::Ref<rw::SceneObject> rightHandGun;
  rw::Ref<rw::SceneObject> leftHandGun;
  rw::Ref<rw::SceneObject> rightHand;
  rw::Ref<rw::SceneObject> leftHand;
  rw::Ref<rw::SceneObject> gunModel;
  rw::Ref<rw::SceneObject> highlight;  // the last object looked up for hiding

  void MakeGunHandsYea();
  void GunPickUpTime();

  void Validate(rw::Validator& v) const override;
};
