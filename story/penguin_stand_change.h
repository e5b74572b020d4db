#pragma once
// The penguin stand: its base (`penguinCubeBase`) shows only while the stand is in its place
// (the PenguinDetectionCollider there switches it).

#include "platform/core/world.h"

class PenguinStandChange : public rw::Behaviour {
 public:
  static constexpr const char* kStandName = "PenguinStand";

  rw::Ref<rw::SceneObject> penguinCubeBase;

  void Validate(rw::Validator& v) const override;
};
