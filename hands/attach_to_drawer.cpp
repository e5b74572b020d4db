/*
 * Reparents grabbable objects according to what sits above them in the hierarchy. While an object
 * stays inside, it is tested every time until it has a drawer above it; on exit it is detached
 * only if it still has one.
 */
#include "hands/attach_to_drawer.h"

#include "hands/rig_names.h"
#include "platform/core/validation.h"
#include "platform/interaction/grabbable.h"
#include "platform/physics/collider.h"

bool AttachToDrawer::FindParentIsDrawer(const rw::SceneObject& object) {
  for (const rw::Transform* t = object.transform().parent(); t; t = t->parent())
    if (t->sceneObject().tag() == "Drawer") return true;
  return false;
}

bool AttachToDrawer::FindParentIsHand(const rw::SceneObject& object) {
  for (const rw::Transform* t = object.transform().parent(); t; t = t->parent()) {
    const std::string& name = t->sceneObject().name();
    if (name == rig_names::kHandLeft || name == rig_names::kHandRight) return true;
  }
  return false;
}

rw::SceneObject* AttachToDrawer::FindParentWithScript(rw::SceneObject& object) {
  // Starts at the object itself, unlike the two tests above, because the collider may sit on the
  // grabbable or on a child of it.
  for (rw::Transform* t = &object.transform(); t; t = t->parent())
    if (t->sceneObject().GetComponent<rw::Grabbable>()) return &t->sceneObject();
  return nullptr;
}

void AttachToDrawer::OnTriggerEnter(rw::Collider& other) {
  if (other.sceneObject().tag() == "Hat") return;
  newObjectToCheck = true;
}

void AttachToDrawer::OnTriggerStay(rw::Collider& other) {
  rw::SceneObject& o = other.sceneObject();
  if (o.tag() == "Hat") return;
  parentedToDrawer = FindParentIsDrawer(o);
  // An object already in a drawer ends here, so parenting happens once and not on every stay call.
  if (parentedToDrawer) return;
  parentedToHand = FindParentIsHand(o);
  // A carried object is passed over, and taken in by the first stay call after the hand lets go.
  if (parentedToHand) return;
  rw::SceneObject* owner = FindParentWithScript(o);
  rw::SceneObject* drawer = parentObject.get();
  if (!owner || !drawer) return;
  // The drawer's own grabbable parts (its handle drive) touch the volume too: an owner that is
  // the moving part or one of its ancestors would be parented under itself.
  for (const rw::Transform* t = &drawer->transform(); t; t = t->parent())
    if (&t->sceneObject() == owner) return;
  newObjectToCheck = false;
  owner->transform().SetParent(&drawer->transform(), true);
  objectToParent = owner;
}

void AttachToDrawer::OnTriggerExit(rw::Collider& other) {
  rw::SceneObject& o = other.sceneObject();
  if (o.tag() == "Hat") return;
  newObjectToCheck = false;
  parentedToDrawer2 = FindParentIsDrawer(o);
  // An object that a hand has already moved out from under the drawer is left alone, so it is not
  // pulled off the hand.
  if (!parentedToDrawer2) return;
  if (rw::SceneObject* owner = FindParentWithScript(o)) {
    owner->transform().SetParent(nullptr, true);
    objectToParent2 = owner;
  }
}

void AttachToDrawer::Validate(rw::Validator& v) const {
  v.Required(parentObject, "parentObject");
}
