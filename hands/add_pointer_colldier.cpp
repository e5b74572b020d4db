#include "hands/add_pointer_colldier.h"

#include <string_view>

#include "hands/which_hand.h"
#include "platform/core/log.h"

void AddPointerColldier::OnCreate() {
  const std::string_view model = sceneObject().name();
  const char* path = nullptr;
  if (model == "vr_glove_left_model_slim(Clone)" || model == "vr_glove_left_model_slim 1(Clone)")
    path = kLeftFingertipPath;
  else if (model == "vr_glove_right_model_slim(Clone)" ||
           model == "vr_glove_right_model_slim 1(Clone)")
    path = kRightFingertipPath;
  if (!path) {
    rw::LogWarning("No fingertip pointer for the hand model ", sceneObject().path());
    return;
  }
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
  rw::Transform* parent = transform().parent();
  rw::Transform* hand = parent ? parent->parent() : nullptr;
  if (WhichHand* which = pointer->GetComponent<WhichHand>())
    which->handObject = hand ? &hand->sceneObject() : nullptr;
}
