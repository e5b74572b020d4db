#pragma once
// On a slider with an OculusLinearDrive: while the drive is held, pulses the holding hand once
// for each tooth of `teethCount` over the full travel that the slider's value crosses.

#include <functional>

#include "platform/core/run_order.h"
#include "platform/core/world.h"

class OculusLinearDrive;
class OculusLinearMapping;

class OculusHapticRack : public rw::Behaviour {
 public:
  // Taken from the same object when created, if left empty.
  rw::Ref<OculusLinearMapping> linearMapping;
  int teethCount = 128;
  // Bounds of the random pulse length, in milliseconds: a tooth is a short tick.
  float minimumPulseDuration = 0.5f;
  float maximumPulseDuration = 0.9f;
  std::function<void()> onPulse;
  int previousToothIndex = -1;

  // After the drive's own late update, so a tooth is felt in the frame the value crosses it.
  int executionOrder() const override { return rw::run_order::kAfterDrives; }

  void Validate(rw::Validator& v) const override;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnLateUpdate() override;

 private:
  void Pulse();
  rw::Ref<OculusLinearDrive> drive_;
};
