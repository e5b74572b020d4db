#pragma once
// A basketball: its number (1 to 3, which the hoop volumes count it by) and its bounce sound,
// played when a contact begins at more than 2 m/s.

#include <cstdint>

#include "platform/core/world.h"

namespace rw {
class SoundSource;
}

class BBallBehavior : public rw::Behaviour {
 public:
  static constexpr float kBounceSpeed = 2;

  int32_t ballNumber = 0;
  rw::Ref<rw::SoundSource> source;

  void OnContactBegin(const rw::Contact& contact) override;
  void Validate(rw::Validator& v) const override;

 protected:
  void OnCreate() override;
};
