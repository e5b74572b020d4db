#pragma once
// On a glove model: gives it its fingertip pointer when the model is created. The model must be
// one of the four accepted gloves ("vr_glove_left_model_slim(Clone)", "vr_glove_left_model_slim
// 1(Clone)", "vr_glove_right_model_slim(Clone)", "vr_glove_right_model_slim 1(Clone)") and sit
// two levels below its hand object; the pointer is an instance of the `pointerTemplate` prefab
// under the model's index fingertip bone (rig_names::kLeftFingertipPath / kRightFingertipPath),
// keeping the template's local placement, and its WhichHand names the hand object. The camera rig
// above the model, if any, gets the pointer as that hand's fingertip (CameraRig::fingertip). Any other model gets no pointer, so it cannot press buttons.

#include <string>

#include "hands/rig_names.h"
#include "platform/core/world.h"

class AddPointerColldier : public rw::Behaviour {
 public:
  // The prefab the pointer is made from.
  std::string pointerTemplate = rig_names::kPointerTemplate;
  // The pointer made, and the fingertip bone it hangs from.
  rw::Ref<rw::SceneObject> pointerCollider;
  rw::Ref<rw::Transform> pointerColliderParent;

 protected:
  void OnCreate() override;
};
