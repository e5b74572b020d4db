/*
 * Compares five lane scores with their targets and runs the unlocking of the prize box. A lane
 * calls CheckIfRightScores after a ball scores; a full match leads to Unlock, which starts several
 * routines that run side by side. ScaleDownAnimation is the one that closes the sequence: when its
 * time is up it calls Open, brings the music back and saves the task. OnStart calls the same Open
 * at once if the task is already done. unlocking_ keeps further scores from starting a second
 * sequence meanwhile.
 */
#include "arcade/sports/skee_ball_manager_manager.h"

#include "arcade/sports/skee_ball_manager.h"
#include "core/hint_system.h"
#include "hands/oculus_circular_drive.h"
#include "platform/core/log.h"
#include "platform/core/validation.h"
#include "platform/interaction/grabbable.h"
#include "platform/media/material.h"
#include "platform/media/particles.h"
#include "platform/media/sound.h"

namespace {

bool TaskDone() {
  const HintSystem* store = HintSystem::hintSystem.get();
  return store && store->taskComplete[SkeeBallManagerManager::kStoryTask];
}

}  // namespace

void SkeeBallManagerManager::SetLockAlpha(float alpha) {
  // The whole colour is replaced, so a tint on the material gives way to white.
  if (lockMaterial) lockMaterial->color = rw::Color(1, 1, 1, alpha);
}

rw::SoundSource* SkeeBallManagerManager::LockSound() const {
  return lockBottom ? lockBottom->GetComponent<rw::SoundSource>() : nullptr;
}

void SkeeBallManagerManager::OnStart() {
  SetLockAlpha(1);
  if (arcadeOnlyMode) return;
  // The full size must be read here, before ScaleUpAnimation sets the scale to zero; both scale
  // routines use it as their large end.
  if (particleSystem) fromScale = particleSystem->transform().localScale();
  if (!TaskDone()) return;
  SetLockAlpha(0);
  Open();
  if (stuffInBox.size() > 1 && stuffInBox[1] && pogsSetTransform)
    stuffInBox[1]->transform().SetPositionAndRotation(pogsSetTransform->position(),
                                                      pogsSetTransform->rotation());
}

void SkeeBallManagerManager::OnUpdate() {
  // testit unlocks the box whatever the scores are; clearing it first makes one setting give one
  // run.
  if (!testit) return;
  testit = false;
  Unlock();
}

void SkeeBallManagerManager::CheckIfRightScores() {
  for (const rw::Ref<SkeeBallManager>* lane : {&skeeBallManager1, &skeeBallManager2, &skeeBallManager3,
                                               &skeeBallManager4, &skeeBallManager5}) {
    const SkeeBallManager* l = lane->get();
    // The match is exact: with a target of 100, a lane at 90 that gains 20 stands at 110 and
    // blocks the unlock until it is reset and reaches 100. A missing lane blocks it too.
    if (!l || l->gameScore != l->scoreToGet) return;
  }
  // The task is marked done only when the sequence ends, so unlocking_ covers the seconds before
  // that, when another ball may score.
  if (TaskDone() || unlocking_) return;
  Unlock();
}

void SkeeBallManagerManager::Unlock() {
  rw::Log("Skee-ball: all five lanes on target, the box unlocks");
  unlocking_ = true;
  if (backgroundMusic) backgroundMusic->Stop();
  StartRoutine(ScaleUpAnimation(0.5f));
  StartRoutine(ScaleDownAnimation(kSequenceSeconds));
  StartRoutine(FadeTo(0, kLockFadeSeconds));
  if (particleSystem) particleSystem->Play();
  if (rw::SoundSource* sound = LockSound()) sound->Play();
  StartRoutine(FadeOutSound(kSoundFadeSeconds));
}

rw::Routine SkeeBallManagerManager::ScaleUpAnimation(float time) {
  rw::ParticleSystem* sparkle = particleSystem.get();
  if (!sparkle) co_return;
  sparkle->transform().setLocalScale(rw::Vector3::zero());
  for (float i = 0; i < 1;) {
    co_await rw::NextFrame();
    // The particle system may have gone during the wait, so it is checked again after each one.
    if (!particleSystem) co_return;
    i += this->time().deltaTime / time;
    particleSystem->transform().setLocalScale(rw::Vector3::Lerp(rw::Vector3::zero(), fromScale, std::min(i, 1.0f)));
  }
}

