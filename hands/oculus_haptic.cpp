#include "hands/oculus_haptic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace {

constexpr int kClipSamples = 10;
// Longer pulses are not meaningful and would overflow the tick arithmetic.
constexpr float kLongestPulseSeconds = 3600;

std::array<uint8_t, kClipSamples> ClipSamples(uint8_t odd) {
  std::array<uint8_t, kClipSamples> samples{};
  for (int i = 0; i < kClipSamples; ++i)
    samples[static_cast<size_t>(i)] = (i % 2 == 0) ? 0 : odd;
  return samples;
}

// The length of the frame a call is made in, in ticks of game time: a fixed step when called
// from a physics event, else the frame's scaled delta (a whole number of ticks).
int64_t FrameTicks(const rw::Time& t) {
  if (t.inFixedStep) return t.fixedStepTicks;
  return rw::SecondsToTicks(static_cast<double>(t.deltaTime));
}

}  // namespace

void OculusHaptic::OnCreate() {
  BuildClips();
}
void OculusHaptic::OnEnable() {
  BuildClips();
}

void OculusHaptic::BuildClips() {
  const auto light = ClipSamples(45);
  const auto medium = ClipSamples(100);
  const auto hard = ClipSamples(180);
  clipLight.Reset(light);
  clipMedium.Reset(medium);
  clipHard.Reset(hard);
}

rw::vr::HapticsChannel& OculusHaptic::channel() const {
  const rw::vr::Hand hand =
      controllerMask == rw::vr::Controller::LTouch ? rw::vr::Hand::Left : rw::vr::Hand::Right;
  return world().system<rw::vr::Haptics>().channel(hand);
}

const rw::vr::HapticsClip* OculusHaptic::ClipFor(VibrationForce force) const {
  switch (force) {
    case VibrationForce::Light:
      return &clipLight;
    case VibrationForce::Medium:
      return &clipMedium;
    case VibrationForce::Hard:
      return &clipHard;
  }
  return nullptr;
}

void OculusHaptic::VibrateTimeFunction(VibrationForce force, float time) {
  StartRoutine(VibrateTime(force, time));
}

void OculusHaptic::Vibrate(VibrationForce vibrationForce) {
  if (const rw::vr::HapticsClip* clip = ClipFor(vibrationForce)) channel().Preempt(*clip);
}

rw::Routine OculusHaptic::VibrateTime(VibrationForce force, float time) {
  // A NaN length queues nothing; an endless one is as long as the channel can hold.
  if (std::isnan(time)) time = -1;
  time = std::min(time, kLongestPulseSeconds);
  rw::vr::HapticsChannel& ch = channel();
  const rw::vr::HapticsClip* clip = ClipFor(force);
  if (clip && clip->count() > 0 && time >= 0) {
    const int64_t lengthTicks = rw::SecondsToTicks(static_cast<double>(time));
    const int64_t frameTicks = FrameTicks(this->time());
    // The running sum "frame after frame while not past the length", counted in whole ticks:
    // floor(length / frame) + 1 copies. A frame of no length would never get past the length;
    // it counts as one copy.
    const int64_t wanted = frameTicks > 0 ? lengthTicks / frameTicks + 1 : 1;
    const int64_t fit = rw::vr::kHapticsQueueCapacity / clip->count();
    const int64_t copies = std::min(wanted, fit);
    for (int64_t i = 0; i < copies; ++i)
      if (ch.Queue(*clip) < clip->count()) break;  // the channel is full
  }
  co_await rw::Wait(time);
  ch.Clear();
  co_await rw::NextFrame();
}
