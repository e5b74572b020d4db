#pragma once
// One fish of Sammy's boss fight, flung by the games manager. Shot: a kill, hidden and out of play
// at once, back to its pool 1 s later. Reaching the player's body volume: a splat and Orvex's
// laugh, no kill, the same vanishing. The game's end: a particle burst, hidden and out of play,
// off the list 2 s later and back to the pool after 3 s. Every one of these clears `canHit`.

#include "platform/core/world.h"

namespace rw {
class BoxCollider;
class Renderer;
class SoundSource;
}  // namespace rw
class CyberGamesManager;

class MiniSammyManager : public rw::Behaviour {
 public:
  static constexpr float kGoneSeconds = 1;
  static constexpr float kBurstSeconds = 3;

  rw::Ref<CyberGamesManager> gamesManager;
  rw::Ref<rw::SoundSource> flingAudioSource;
  rw::Ref<rw::SoundSource> splatAudioSource;
  // The body: a mesh renderer and a box collider on it.
  rw::Ref<rw::SceneObject> fishBod;
  bool canHit = false;
  rw::Ref<rw::SceneObject> particleBlast;  // with a particle system

  void KillTheFish();

  void OnContactBegin(const rw::Contact& contact) override;
  void OnTriggerEnter(rw::Collider& other) override;
  void Validate(rw::Validator& v) const override;

 protected:
  void OnCreate() override;

 private:
  // Hidden, its collider out of play, no longer hittable.
  void Vanish();
  rw::Ref<rw::Renderer> mesh_;
  rw::Ref<rw::BoxCollider> box_;
};
