#pragma once
// One of the two trigger volumes in the basketball hoop, one above the other: a ball falling
// through the ring is inside both for a moment, which is a basket. A ball (tag "Ball") entering
// while a round runs marks its number here and asks the cabinet to check; leaving clears the mark
// whether or not a round runs.

#include <array>

#include "platform/core/world.h"

namespace rw {
class SoundSource;
}

class ScoreCollider : public rw::Behaviour {
 public:
  rw::Ref<rw::SceneObject> bballManager;  // the cabinet, with its BBallManager
  rw::Ref<rw::SoundSource> source;        // this volume's sound (the lower one: the basket)
  // Ball n is inside this volume, at index n - 1.
  std::array<bool, 3> activeToScore{};

  void OnTriggerEnter(rw::Collider& other) override;
  void OnTriggerExit(rw::Collider& other) override;
  void Validate(rw::Validator& v) const override;

 protected:
  void OnCreate() override;
};
