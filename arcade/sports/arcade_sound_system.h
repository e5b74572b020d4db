#pragma once
// The falling-items cabinet's sounds, on its speaker ("GameSpeaker"). When created it makes one
// sound source per clip on its own object: all spatial (full 3D, the custom roll-off, heard up to
// 7 m), none playing on creation, the music looping; the start jingle at 0.08, the rest at 0.15.

#include <memory>

#include "platform/core/world.h"

namespace rw {
class AudioClip;
class SoundSource;
}  // namespace rw

class ArcadeSoundSystem : public rw::Behaviour {
 public:
  static constexpr float kMaxDistance = 7;
  static constexpr float kVolume = 0.15f;
  static constexpr float kStartVolume = 0.08f;

  // Set in the scene.
  std::shared_ptr<rw::AudioClip> gameMusic, clipExplosion, clipCollect1, clipCollect2, clipDeath,
      clipStart, clipBeatHighScore;
  // Made from them when created.
  rw::Ref<rw::SoundSource> audioAmb, audioExplosion, audioCollect1, audioCollect2, audioDeath,
      audioStart, audioBeatHighScore;

  // One new sound source on this object with the clip and settings given, the custom roll-off
  // and the maximum distance of 7 m.
  rw::SoundSource* AddAudio(std::shared_ptr<rw::AudioClip> clip, bool loop, bool playAwake,
                            float vol, bool spatialize, float spatialBlend);

  void Validate(rw::Validator& v) const override;

 protected:
  void OnCreate() override;
};
