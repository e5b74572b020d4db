#pragma once
// One mini furbo: walks straight at the games manager's target at floor height, laughs when told,
// and bursts apart when shot (a kill), when it reaches the player (Orvex laughs, no kill) or when
// the game is won. A burst clears `canHit`, takes the body's colliders out of play, throws the
// parts (their own bodies and colliders, switched on now) away from the body, and returns the
// furbo to its pool 3 s later.
//
// The furbo is the prefab instance whose root is `furboBod`: the body's collider meets bullets
// and the player's body volume ("ThePlayer").

#include <array>
#include <memory>

#include "platform/core/world.h"

namespace rw {
class AudioClip;
class SoundSource;
}  // namespace rw
class CyberGamesManager;

class MiniFurboController : public rw::Behaviour {
 public:
  static constexpr int kLaughCount = 6;
  static constexpr int kPartCount = 4;
  static constexpr float kDefaultSpeed = 0.25f;
  static constexpr float kBurstForce = 30;
  static constexpr float kBurstRadius = 2;
  static constexpr float kBurstUpward = 2;
  static constexpr float kBurstSeconds = 3;

  rw::Ref<CyberGamesManager> gamesManager;  // found by name when the furbo is created
  rw::Ref<rw::SceneObject> furboBod;
  bool moveFurbo = false;
  float speed = kDefaultSpeed;  // metres per second
  // Pieces with a switched-off rigid body and collider each, thrown apart by a burst. Fixed
  // arrays, so a pooled furbo is filled in without allocating.
  std::array<rw::Ref<rw::SceneObject>, kPartCount> furboParts;
  rw::Ref<rw::SoundSource> furboAudioSource;
  std::array<std::shared_ptr<rw::AudioClip>, kLaughCount> laughter;
  int randLaughter = 0;
  bool canHit = false;
  rw::Vector3 modifiedPlayerPosition;

  // The game is won: burst, and leave the list 2 s later.
  void KillTheFurbo();
  void MakeMiniFurboLaugh();

  void OnContactBegin(const rw::Contact& contact) override;
  void OnTriggerEnter(rw::Collider& other) override;
  void Validate(rw::Validator& v) const override;

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  void Burst();
  rw::Ref<rw::Transform> target_;
};
