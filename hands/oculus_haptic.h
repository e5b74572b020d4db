#pragma once
// A hand's vibration: plays short pulses on the controller of its hand. One per hand object.
//
// VibrateTimeFunction(force, seconds) is the pulse every button uses: it queues, within the
// call, one copy of the force's clip for each frame the pulse lasts (floor(seconds / frame
// duration) + 1 copies, counted in whole ticks of game time so no copy is lost to rounding),
// waits `seconds` of game time, then clears the channel, which also drops whatever a later pulse
// had queued behind it. A frame of zero length (time scale 0) counts as one copy, and no pulse
// queues more copies than the channel can hold, so a pulse always finishes queuing.

#include "hands/vibration_force.h"
#include "platform/core/world.h"
#include "platform/vr/controls.h"
#include "platform/vr/haptics.h"

class OculusHaptic : public rw::Behaviour {
 public:
  // LTouch selects the left controller's channel; any other value the right one's.
  rw::vr::Controller controllerMask = rw::vr::Controller::RTouch;
  // Ten samples each: 0 at even indexes, 45 / 100 / 180 at odd ones.
  rw::vr::HapticsClip clipLight;
  rw::vr::HapticsClip clipMedium;
  rw::vr::HapticsClip clipHard;

  // Starts a timed pulse and returns at once (the clips are queued before it returns).
  void VibrateTimeFunction(VibrationForce force, float time);
  // Plays one clip of the force at once in place of whatever the channel plays.
  void Vibrate(VibrationForce vibrationForce);

  rw::vr::HapticsChannel& channel() const;

 protected:
  void OnCreate() override;
  void OnEnable() override;

 private:
  rw::Routine VibrateTime(VibrationForce force, float time);
  void BuildClips();
  const rw::vr::HapticsClip* ClipFor(VibrationForce force) const;
};
