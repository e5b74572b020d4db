#pragma once
// A hat, next to its grabbable: lying free -> held -> worn (a child of the head volume,
// kinematic, let go by the hand on the frame after it went on) -> held again when grabbed off
// the head -> free (thrown or dropped) when let go. The head volume (CollideWithStuffOculus)
// puts it on; this behaviour takes it off and decides how the hand lets go of it.

#include "platform/core/world.h"

namespace rw {
class Grabbable;
}

class WearingHat : public rw::Behaviour {
 public:
  bool wearingTheHat = false;
  rw::Ref<rw::SceneObject> headCollider;  // found by the name "HeadCollider" when the hat starts
  bool grabCheck = true;                  // ready to notice the next grab

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  rw::Ref<rw::Grabbable> grabbable_;
};
