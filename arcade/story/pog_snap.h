#pragma once
// A resting spot for a pog (tagged "Pog"). A pog let go inside the spot's volume is held at the
// spot's position and rotation while it lies there free and is the only pog inside; it can be
// picked up again at any time. A pog leaving clears `snapReady` until the next pog enters, so of
// two pogs in one spot neither is held until one leaves and another comes in.

#include "platform/core/world.h"

namespace rw {
class Grabbable;
class Rigidbody;
}  // namespace rw

class PogSnap : public rw::Behaviour {
 public:
  static constexpr const char* kPogTag = "Pog";

  int32_t pogOnMe = 0;  // pogs now inside the volume
  bool snapReady = false;
  rw::Ref<rw::SceneObject> whatImCollidingWith;  // the pog that entered last

  void OnTriggerEnter(rw::Collider& other) override;
  void OnTriggerExit(rw::Collider& other) override;

 protected:
  void OnUpdate() override;

 private:
  // The remembered pog's parts, taken as it enters rather than looked up every frame.
  rw::Ref<rw::Grabbable> pogGrab_;
  rw::Ref<rw::Rigidbody> pogBody_;
};
