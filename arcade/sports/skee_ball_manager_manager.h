#pragma once
// The skee-ball puzzle: when, in the story, all five lanes show exactly their target scores at
// once (checked whenever a ball scores), the prize box unlocks in a 10.394 s sequence: the music
// stops, a sparkle swells and shrinks, the lock fades out while its sound plays and fades, and at
// the end the lid may open to 130 degrees, the contents may be taken, the music fades back in, and
// task 4 is set and saved. A box unlocked in an earlier visit starts open, the pog on its spot.
// In the arcade-only mode the box stays locked.

#include <array>
#include <memory>
#include <vector>

#include "platform/core/world.h"

namespace rw {
class Material;
class ParticleSystem;
class SoundSource;
}  // namespace rw
class SkeeBallManager;

class SkeeBallManagerManager : public rw::Behaviour {
 public:
  static constexpr int kStoryTask = 4;
  static constexpr float kSequenceSeconds = 10.394f;
  static constexpr float kLockFadeSeconds = 9.894f;
  static constexpr float kSoundFadeSeconds = 1.5f;
  static constexpr float kMusicFadeSeconds = 5;
  static constexpr float kOpenLidAngle = 130;

  rw::Ref<SkeeBallManager> skeeBallManager1, skeeBallManager2, skeeBallManager3, skeeBallManager4,
      skeeBallManager5;
  std::shared_ptr<rw::Material> lockMaterial;
  rw::Ref<rw::SceneObject> lockBottom;  // carries the unlock sound
  rw::Ref<rw::ParticleSystem> particleSystem;
  rw::Vector3 fromScale;
  rw::Ref<rw::SceneObject> lidOfBox;  // with its OculusCircularDrive
  std::vector<rw::Ref<rw::SceneObject>> stuffInBox;  // element 1 is the pog
  bool testit = false;
  rw::Ref<rw::SoundSource> backgroundMusic;
  rw::Ref<rw::Transform> pogsSetTransform;
  bool arcadeOnlyMode = false;
  rw::Ref<rw::SceneObject> fadeOutCube;

  void CheckIfRightScores();
  rw::Routine ScaleUpAnimation(float time);
  rw::Routine ScaleDownAnimation(float time);
  rw::Routine FadeTo(float aValue, float aTime);
  rw::Routine FadeOutSound(float FadeTime);
  rw::Routine FadeInMusic(rw::Ref<rw::SoundSource> music, float FadeTime);

  // The unlock sequence is running.
  bool unlocking() const { return unlocking_; }

  void Validate(rw::Validator& v) const override;

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  void Unlock();
  void Open();
  void SetLockAlpha(float alpha);
  rw::SoundSource* LockSound() const;
  bool unlocking_ = false;
};
