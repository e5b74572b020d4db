/*
 * Plays clips of 8-bit vibration samples through one ring-buffer queue per channel. Queue, Preempt
 * and Mix copy a clip's samples into the ring together with its id, so later changes to the clip
 * do not reach what is already queued. Haptics::Input turns the unscaled clock into the number of
 * sample slots that have come due, and each channel moves up to that many samples from its queue
 * into a history ring. CopyRecent reads that history.
 */
#include "platform/vr/haptics.h"

#include <algorithm>
#include <atomic>

#include "platform/vr/vr_device.h"

namespace rw::vr {

namespace {

constexpr int64_t kTicksPerSample = kTicksPerSecond / kHapticsSampleRateHz;
static_assert(kTicksPerSecond % kHapticsSampleRateHz == 0, "the sample clock must be exact");

uint32_t NextClipId() {
  // Relaxed order is enough: the atomic increment alone keeps ids distinct until the counter
  // wraps, and no other data is published through it. Id 0 is never handed out.
  static std::atomic<uint32_t> next{1};
  uint32_t id = next.fetch_add(1, std::memory_order_relaxed);
  if (id == 0) id = next.fetch_add(1, std::memory_order_relaxed);  // after wrapping
  return id;
}

// Slots of the sample clock that have started before `ticks` of unscaled time: slot k starts at
// k * kTicksPerSample.
int64_t SlotsStartedBefore(int64_t ticks) {
  // Division rounding up. If a slot lasted 10 ticks, times 1 to 10 would give 1 and time 11 would
  // give 2.
  return ticks <= 0 ? 0 : (ticks + kTicksPerSample - 1) / kTicksPerSample;
}

}  // namespace

// ---- clip --------------------------------------------------------------------------------------

HapticsClip::HapticsClip() : id_(NextClipId()) {}

HapticsClip::HapticsClip(std::span<const uint8_t> samples)
    : samples_(samples.begin(), samples.end()), id_(NextClipId()) {}

HapticsClip::HapticsClip(std::initializer_list<uint8_t> samples)
    : samples_(samples), id_(NextClipId()) {}

void HapticsClip::Reset(std::span<const uint8_t> samples) {
  samples_.assign(samples.begin(), samples.end());
  // New content gets a new id, so samples queued from the old content remain distinguishable.
  id_ = NextClipId();
}

// ---- channel -----------------------------------------------------------------------------------

int HapticsChannel::Append(uint8_t sample, uint32_t clipId) {
  // A full queue refuses the new sample and keeps the older ones; the 0 lets callers add up how
  // many were taken.
  if (count_ == kHapticsQueueCapacity) {
    ++dropped_;
    return 0;
  }
  const int at = (head_ + count_) % kHapticsQueueCapacity;
  queue_[at] = sample;
  queueClip_[at] = clipId;
  ++count_;
  return 1;
}

int HapticsChannel::Queue(const HapticsClip& clip) {
  int taken = 0;
  for (uint8_t s : clip.samples())
    taken += Append(s, clip.id());
  return taken;
}

int HapticsChannel::Preempt(const HapticsClip& clip) {
  Clear();
  return Queue(clip);
}

// Adds the clip onto the samples already waiting, starting with the next one to play, then appends
// whatever outlasts them. The result counts mixed and appended samples, not dropped ones.
int HapticsChannel::Mix(const HapticsClip& clip) {
  const auto samples = clip.samples();
  const int overlap = std::min(count_, static_cast<int>(samples.size()));
  for (int i = 0; i < overlap; ++i) {
    const int at = (head_ + i) % kHapticsQueueCapacity;
    // The sum is computed as int and capped: 200 + 100 gives 255 instead of wrapping to 44.
    queue_[at] = static_cast<uint8_t>(std::min(255, queue_[at] + samples[i]));
    // A mixed slot has room for one id, so the clip mixed in last takes it over.
    queueClip_[at] = clip.id();
  }
  int taken = overlap;
  for (size_t i = static_cast<size_t>(overlap); i < samples.size(); ++i)
    taken += Append(samples[i], clip.id());
  return taken;
}

void HapticsChannel::Clear() {
  head_ = 0;
  count_ = 0;
}

uint8_t HapticsChannel::PeekQueued(int i) const {
  if (i < 0 || i >= count_) return 0;
  return queue_[(head_ + i) % kHapticsQueueCapacity];
}

void HapticsChannel::Play(int slots) {
  playedThisFrame_ = 0;
  frameAmplitude_ = 0;
  const int n = std::min(slots, count_);
  for (int i = 0; i < n; ++i) {
    const uint8_t s = queue_[head_];
    const uint32_t clip = queueClip_[head_];
    head_ = (head_ + 1) % kHapticsQueueCapacity;
    history_[historyNext_] = s;
    historyClip_[historyNext_] = clip;
    historyNext_ = (historyNext_ + 1) % kHapticsHistoryLength;
    frameAmplitude_ = std::max(frameAmplitude_, s);
    lastClipId_ = clip;
  }
  count_ -= n;
  if (count_ == 0) head_ = 0;
  played_ += static_cast<uint64_t>(n);
  playedThisFrame_ = n;
}

int HapticsChannel::CopyRecent(std::span<uint8_t> samples, std::span<uint32_t> clipIds) const {
  const int kept = static_cast<int>(std::min<uint64_t>(played_, kHapticsHistoryLength));
  const int n = std::min(kept, static_cast<int>(samples.size()));
  // The newest n, oldest first.
  for (int i = 0; i < n; ++i) {
    // Adding the length keeps the index from going negative: with historyNext_ 1 and n 3, the
    // indices are length - 2, length - 1 and 0.
    const int at = (historyNext_ - n + i + kHapticsHistoryLength) % kHapticsHistoryLength;
    samples[static_cast<size_t>(i)] = history_[at];
    if (static_cast<size_t>(i) < clipIds.size()) clipIds[static_cast<size_t>(i)] = historyClip_[at];
  }
  return n;
}

// ---- system ------------------------------------------------------------------------------------

Haptics::Haptics(World& world)
    // A system created mid-run starts its clock now rather than replaying the past.
    : slotsStarted_(SlotsStartedBefore(world.time().unscaledTimeTicks)) {}

int Haptics::order() const {
  return kHapticsOrder;
}

void Haptics::Input(World& world) {
  // Slots are counted from the clock's absolute time, so fractions of a slot carry over between
  // frames and no rounding error builds up.
  const int64_t started = SlotsStartedBefore(world.time().unscaledTimeTicks);
  const int64_t due = started - slotsStarted_;
  slotsStarted_ = started;
  // A long stall cannot play more than a full queue anyway.
  const int slots = static_cast<int>(std::min<int64_t>(due, kHapticsQueueCapacity));
  for (HapticsChannel& c : channels_)
    c.Play(slots);
}

}  // namespace rw::vr
