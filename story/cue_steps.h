#pragma once
// Small steps the story's cue triggers share: the robot's talk lights, sounds that may be missing,
// and the pair of particle bursts on either side of the robot.

#include "platform/core/world.h"

namespace rw {
class ParticleSystem;
class SoundSource;
}  // namespace rw
class RoboManager;

namespace cue_steps {

// The robot host on the object (null when the object has none).
RoboManager* Robot(const rw::Ref<rw::SceneObject>& robot);
void TalkOn(const rw::Ref<rw::SceneObject>& robot);
void TalkOff(const rw::Ref<rw::SceneObject>& robot);
void Play(const rw::Ref<rw::SoundSource>& source);
void Stop(const rw::Ref<rw::SoundSource>& source);
void SetVolume(const rw::Ref<rw::SoundSource>& source, float volume);
// Plays the particle system and the sound source on its object.
void Particles(const rw::Ref<rw::ParticleSystem>& particles);
void Show(const rw::Ref<rw::SceneObject>& object, bool shown);

}  // namespace cue_steps
