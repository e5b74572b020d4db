#pragma once
// A falling bomb of the falling-items cabinet. Touching the girl ("Girl") it explodes (the
// explosion sound, the animator's "Expload") and ends the game once its animation state has run
// its length; reaching the bottom of the screen ("Screen") it explodes the same way and is
// removed after that length, and the game goes on. A bomb explodes once: an exploded bomb is
// harmless to whatever it drifts into afterwards.

#include "platform/core/world.h"

namespace rw {
class Animator;
}
class ArcadeSoundSystem;
class GameManager;

class Bomb : public rw::Behaviour {
 public:
  rw::Ref<GameManager> gameManager;              // found when created
  rw::Ref<ArcadeSoundSystem> arcadeSoundSystem;  // found when created
  float thisBombsSpeed = 0;                      // the game's fall speed at creation
  rw::Ref<rw::Animator> anim;                    // its own; bool "Expload"

  void OnTriggerEnter(rw::Collider& other) override;
  void Validate(rw::Validator& v) const override;

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  // Sets off the explosion; returns its length in seconds.
  float Explode();
  bool exploded_ = false;
  int exploadId_ = -1;
};
