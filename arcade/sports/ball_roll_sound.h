#pragma once
// The pinball's rolling sound: heard while the ball rolls (at 1 cm/s or more) on the playfield
// ("RunWay"); silent when it is slower there or touching anything else.

#include "platform/core/world.h"

namespace rw {
class SoundSource;
}

class BallRollSound : public rw::Behaviour {
 public:
  static constexpr float kRollingSpeed = 0.01f;

  rw::Ref<rw::SoundSource> ballRolling;
  bool soundGoing = false;

  void OnContactStay(const rw::Contact& contact) override;

 protected:
  void OnCreate() override;
};
