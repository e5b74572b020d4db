#pragma once
// The big Furbo's entrance and the start of the Furbo game:
//   1 its music; the big Furbo appears and slides from `furboStartSpot` to `furboEndSpot` at
//     10 m/s on fixed steps, slamming down at the end
//   2 music stops; a scream                 3 a scream
//   4 the loop music at half volume; the games manager makes the furbos
// The cabinet material's alpha goes back to 1 when the application quits (it is a shared asset).

#include <memory>

#include "platform/core/world.h"

namespace rw {
class AudioClip;
class Material;
class SoundSource;
}  // namespace rw

class FurboTimelineTrigger : public rw::Behaviour {
 public:
  int howManyEnables = 0;
  rw::Ref<rw::SceneObject> furbo;
  rw::Ref<rw::Transform> furboStartSpot, furboEndSpot;
  rw::Ref<rw::SoundSource> furboMusic;
  rw::Ref<rw::SoundSource> furboSlam, furboScream;
  std::shared_ptr<rw::AudioClip> furboLoopMusic;
  rw::Ref<rw::SceneObject> gamesManager;  // carries the CyberGamesManager
  std::shared_ptr<rw::Material> cabMat1;

  void Validate(rw::Validator& v) const override;

 protected:
  void OnEnable() override;
  void OnQuit() override;

 private:
  rw::Routine MoveFromTo(rw::Vector3 from, rw::Vector3 to);
};
