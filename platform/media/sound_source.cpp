/*
 * Tracks the playback of a clip as a state and a position in ticks, and works out how loud it
 * should be. While playing, Advance adds the unscaled time since anchorTicks_ and then moves the
 * anchor, so whatever starts or resumes playback must set the anchor first. Stop returns the
 * position to 0, and reaching the end, disabling the source and changing the clip all go through
 * it.
 */
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/media/media_system.h"
#include "platform/media/sound.h"

namespace rw {

int64_t SoundSource::Now() const {
  return world().time().unscaledTimeTicks;
}

void SoundSource::Play() {
  if (!clip_) {
    LogWarning("Sound source ", sceneObject().path(), " has no clip to play");
    return;
  }
  // A paused source resumes where it was and playSerial_ stays the same; the serial counts only
  // fresh starts and restarts.
  if (state_ == SoundState::Paused) {
    UnPause();
    return;
  }
  // Only a source that is already playing is rewound. A stopped one starts from timeTicks_, so a
  // position set beforehand with setTime is kept.
  if (state_ == SoundState::Playing) timeTicks_ = 0;
  state_ = SoundState::Playing;
  anchorTicks_ = Now();
  ++playSerial_;
}

void SoundSource::Pause() {
  if (state_ != SoundState::Playing) return;
  // Count the part of this frame that was heard before the pause.
  Advance(Now());
  // Advance may have reached the end and stopped the source, which must then not be turned into a
  // paused one.
  if (state_ == SoundState::Playing) state_ = SoundState::Paused;
}

void SoundSource::UnPause() {
  if (state_ != SoundState::Paused) return;
  state_ = SoundState::Playing;
  // A new anchor keeps the time spent paused out of the position.
  anchorTicks_ = Now();
}

void SoundSource::Stop() {
  state_ = SoundState::Stopped;
  timeTicks_ = 0;
}

void SoundSource::setClip(std::shared_ptr<AudioClip> clip) {
  // Setting the same clip again does not interrupt it.
  if (clip == clip_) return;
  Stop();
  clip_ = std::move(clip);
}

float SoundSource::time() const {
  return static_cast<float>(TicksToSeconds(timeTicks_));
}

void SoundSource::setTime(float seconds) {
  // Written as a negated comparison so that NaN also leads to the start.
  if (!clip_ || !(seconds > 0)) {
    timeTicks_ = 0;
    return;
  }
  const int64_t t = SecondsToTicks(seconds);
  timeTicks_ = t < clip_->lengthTicks() ? t : clip_->lengthTicks();
  // Without this the next Advance would add time that passed before the seek.
  if (state_ == SoundState::Playing) anchorTicks_ = Now();
}

void SoundSource::setVolume(float v) {
  volume_ = std::isnan(v) ? 0 : math::Clamp01(v);
}

float SoundSource::effectiveVolume() const {
  // Muting leaves volume_ alone, so unmuting brings the old level back.
  if (mute_) return 0;
  return mixer_ ? volume_ * mixer_->volume() : volume_;
}

void SoundSource::setSpatialBlend(float blend) {
  spatialBlend_ = std::isnan(blend) ? 0 : math::Clamp01(blend);
}
void SoundSource::setMinDistance(float metres) {
  minDistance_ = metres > 0 ? metres : 0;
}
void SoundSource::setMaxDistance(float metres) {
  maxDistance_ = metres > 0 ? metres : 0;
}

const Curve& SoundSource::customRolloffCurve() const {
  static const Curve kDefault = Curve::EaseInOut(0, 1, 1, 0);
  return customRolloff_.empty() ? kDefault : customRolloff_;
}

float SoundSource::DistanceGain(float metres) const {
  // The blend acts as a switch here: below 0.5 distance has no effect, and from 0.5 up it has its
  // full effect.
  if (spatialBlend_ < 0.5f) return 1;
  const float d = std::isnan(metres) ? 0 : std::fmax(metres, 0.0f);
  // The floor of 0.01 keeps the logarithmic gain from becoming 0 / 0, and far is never less than
  // near.
  const float near = std::fmax(minDistance_, 0.01f);
  const float far = std::fmax(maxDistance_, near);
  switch (rolloff_) {
    case RolloffMode::Logarithmic:
      // With near 1, a distance of 4 gives 0.25. Past far the gain holds at near / far and does
      // not drop to 0.
      return near / math::Clamp(d, near, far);
    case RolloffMode::Linear:
      // Equal distances leave no range to divide by, so the gain steps from 1 to 0. Otherwise near
      // 1, far 11 and distance 6 give 0.5.
      if (far <= near) return d <= near ? 1.0f : 0.0f;
      return 1 - (math::Clamp(d, near, far) - near) / (far - near);
    case RolloffMode::Custom: {
      const float fraction = maxDistance_ > 0 ? math::Clamp01(d / maxDistance_) : 1.0f;
      return math::Clamp01(customRolloffCurve().Evaluate(fraction));
    }
  }
  return 1;
}

void SoundSource::Advance(int64_t nowTicks) {
  if (state_ != SoundState::Playing) return;
  timeTicks_ += nowTicks - anchorTicks_;
  anchorTicks_ = nowTicks;
  const int64_t length = clip_ ? clip_->lengthTicks() : 0;
  if (timeTicks_ < length) return;
  if (loop_ && length > 0) {
    // The remainder keeps the overshoot: at length 1000, position 1030 becomes 30, so a loop does
    // not drift.
    timeTicks_ %= length;
  } else {
    Stop();
  }
}

void SoundSource::OnCreate() {
  world().system<MediaSystem>().soundSources().Add(this);
  registered_ = true;
}

void SoundSource::OnEnable() {
  // The clip is checked here so that a source without one stays silent instead of logging Play's
  // warning.
  if (playOnAwake_ && clip_) Play();
}

void SoundSource::OnDisable() {
  Stop();
}

void SoundSource::OnDestroy() {
  if (!registered_) return;
  if (auto* media = world().findSystem<MediaSystem>()) media->soundSources().Remove(this);
  registered_ = false;
}

std::vector<SoundSource*> FindAllSoundSources(const World& world) {
  return world.FindAllOfKind<SoundSource>(true);
}

}  // namespace rw
