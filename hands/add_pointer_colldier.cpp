/*
 * Picks side and bone path from the model's name, hangs a pointer on that bone, then tells the
 * pointer its hand and the camera rig its fingertip. A failed step ends the work, leaving the
 * later ones undone.
 */
#include "hands/add_pointer_colldier.h"

#include <string_view>

#include "hands/rig_names.h"
#include "hands/which_hand.h"
#include "platform/core/log.h"
#include "platform/vr/camera_rig.h"

void AddPointerColldier::OnCreate() {
  const std::string_view model = sceneObject().name();
  const char* path = nullptr;
  rw::vr::Hand side = rw::vr::Hand::Left;
  if (model == rig_names::kLeftGlove || model == rig_names::kLeftGloveSpare) {
    path = rig_names::kLeftFingertipPath;
  } else if (model == rig_names::kRightGlove || model == rig_names::kRightGloveSpare) {
    path = rig_names::kRightFingertipPath;
    side = rw::vr::Hand::Right;
  }
  if (!path) {
    rw::LogWarning("No fingertip pointer for the hand model ", sceneObject().path());
    return;
  }
  // The path is followed from the model down, so renaming a bone along it leaves the glove without
  // a pointer.
  rw::Transform* bone = transform().Find(path);
  if (!bone) {
    rw::LogWarning("Hand model ", sceneObject().path(), " has no fingertip bone ", path);
    return;
  }
  const rw::Prefab* prefab = world().FindPrefab(pointerTemplate);
  if (!prefab) {
    rw::LogError("Hand model ", sceneObject().path(), ": no pointer template \"", pointerTemplate,
                 "\"");
    return;
  }
  pointerColliderParent = bone;
  rw::SceneObject* pointer = world().Instantiate(prefab, bone);
  pointerCollider = pointer;
  if (!pointer) return;
  // Two steps up, model to parent to hand object; if either is absent, handObject is left null.
  rw::Transform* parent = transform().parent();
  rw::Transform* hand = parent ? parent->parent() : nullptr;
  // Set after the pointer exists, which suits ActivatePoint because it reads handObject every
  // frame.
  if (WhichHand* which = pointer->GetComponent<WhichHand>())
    which->handObject = hand ? &hand->sceneObject() : nullptr;
  // The camera rig keeps the fingertip for those outside the game that follow it.
  if (rw::vr::CameraRig* rig = GetComponentInParent<rw::vr::CameraRig>())
    rig->setFingertip(side, &pointer->transform());
}
