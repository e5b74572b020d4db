#pragma once
// A bullet: gone 2 s after it is fired; its first contact (a player's bullet passes through guns,
// tagged "Gun") plays the impact burst, hides the bullet and plays its impact sound, and the
// bullet goes back to its pool 0.2 s later. Later contacts are ignored.

#include "platform/core/world.h"

class CyberGamesManager;

class BulletBehavior : public rw::Behaviour {
 public:
  static constexpr float kLifeSeconds = 2;
  static constexpr float kAfterHitSeconds = 0.2f;

  rw::Ref<rw::SceneObject> particleBlast;  // with a particle system
  // The visible bullet, with a mesh renderer and the impact sound.
  rw::Ref<rw::SceneObject> bulletMesh;
  bool enemyBullet = false;
  rw::Ref<CyberGamesManager> gamesManager;
  bool collideOnce = false;

  void OnContactBegin(const rw::Contact& contact) override;
  void Validate(rw::Validator& v) const override;

 protected:
  void OnCreate() override;
};
