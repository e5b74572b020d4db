/*
 * Small one-call actions on robots, sounds, particles and objects, each of which resolves its
 * reference first and does nothing if that yields null.
 */
#include "story/cue_steps.h"

#include "arcade/story/robo_manager.h"
#include "platform/media/particles.h"
#include "platform/media/sound.h"

namespace cue_steps {

// Gives null for an empty reference and also for an object without a RoboManager, so TalkOn and
// TalkOff pass over both cases.
RoboManager* Robot(const rw::Ref<rw::SceneObject>& robot) {
  rw::SceneObject* o = robot.get();
  return o ? o->GetComponent<RoboManager>() : nullptr;
}

void TalkOn(const rw::Ref<rw::SceneObject>& robot) {
  if (RoboManager* r = Robot(robot)) r->TalkLightsOnForEnd();
}

void TalkOff(const rw::Ref<rw::SceneObject>& robot) {
  if (RoboManager* r = Robot(robot)) r->TalkLightsOffForEnd();
}

void Play(const rw::Ref<rw::SoundSource>& source) {
  if (rw::SoundSource* s = source.get()) s->Play();
}

void Stop(const rw::Ref<rw::SoundSource>& source) {
  if (rw::SoundSource* s = source.get()) s->Stop();
}

void SetVolume(const rw::Ref<rw::SoundSource>& source, float volume) {
  if (rw::SoundSource* s = source.get()) s->setVolume(volume);
}

void Particles(const rw::Ref<rw::ParticleSystem>& particles) {
  rw::ParticleSystem* p = particles.get();
  if (!p) return;
  p->Play();
  // The sound is optional: without a SoundSource beside the particle system, only the particles
  // play.
  if (auto* s = p->GetComponent<rw::SoundSource>()) s->Play();
}

void Show(const rw::Ref<rw::SceneObject>& object, bool shown) {
  if (rw::SceneObject* o = object.get()) o->SetActive(shown);
}

}  // namespace cue_steps
