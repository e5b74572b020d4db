#pragma once
// A falling disk of the falling-items cabinet. Caught by the girl ("Girl") it plays one of the
// two collect sounds, scores a point and goes; reaching the bottom of the screen ("Screen") it
// ends the game. A disk that meets the girl after the game has ended scores nothing.

#include "platform/core/world.h"

class ArcadeSoundSystem;
class GameManager;

class DiskFall : public rw::Behaviour {
 public:
  rw::Ref<GameManager> gameManager;              // found when created
  rw::Ref<ArcadeSoundSystem> arcadeSoundSystem;  // found when created
  float thisDisksSpeed = 0;                      // the game's fall speed at creation

  void OnTriggerEnter(rw::Collider& other) override;

 protected:
  void OnCreate() override;
  void OnUpdate() override;
};
