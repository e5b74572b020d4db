#pragma once
// A sliding prize door. `OpenThatDoor` (bound in the scene) slides `objectectA` to the position
// of `objectectB` in 1 s and plays the door's sound; a second call while it slides does nothing.
// At the end the prize behind it (a key, a dice or a remote) gets its collider back and drops
// (its body turns dynamic), and a remote's button becomes pressable.

#include "platform/core/world.h"

namespace rw {
class BoxCollider;
class MeshCollider;
class Rigidbody;
}  // namespace rw

class OpenArcadeDoor : public rw::Behaviour {
 public:
  static constexpr float kSlideSeconds = 1;

  rw::Ref<rw::SceneObject> objectectA;  // the door
  rw::Ref<rw::SceneObject> objectectB;  // the open position's marker
  rw::Ref<rw::MeshCollider> diceMeshCollider;
  rw::Ref<rw::BoxCollider> keyBoxCollider;
  rw::Ref<rw::Rigidbody> diceRigidbody;  // kinematic until released
  bool itsABoxCol = false;               // the prize uses keyBoxCollider
  bool itsARemote = false;
  rw::Ref<rw::SceneObject> buttonMonitor;  // the remote's button, with a box collider
  bool isMoving = false;

  void OpenThatDoor();
  void Validate(rw::Validator& v) const override;

 private:
  rw::Routine Slide(rw::Vector3 target);
};
