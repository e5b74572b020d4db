/*
 * Watches the slider's value in late update while the drive is held, turns it into a tooth index
 * and pulses when that index differs from the last one. A jump over several teeth within a frame
 * gives a single pulse.
 */
#include "hands/oculus_haptic_rack.h"

#include "hands/oculus_haptic.h"
#include "hands/oculus_linear_drive.h"
#include "hands/oculus_linear_mapping.h"
#include "platform/core/validation.h"
#include "platform/interaction/grabber.h"

void OculusHapticRack::OnCreate() {
  if (!linearMapping) linearMapping = GetComponent<OculusLinearMapping>();
}

void OculusHapticRack::OnStart() {
  drive_ = GetComponent<OculusLinearDrive>();
}

void OculusHapticRack::OnLateUpdate() {
  const OculusLinearDrive* drive = drive_.get();
  if (!drive || !drive->isGrabbed()) return;
  // A slider whose drive added the mapping only when it started reads the drive's.
  if (!linearMapping) linearMapping = drive->linearMapping;
  const OculusLinearMapping* mapping = linearMapping.get();
  if (!mapping) return;
  // Subtracting a half before rounding gives each tooth an equal share: with 128 teeth, 0.3 gives
  // 38.4 - 0.5 = 37.9, tooth 38.
  const int tooth =
      static_cast<int>(rw::math::Round(mapping->value * static_cast<float>(teethCount) - 0.5f));
  if (tooth != previousToothIndex) {
    Pulse();
    previousToothIndex = tooth;
  }
}

void OculusHapticRack::Pulse() {
  const OculusLinearDrive* drive = drive_.get();
  // The cast drops the fraction: the defaults draw from 0.5 to 1.9, giving 0 or 1 ms. Even 0
  // queues one clip.
  const int n =
      static_cast<int>(world().random().Range(minimumPulseDuration, maximumPulseDuration + 1.0f));
  if (drive)
    if (const rw::Grabber* hand = drive->publicHandGrabbing.get())
      if (OculusHaptic* haptic = hand->GetComponent<OculusHaptic>())
        // Pulse lengths are milliseconds.
        haptic->VibrateTimeFunction(VibrationForce::Light, static_cast<float>(n) / 1000.0f);
  if (onPulse) onPulse();
}

void OculusHapticRack::Validate(rw::Validator& v) const {
  v.Required(linearMapping, "linearMapping");
}
