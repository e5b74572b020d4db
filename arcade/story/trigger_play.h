#pragma once
// A gun: its controller's index trigger (the right one, or the left with `rightHand` clear)
// fires a bullet the frame it goes down and then, while held, one every 0.35 s; letting go stops
// the automatic fire, so every press fires at once. A bullet comes from the pooled prefab
// `bulletTemplate` at the gun's position, pushed along the gun's forward axis with `shootForce`,
// and the gun's own sound source plays.

#include "platform/core/world.h"

class TriggerPlay : public rw::Behaviour {
 public:
  static constexpr float kAutoFireSeconds = 0.35f;

  const rw::Prefab* bulletTemplate = nullptr;  // a bullet with a rigid body
  float shootForce = 750;  // newtons, over one fixed step
  bool rightHand = true;
  rw::RoutineHandle startShooting;
  bool autoShootCheck = false;

  void Shoot();

  void Validate(rw::Validator& v) const override;

 protected:
  void OnUpdate() override;
  void OnDisable() override;

 private:
  rw::Routine AutoShoot();
};
