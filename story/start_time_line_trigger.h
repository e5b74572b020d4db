#pragma once
// The arrival in the cyber world, one step per switch-on of its cue object:
//   1 intro music; the game resumes here from now on (saved)
//   2 the robot rises; particles            3 "RaiseAndTurn"; particles; the voice (quiet); talk on
//   4 talk off                               5 "RaiseAndTurn"; particles; the voice; talk on
//   6 voice louder; talk off; `audio` fades out over 1 s and stops
//   7 `audio` at 0.001; talk on              8 talk off
//   9 Delia's first intro clip              10 `audio` at 0.001; talk on
//  11 talk off                              12 Delia's second intro clip
//  13 `audio` at 0.001; talk on             14 both hands take guns
//  15 talk off                              16 the Furbo timeline plays
// Later switch-ons do nothing.

#include "platform/core/world.h"

namespace rw {
class Animator;
class ParticleSystem;
class SoundSource;
class TimelinePlayer;
}  // namespace rw
class DeliaManager;
class GunPickUp;

class StartTimeLineTrigger : public rw::Behaviour {
 public:
  static constexpr float kMusicFadeSeconds = 1;

  int howManyEnables = 0;
  rw::Ref<rw::SceneObject> robot;
  rw::Ref<rw::SceneObject> roboIntroMusic;  // with a sound source
  rw::Ref<rw::Animator> roboAnimator;
  rw::Ref<rw::ParticleSystem> leftParticles, rightParticles;
  rw::Ref<rw::SoundSource> audio;
  rw::Ref<rw::SoundSource> robotVoiceSpot;
  rw::Ref<DeliaManager> deliaManager;
  rw::Ref<rw::TimelinePlayer> furboPlayable;
  rw::Ref<GunPickUp> gunPickUp;

  void Validate(rw::Validator& v) const override;

 protected:
  void OnEnable() override;

 private:
  void Step(int cue);
  rw::Routine FadeOutMusic();
};
