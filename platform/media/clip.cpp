/*
 * Builds audio clips from a length or from raw samples, and holds the volume of mixer groups.
 * Length is kept in whole ticks, fixed when the clip is made, and seconds are derived from it on
 * request. Bad lengths, rates and volumes are turned into 0 rather than rejected.
 */
#include <cmath>

#include "platform/core/maths.h"
#include "platform/core/time.h"
#include "platform/media/sound.h"

namespace rw {

namespace {
int64_t SampleTicks(size_t count, int rate) {
  // A rate of zero or less gives length 0 and avoids the division. Otherwise 22050 samples at
  // 44100 Hz come to half of kTicksPerSecond.
  if (rate <= 0) return 0;
  // Exact for every rate that divides the tick rate; rounded to the nearest tick otherwise.
  return static_cast<int64_t>((static_cast<long double>(count) * kTicksPerSecond) / rate + 0.5L);
}
}  // namespace

AudioClip::AudioClip(std::string name, int64_t lengthTicks)
    : name_(std::move(name)), lengthTicks_(lengthTicks < 0 ? 0 : lengthTicks) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, double lengthSeconds) {
  const double seconds = std::isfinite(lengthSeconds) && lengthSeconds > 0 ? lengthSeconds : 0;
  return std::make_shared<AudioClip>(std::move(name), SecondsToTicks(seconds));
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples,
                                                  int sampleRate) {
  // The length is worked out from samples.size() here, before the vector is moved into the clip
  // below.
  auto clip = std::make_shared<AudioClip>(std::move(name), SampleTicks(samples.size(), sampleRate));
  clip->sampleRate_ = sampleRate > 0 ? sampleRate : 0;
  clip->samples_ = std::move(samples);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples16(std::string name, std::vector<int16_t> samples,
                                                    int sampleRate) {
  auto clip = std::make_shared<AudioClip>(std::move(name), SampleTicks(samples.size(), sampleRate));
  clip->sampleRate_ = sampleRate > 0 ? sampleRate : 0;
  // The 16-bit samples stay in their own vector and are not converted to float, so samples_
  // remains unfilled for such a clip.
  clip->samples16_ = std::move(samples);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::ForVideoTrack(std::string name, double lengthSeconds) {
  auto clip = Create(std::move(name), lengthSeconds);
  clip->videoTrack_ = true;
  return clip;
}

float AudioClip::length() const {
  return static_cast<float>(TicksToSeconds(lengthTicks_));
}

MixerGroup::MixerGroup(std::string name, float volume) : name_(std::move(name)) {
  setVolume(volume);
}

void MixerGroup::setVolume(float v) {
  // NaN is tested first so that it becomes silence instead of reaching the clamp.
  volume_ = std::isnan(v) ? 0 : math::Clamp01(v);
}

}  // namespace rw
