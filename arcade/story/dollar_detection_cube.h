#pragma once
// The money slot of the penguin machine. A bill (tagged "KMode") put into its trigger volume is
// taken from the hand at once, made kinematic and a child of the slot without its box collider,
// set to `setTheTransform`'s local pose and played "InserMoney" on its animator while the slot's
// own sound plays. The penguin inside becomes grabbable, task flag 7 is saved, and 6 s later
// `dropCube` and `moneyMoney` go.
//
// When the scene starts with flag 7 already set the penguin is free at `pogsSetTransform` and
// the two objects are gone.

#include "platform/core/world.h"

class DollarDetectionCube : public rw::Behaviour {
 public:
  static constexpr const char* kBillTag = "KMode";
  static constexpr const char* kInsertState = "InserMoney";
  static constexpr int kTask = 7;
  static constexpr float kHideAfterSeconds = 6;

  rw::Ref<rw::SceneObject> dropCube;
  rw::Ref<rw::SceneObject> moneyMoney;
  rw::Ref<rw::Transform> setTheTransform;   // local pose of the swallowed bill in the slot
  rw::Ref<rw::Transform> pogsSetTransform;  // where a penguin freed in an earlier run rests
  rw::Ref<rw::SceneObject> penguinInside;   // with a grabbable; not grabbable until paid for

  void OnTriggerEnter(rw::Collider& other) override;
  void Validate(rw::Validator& v) const override;

 protected:
  void OnCreate() override;

 private:
  rw::Routine HideAfterWait();
  void FreePenguin();
  void HideObjects();
  bool swallowed_ = false;  // one bill per slot
};
