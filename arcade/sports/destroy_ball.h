#pragma once
// Makes a ball (or a prop) vanish in a puff of smoke: DestroyTheBall puts a copy of the smoke at
// the object, plays it, removes the copy once its last particle is gone and the object after
// 0.75 s.

#include "platform/core/world.h"

namespace rw {
struct Prefab;
}

class DestroyBall : public rw::Behaviour {
 public:
  static constexpr float kVanishSeconds = 0.75f;

  const rw::Prefab* smoke = nullptr;  // a template with a ParticleSystem on its root
  rw::Ref<rw::SceneObject> smokePuff;  // the last smoke made

  void DestroyTheBall();
  void Validate(rw::Validator& v) const override;
};