rw::Routine SkeeBallManagerManager::ScaleDownAnimation(float time) {
  for (float i = 0; i < 1;) {
    co_await rw::NextFrame();
    i += this->time().deltaTime / time;
    // A missing particle system does not end this routine, unlike ScaleUpAnimation: opening the
    // box and saving the task depend on it running to its end.
    if (particleSystem)
      particleSystem->transform().setLocalScale(rw::Vector3::Lerp(fromScale, rw::Vector3::zero(), std::min(i, 1.0f)));
  }
  // The end of the sequence.
  if (rw::SoundSource* sound = LockSound()) sound->Stop();
  if (particleSystem) particleSystem->Stop();
  Open();
  StartRoutine(FadeInMusic(backgroundMusic, kMusicFadeSeconds));
  // No wait lies between clearing this and setting the task, so no score check can slip in
  // between.
  unlocking_ = false;
  if (HintSystem* store = HintSystem::hintSystem.get()) {
    store->taskComplete[kStoryTask] = true;
    store->Save();
  }
}

// Raises the lid's limit and lifts the grab block; the lid itself is not moved here.
void SkeeBallManagerManager::Open() {
  if (lidOfBox)
    if (auto* drive = lidOfBox->GetComponent<OculusCircularDrive>()) drive->maxAngle = kOpenLidAngle;
  if (fadeOutCube) fadeOutCube->SetActive(false);
  for (const rw::Ref<rw::SceneObject>& item : stuffInBox)
    if (item)
      if (auto* grab = item->GetComponent<rw::Grabbable>()) grab->ignoreGrab = false;
}

// Blends alpha in a straight line from its current value: going from 1 towards 0, t = 0.25 gives
// 0.75.
rw::Routine SkeeBallManagerManager::FadeTo(float aValue, float aTime) {
  const float alpha = lockMaterial ? lockMaterial->color.a : 1;
  for (float t = 0; t < 1; t += time().deltaTime / aTime) {
    SetLockAlpha(alpha + (aValue - alpha) * t);
    co_await rw::NextFrame();
  }
}

rw::Routine SkeeBallManagerManager::FadeOutSound(float FadeTime) {
  rw::SoundSource* sound = LockSound();
  if (!sound) co_return;
  const float volume = sound->volume();
  // 10.394 - 1.5 leaves 8.894 s at full volume, which puts the fade in the last 1.5 s of the
  // sequence.
  co_await rw::Wait(kSequenceSeconds - FadeTime);
  for (;;) {
    rw::SoundSource* s = LockSound();
    if (!s) co_return;
    if (s->volume() <= 0) {
      s->Stop();
      s->setVolume(volume);  // ready for another play at its own level
      co_return;
    }
    // Each step is a share of the starting volume, so the fade is linear: from 0.8, a frame of
    // 0.02 s takes off 0.8 * 0.02 / 1.5, about 0.011.
    s->setVolume(std::max(0.0f, s->volume() - volume * time().deltaTime / FadeTime));
    co_await rw::NextFrame();
  }
}

rw::Routine SkeeBallManagerManager::FadeInMusic(rw::Ref<rw::SoundSource> music, float FadeTime) {
  rw::SoundSource* m = music.get();
  if (!m) co_return;
  // The source's own volume is the goal of the fade, so it must be read before it is set to 0.
  const float target = m->volume();
  m->setVolume(0);
  m->Play();
  for (;;) {
    co_await rw::NextFrame();
    m = music.get();
    if (!m) co_return;
    const float v = m->volume() + target * time().deltaTime / FadeTime;
    if (v >= target) {
      m->setVolume(target);
      co_return;
    }
    m->setVolume(v);
  }
}

void SkeeBallManagerManager::Validate(rw::Validator& v) const {
  for (const rw::Ref<SkeeBallManager>* lane : {&skeeBallManager1, &skeeBallManager2, &skeeBallManager3,
                                               &skeeBallManager4, &skeeBallManager5})
    v.Required(*lane, "skeeBallManager");
  v.Check(lockMaterial != nullptr, "lockMaterial", "no lock material");
  v.Required(lockBottom, "lockBottom");
  if (lockBottom) v.Check(LockSound() != nullptr, "lockBottom", "has no sound");
  v.Required(particleSystem, "particleSystem");
  v.Required(lidOfBox, "lidOfBox");
  if (lidOfBox)
    v.Check(lidOfBox->GetComponent<OculusCircularDrive>() != nullptr, "lidOfBox", "has no circular drive");
  v.Check(stuffInBox.size() >= 2, "stuffInBox", "needs the pog at element 1");
  v.Required(backgroundMusic, "backgroundMusic");
  v.Required(pogsSetTransform, "pogsSetTransform");
  v.Required(fadeOutCube, "fadeOutCube");
}
