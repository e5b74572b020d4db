#pragma once
// A doorway into another scene: when the player's body steps into its trigger volume it asks its
// scene loader to go, once.

#include "core/my_scene_loader.h"
#include "platform/core/world.h"

class Doorway : public rw::Behaviour {
 public:
  rw::Ref<MySceneLoader> loader;
  bool used = false;

  void OnTriggerEnter(rw::Collider& other) override;

  void Validate(rw::Validator& v) const override;
};
