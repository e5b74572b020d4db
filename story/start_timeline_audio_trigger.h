#pragma once
// The robot's spoken lines on the arrival timeline: switch-on n plays line n - 1 on the robot's
// voice; switch-ons beyond the last line play nothing.

#include <memory>
#include <vector>

#include "platform/core/world.h"

namespace rw {
class AudioClip;
class SoundSource;
}  // namespace rw

class StartTimelineAudioTrigger : public rw::Behaviour {
 public:
  int howManyEnables = 0;
  rw::Ref<rw::SoundSource> robotVoiceSpot;
  std::vector<std::shared_ptr<rw::AudioClip>> robolines;

  void Validate(rw::Validator& v) const override;

 protected:
  void OnEnable() override;
};
