#pragma once
// The title VCR's tape slot: a trigger volume behind the door. A tape pushed into it while the
// slot is empty is taken out of the hand and seated in the slot, and its save slot becomes the
// progress store's: from then on the store holds that tape's progress and every save of the run
// goes to its file.
//
// A tape is an object carrying VHSTapeSave, a rigid body, a grabbable, an OculusLockObject, a
// mesh collider, and a child box collider tagged "VHS" that the slot sees (the arcade tape's
// child is named "ArcadeMode").

#include "platform/core/validation.h"
#include "platform/core/world.h"

class VCRManager;

class VCRColliderScript : public rw::Behaviour {
 public:
  rw::Ref<VCRManager> vcrManager;
  rw::Ref<rw::SceneObject> vcrFlap;
  rw::Ref<rw::SceneObject> dvdParent;  // the tape last inserted

  // Where a seated tape sits, in the slot's frame.
  static constexpr rw::Vector3 kSeatedEuler{-46.902f, -90.0f, 90.0f};

  void OnTriggerEnter(rw::Collider& other) override;
  void Validate(rw::Validator& v) const override { v.Required(vcrManager, "vcrManager"); }
};
