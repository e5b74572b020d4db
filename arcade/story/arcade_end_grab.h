#pragma once
// An object whose first pick-up completes task flag 21 (and saves), once per run and never again
// after the flag is set.

#include "platform/core/world.h"

namespace rw {
class Grabbable;
}

class ArcadeEndGrab : public rw::Behaviour {
 public:
  static constexpr int kTask = 21;

  bool hasBeenGrabbed = false;

  void Validate(rw::Validator& v) const override;

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  rw::Ref<rw::Grabbable> grabbable_;
};
