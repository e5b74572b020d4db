#pragma once
// A drawer's inner trigger volume: a grabbable object left in it (no hand carrying it) becomes a
// child of the drawer's moving part and rides with it; one lifted out is put back at the top of
// the scene as it leaves. Hats are never taken: they belong on the head.

#include "platform/core/world.h"

class AttachToDrawer : public rw::Behaviour {
 public:
  // The drawer's moving part, the new parent of objects inside.
  rw::Ref<rw::SceneObject> parentObject;
  // Results of the last tests inside (hand, drawer) and on the way out (drawer).
  bool parentedToHand = false;
  bool parentedToDrawer = false;
  bool parentedToDrawer2 = false;
  // The last object parented in, and the last taken out.
  rw::Ref<rw::SceneObject> objectToParent;
  rw::Ref<rw::SceneObject> objectToParent2;
  // Something entered and has not been parented yet.
  bool newObjectToCheck = false;

  // Some ancestor of `object` (not the object itself) is tagged "Drawer".
  static bool FindParentIsDrawer(const rw::SceneObject& object);
  // Some ancestor is a hand object: the object is being carried.
  static bool FindParentIsHand(const rw::SceneObject& object);
  // The object itself if it has a grabbable, else its nearest ancestor with one; null if none.
  static rw::SceneObject* FindParentWithScript(rw::SceneObject& object);

  void OnTriggerEnter(rw::Collider& other) override;
  void OnTriggerStay(rw::Collider& other) override;
  void OnTriggerExit(rw::Collider& other) override;

  void Validate(rw::Validator& v) const override;

 protected:
  void OnStart() override { newObjectToCheck = false; }
};
