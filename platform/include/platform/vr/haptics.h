#pragma once
// Controller vibration: one channel per controller that plays queued clips of byte samples.
// `world.system<rw::vr::Haptics>().channel(Hand::Left).Queue(clip)`.
//
// Timing. A channel plays one sample per slot of a fixed clock at kHapticsSampleRateHz, the
// usual rate of controller haptics. Slot k starts at k / 320 s of unscaled time, the same for
// both channels. In each frame's Input phase every channel plays the samples of the slots that
// started since the previous frame's Input phase, so a clip queued during frame N begins with
// frame N+1, and at 72 frames per second a frame plays 4 or 5 samples (exact over time: the clock
// is integer ticks). Playback follows unscaled time, as the motors do: with the time scale at 0
// (the game paused because the headset is off) whatever was queued still plays out and ends,
// instead of buzzing on in the player's hands for as long as the pause lasts.
//
// Capacity. A channel holds at most kHapticsQueueCapacity samples (12.8 s). Queue and Mix keep
// what fits and drop the rest of the clip, counted in droppedSampleCount(); nothing allocates
// after start-up.
//
// Observation. Each channel records what it played: the running count, the samples of the last
// Input phase, the last kHapticsHistoryLength samples with the id of the clip each came from.
// Backends forward amplitude from it (or from the queue's head); tests assert the pulses a press
// gave.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "platform/core/world.h"
#include "platform/vr/controls.h"

namespace rw::vr {

inline constexpr int kHapticsSampleRateHz = 320;
inline constexpr int kHapticsQueueCapacity = 4096;
inline constexpr int kHapticsHistoryLength = 1024;

// Samples are amplitudes, 0 (still) to 255 (full strength).
class HapticsClip {
 public:
  HapticsClip();
  explicit HapticsClip(std::span<const uint8_t> samples);
  HapticsClip(std::initializer_list<uint8_t> samples);

  // Replaces the samples; the clip gets a new id.
  void Reset(std::span<const uint8_t> samples);

  std::span<const uint8_t> samples() const { return samples_; }
  int count() const { return static_cast<int>(samples_.size()); }
  // Unique per clip content (never 0), recorded with every sample played from it.
  uint32_t id() const { return id_; }
  double durationSeconds() const { return static_cast<double>(count()) / kHapticsSampleRateHz; }

 private:
  std::vector<uint8_t> samples_;
  uint32_t id_;
};

class HapticsChannel {
 public:
  // Appends the clip after whatever is queued. Returns the samples taken.
  int Queue(const HapticsClip& clip);
  // Drops whatever is queued and plays the clip from the next slot.
  int Preempt(const HapticsClip& clip);
  // Adds the clip onto the queued samples from the next slot on (saturating at 255), appending
  // where it outlasts them. Samples mixed keep the clip id of the newest clip.
  int Mix(const HapticsClip& clip);
  // Drops everything queued; the channel falls still from the next slot.
  void Clear();

  int queuedSamples() const { return count_; }
  bool isPlaying() const { return count_ > 0; }
  // i-th queued sample, 0 being the next to play (0 past the end).
  uint8_t PeekQueued(int i) const;

  // ---- what was played ----
  uint64_t playedSampleCount() const { return played_; }
  uint64_t droppedSampleCount() const { return dropped_; }
  // Samples played in the latest Input phase (0 to a few; idle slots play nothing).
  int playedThisFrame() const { return playedThisFrame_; }
  // The strongest sample played in the latest Input phase, 0 when none.
  uint8_t frameAmplitude() const { return frameAmplitude_; }
  // 0 until something played.
  uint32_t lastPlayedClipId() const { return lastClipId_; }
  // Copies the most recent played samples (oldest first) and returns how many; `clipIds`, when
  // not empty, receives the clip id of each. At most kHapticsHistoryLength are kept.
  int CopyRecent(std::span<uint8_t> samples, std::span<uint32_t> clipIds = {}) const;

 private:
  friend class Haptics;
  void Play(int slots);
  int Append(uint8_t sample, uint32_t clipId);

  std::array<uint8_t, kHapticsQueueCapacity> queue_{};
  std::array<uint32_t, kHapticsQueueCapacity> queueClip_{};
  int head_ = 0;
  int count_ = 0;

  std::array<uint8_t, kHapticsHistoryLength> history_{};
  std::array<uint32_t, kHapticsHistoryLength> historyClip_{};
  int historyNext_ = 0;
  uint64_t played_ = 0;
  uint64_t dropped_ = 0;
  int playedThisFrame_ = 0;
  uint8_t frameAmplitude_ = 0;
  uint32_t lastClipId_ = 0;
};

class Haptics : public WorldSystem {
 public:
  explicit Haptics(World& world);
  int order() const override;
  void Input(World& world) override;

  HapticsChannel& channel(Hand hand) { return channels_[static_cast<int>(hand)]; }
  const HapticsChannel& channel(Hand hand) const { return channels_[static_cast<int>(hand)]; }

 private:
  std::array<HapticsChannel, kHandCount> channels_;
  int64_t slotsStarted_ = 0;  // slots of the sample clock started by the last Input phase
};

}  // namespace rw::vr
