#pragma once
// The finale cabinet: opened by the unlock terminal once both return codes are typed.
// `OpenItUp` runs `Rotate(11)`, about 37 s in all:
//   +1 s   the arcade music fades out (the ArcadeMusicManager on `mainMusic`'s object)
//   +1 s   the opening noises
//   +21 s  smoke from both sides
//   +3 s   the front swings about its own z axis from where it is to 107 deg less, over the
//          duration, x and y held; at the end the headset inside starts its sound
// A load with flags 19 and 20 set shows the front open at -107 deg with the headset's sound
// playing, except in the arcade-only mode. The headset inside can be taken once the front is
// open.

#include "platform/core/world.h"

namespace rw {
class Grabbable;
class ParticleSystem;
class SoundSource;
}  // namespace rw

class OpenTheCab : public rw::Behaviour {
 public:
  static constexpr float kOpenDegrees = 107;
  static constexpr float kOpenSeconds = 11;

  bool testItOut = false;  // the next frame starts the opening (a check for the scene)
  rw::Ref<rw::ParticleSystem> leftSmoke;
  rw::Ref<rw::ParticleSystem> rightSmoke;
  rw::Ref<rw::Transform> theCab;  // the front
  rw::Ref<rw::SoundSource> cabNoises;
  rw::Ref<rw::SoundSource> mainMusic;
  rw::Ref<rw::SoundSource> vrHeadset;
  bool arcadeOnlyMode = false;
  // The toy headset inside: no hand reaches it through the closed front; it can be taken once
  // the front has swung open (or is restored open).
  rw::Ref<rw::Grabbable> headsetGrab;

  void OpenItUp();
  rw::Routine Rotate(float duration);

  // The opening has been started (this run) or restored.
  bool opening() const { return opening_; }

  void Validate(rw::Validator& v) const override;

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  bool opening_ = false;
};
