/*
 * Turns the clips set in the scene into ready sound sources. OnCreate calls AddAudio once per clip
 * and keeps each result in its own reference, for use when a sound is wanted. Nothing is started
 * here.
 */
#include "arcade/sports/arcade_sound_system.h"

#include "platform/core/validation.h"
#include "platform/media/sound.h"

void ArcadeSoundSystem::OnCreate() {
  // The only looping source; the flags after the clip are loop, then play on awake.
  audioAmb = AddAudio(gameMusic, true, false, kVolume, true, 1);
  audioExplosion = AddAudio(clipExplosion, false, false, kVolume, true, 1);
  audioCollect1 = AddAudio(clipCollect1, false, false, kVolume, true, 1);
  audioCollect2 = AddAudio(clipCollect2, false, false, kVolume, true, 1);
  audioDeath = AddAudio(clipDeath, false, false, kVolume, true, 1);
  audioStart = AddAudio(clipStart, false, false, kStartVolume, true, 1);
  audioBeatHighScore = AddAudio(clipBeatHighScore, false, false, kVolume, true, 1);
}

rw::SoundSource* ArcadeSoundSystem::AddAudio(std::shared_ptr<rw::AudioClip> clip, bool loop,
                                             bool playAwake, float vol, bool spatialize,
                                             float spatialBlend) {
  // Every call adds another component, so repeating a call for a clip gives a second source, not a
  // changed one.
  auto* source = sceneObject().AddComponent<rw::SoundSource>();
  source->setRolloffMode(rw::RolloffMode::Custom);
  source->setMaxDistance(kMaxDistance);
  // The parameter is this function's own shared pointer, so moving it leaves the clip member set.
  source->setClip(std::move(clip));
  source->setLoop(loop);
  source->setPlayOnAwake(playAwake);
  source->setVolume(vol);
  source->setSpatialize(spatialize);
  source->setSpatialBlend(spatialBlend);
  return source;
}

void ArcadeSoundSystem::Validate(rw::Validator& v) const {
  v.Required(gameMusic, "gameMusic");
  v.Required(clipExplosion, "clipExplosion");
  v.Required(clipCollect1, "clipCollect1");
  v.Required(clipCollect2, "clipCollect2");
  v.Required(clipDeath, "clipDeath");
  v.Required(clipStart, "clipStart");
  v.Required(clipBeatHighScore, "clipBeatHighScore");
}
