// Haptics channels: queue, preempt, mix and clear; playback at the sample rate in unscaled time;
// what was played, as a test or a backend observes it.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/routine.h"
#include "platform/core/world.h"
#include "tests/vr/vr_fixture.h"

namespace {

using rw::vr::Button;
using rw::vr::Controller;
using rw::vr::Hand;
using rw::vr::HapticsChannel;
using rw::vr::HapticsClip;
using rw::vr::kHapticsQueueCapacity;
using rw::vr::kHapticsSampleRateHz;

// Length of one sample slot in ticks. The division is a whole number of ticks, and SlotsBetween
// relies on slots starting at its multiples.
constexpr int64_t kTicksPerSample = rw::kTicksPerSecond / kHapticsSampleRateHz;

// Sample slots that start in [from, to) ticks of unscaled time.
int64_t SlotsBetween(int64_t from, int64_t to) {
  // Counts the slots that start before t by rounding up, so a slot at `from` is included and one
  // at `to` is not. With 10 ticks per sample, [5, 25) gives 3 - 1 = 2, the slots at 10 and 20.
  auto started = [](int64_t t) { return (t + kTicksPerSample - 1) / kTicksPerSample; };
  return started(to) - started(from);
}

// Returns up to n of the latest played samples, oldest first. CopyRecent fills the buffer and
// reports how many it wrote, and the resize then trims the unused tail, so a short history gives a
// short vector.
std::vector<uint8_t> Recent(const HapticsChannel& c, int n) {
  std::vector<uint8_t> out(static_cast<size_t>(n));
  out.resize(static_cast<size_t>(c.CopyRecent(out)));
  return out;
}

// The parentheses matter: braces around the two arguments would make a vector of two elements
// instead of count copies of value.
HapticsClip Constant(uint8_t value, int count) {
  return HapticsClip(std::vector<uint8_t>(static_cast<size_t>(count), value));
}

class VrHapticsTest : public vr_testing::VrTest {
 protected:
  // Going through haptics() creates the system on first use, so the first call to left() or
  // right() in a test can also be what starts the sample clock.
  HapticsChannel& left() { return haptics().channel(Hand::Left); }
  HapticsChannel& right() { return haptics().channel(Hand::Right); }
  int64_t now() { return world().time().unscaledTimeTicks; }
};

// One frame length in unscaled seconds with the time scale that must not affect playback.
struct RateCase {
  double frameSeconds;
  float timeScale;
};

class VrHapticsTimingTest : public VrHapticsTest, public ::testing::WithParamInterface<RateCase> {};

// Recomputes the expected count from the clock after each frame, so rounding cannot build up
// unnoticed. The cap of 200 matters when the clip runs out within the 40 frames: at 60 frames per
// second about 213 slots go by, at 72 only about 178.
TEST_P(VrHapticsTimingTest, PlaysOneSamplePerSlotOfTheSampleClockInUnscaledTime) {
  frameSeconds = GetParam().frameSeconds;
  world().setTimeScale(GetParam().timeScale);
  // Creates the system before the idle frames, so the clip is queued on a clock that is already
  // running and not on one that starts with it.
  haptics();
  Frames(3);
  const HapticsClip clip = Constant(9, 200);
  right().Queue(clip);
  const int64_t queuedAt = now();
  uint64_t before = 0;
  for (int frame = 1; frame <= 40; ++frame) {
    Frames(1);
    const int64_t due = std::min<int64_t>(200, SlotsBetween(queuedAt, now()));
    ASSERT_EQ(right().playedSampleCount(), static_cast<uint64_t>(due)) << "frame " << frame;
    // The per-frame count has to equal the growth of the running total since the previous frame.
    ASSERT_EQ(right().playedThisFrame(), static_cast<int>(due - static_cast<int64_t>(before)));
    ASSERT_EQ(right().queuedSamples(), 200 - due);
    before = static_cast<uint64_t>(due);
  }
  EXPECT_EQ(left().playedSampleCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(FrameRatesAndTimeScales, VrHapticsTimingTest,
                         ::testing::Values(RateCase{1.0 / 72, 1}, RateCase{1.0 / 90, 1},
                                           RateCase{1.0 / 60, 0.5f}, RateCase{1.0 / 72, 0},
                                           RateCase{0.25, 1}));

// The clip is longer than one second of playback, so the rate limits the count and not the end of
// the clip.
TEST_F(VrHapticsTest, OverOneSecondTheChannelPlaysExactlyTheSampleRate) {
  left().Queue(Constant(1, 1000));
  Advance(1.0);
  EXPECT_EQ(left().playedSampleCount(), static_cast<uint64_t>(kHapticsSampleRateHz));
}

TEST_F(VrHapticsTest, QueuedClipsPlayInOrderWithTheirIds) {
  const HapticsClip a{1, 2, 3};
  const HapticsClip b{4, 5};
  EXPECT_NE(a.id(), b.id());
  EXPECT_EQ(left().Queue(a), 3);
  EXPECT_EQ(left().Queue(b), 2);
  EXPECT_EQ(left().queuedSamples(), 5);
  // Peeking counts from zero at the next sample to play, so index 3 is the first sample of b. It
  // consumes nothing: the full five samples still play below.
  EXPECT_EQ(left().PeekQueued(3), 4);
  Frames(3);
  std::array<uint8_t, 8> samples{};
  std::array<uint32_t, 8> ids{};
  // Asks for eight but gets the five that were played, with the id of the source clip beside each
  // sample.
  ASSERT_EQ(left().CopyRecent(samples, ids), 5);
  EXPECT_EQ(std::vector<uint8_t>(samples.begin(), samples.begin() + 5),
            (std::vector<uint8_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(std::vector<uint32_t>(ids.begin(), ids.begin() + 5),
            (std::vector<uint32_t>{a.id(), a.id(), a.id(), b.id(), b.id()}));
  EXPECT_EQ(left().lastPlayedClipId(), b.id());
  EXPECT_FALSE(left().isPlaying());
}

TEST_F(VrHapticsTest, PreemptReplacesWhatPlaysFromTheNextSlot) {
  left().Queue(Constant(50, 100));
  Frames(1);
  const uint64_t first = left().playedSampleCount();
  // Some of the old clip must have played, otherwise the comparison below would not show a
  // replacement in the middle of playback.
  ASSERT_GT(first, 0u);
  left().Preempt(HapticsClip{200, 201, 202});
  EXPECT_EQ(left().queuedSamples(), 3);
  Frames(2);
  // Asking for 64 covers the whole history here: 4 or 5 samples of the first clip, then the three
  // new ones. The 50s that were still waiting must not appear.
  const std::vector<uint8_t> recent = Recent(left(), 64);
  std::vector<uint8_t> want(first, 50);
  want.insert(want.end(), {200, 201, 202});
  EXPECT_EQ(recent, want);
}

// Clear empties the queue but leaves the total played as it was. The per-frame values do fall to
// zero, because they describe the latest frame and not the record.
TEST_F(VrHapticsTest, ClearStopsPlaybackAndKeepsTheRecord) {
  right().Queue(Constant(80, 100));
  Frames(2);
  const uint64_t played = right().playedSampleCount();
  right().Clear();
  EXPECT_EQ(right().queuedSamples(), 0);
  Frames(5);
  EXPECT_EQ(right().playedSampleCount(), played);
  EXPECT_EQ(right().playedThisFrame(), 0);
  EXPECT_EQ(right().frameAmplitude(), 0);
}

// Sums by position and caps at 255: 10 + 250 and 100 + 200 both give 255, while 10 + 1 gives 11.
// The fourth sample has nothing under it, so it extends the queue as 7, and peeking past the end
// gives 0.
TEST_F(VrHapticsTest, MixAddsOntoTheQueueSaturatingAndOutlastingIt) {
  right().Queue(HapticsClip{10, 100, 10});
  const HapticsClip strong{250, 200, 1, 7};
  EXPECT_EQ(right().Mix(strong), 4);
  const std::vector<uint8_t> queued = {right().PeekQueued(0), right().PeekQueued(1),
                                       right().PeekQueued(2), right().PeekQueued(3)};
  EXPECT_EQ(queued, (std::vector<uint8_t>{255, 255, 11, 7}));
  EXPECT_EQ(right().PeekQueued(4), 0);
  Frames(2);
  EXPECT_EQ(right().lastPlayedClipId(), strong.id());
}

// Queue returns the number of samples it took, so the five results add up to the capacity and the
// rest of the 5000 offered samples are counted as dropped.
TEST_F(VrHapticsTest, AFullQueueKeepsWhatFitsAndCountsTheRest) {
  const HapticsClip clip = Constant(45, 1000);
  int taken = 0;
  for (int i = 0; i < 5; ++i)
    taken += left().Queue(clip);
  EXPECT_EQ(taken, kHapticsQueueCapacity);
  EXPECT_EQ(left().queuedSamples(), kHapticsQueueCapacity);
  EXPECT_EQ(left().droppedSampleCount(), static_cast<uint64_t>(5000 - kHapticsQueueCapacity));
  Frames(1);
  EXPECT_GT(left().Queue(clip), 0);  // room again once samples have played
}

TEST_F(VrHapticsTest, TheFrameAmplitudeIsTheStrongestSamplePlayedThisFrame) {
  // The 180 is the fourth sample, so it falls in the first frame whether that frame plays 4 or 5.
  // What follows is zero, which makes the second frame's amplitude 0.
  left().Queue(HapticsClip{0, 45, 0, 180, 0, 0, 0, 0, 0, 0});
  Frames(1);  // 4 or 5 samples at 72 frames per second
  EXPECT_EQ(left().frameAmplitude(), 180);
  Frames(1);
  EXPECT_EQ(left().frameAmplitude(), 0);
  EXPECT_EQ(left().playedSampleCount(), 9u);
}

// A press pulses the pressing controller the way the game's buttons do: queue copies of a clip
// for the pulse's length in frames, wait the length, clear the channel.
class Pulser : public rw::Behaviour {
 public:
  float seconds = 0.2f;
  HapticsClip clip{0, 45, 0, 45, 0, 45, 0, 45, 0, 45};
  // Stays -1 until the routine has cleared the channel, which lets the test tell "not yet" from a
  // real tick count.
  int64_t clearedAt = -1;
  int copies = 0;

 protected:
  void OnUpdate() override {
    auto& input = world().system<rw::vr::VrInput>();
    if (input.GetDown(Button::One, Controller::RTouch)) StartRoutine(Pulse());
  }

 private:
  rw::Routine Pulse() {
    HapticsChannel& channel = world().system<rw::vr::Haptics>().channel(Hand::Right);
    // Runs without suspending, so the copies are all queued in the frame of the press. The `<=`
    // gives one copy even for a length of zero; 0.2 s at 72 frames per second gives about 15
    // copies, or 150 samples.
    for (float t = 0; t <= seconds; t += time().deltaTime) {
      channel.Queue(clip);
      ++copies;
    }
    // The queue holds far more than the wait can play, about 64 samples in 0.2 s, so it is the
    // Clear after this wait that ends the pulse.
    co_await rw::Wait(seconds);
    channel.Clear();
    clearedAt = world().time().unscaledTimeTicks;
  }
};

struct PulseCase {
  const char* name;
  float seconds;
};

class VrPulseTest : public VrHapticsTest, public ::testing::WithParamInterface<PulseCase> {};

TEST_P(VrPulseTest, APressGivesThePulsesOfItsLengthOnItsController) {
  auto* pulser = world().CreateObject("Hand")->AddComponent<Pulser>();
  pulser->seconds = GetParam().seconds;
  Frames(2);
  player().Press(Button::One, Controller::RTouch);
  Frames(1);
  const int64_t pressedAt = now();
  // About one copy per frame of the pulse's length (the float running sum decides the last).
  EXPECT_NEAR(pulser->copies, pulser->seconds * 72 + 1, 1);
  // Nothing of the pulse has played by the end of the press frame, so playback can be counted from
  // pressedAt. For the zero length this also shows that the clear comes in a later frame.
  EXPECT_EQ(right().queuedSamples(), pulser->copies * 10);
  Advance(1.0);
  ASSERT_GE(pulser->clearedAt, 0);
  // Played from the press until the clear, at the sample rate; nothing after the clear.
  const int64_t played = SlotsBetween(pressedAt, pulser->clearedAt);
  EXPECT_EQ(right().playedSampleCount(), static_cast<uint64_t>(played));
  EXPECT_EQ(left().playedSampleCount(), 0u);
  const std::vector<uint8_t> recent = Recent(right(), static_cast<int>(played));
  // The clip alternates 0 and 45 and has an even length, so odd positions hold 45 across the joins
  // between copies too.
  for (size_t i = 0; i < recent.size(); ++i)
    EXPECT_EQ(recent[i], i % 2 ? 45 : 0) << i;
  EXPECT_EQ(right().lastPlayedClipId(), pulser->clip.id());
}

INSTANTIATE_TEST_SUITE_P(Lengths, VrPulseTest,
                         ::testing::Values(PulseCase{"Press", 0.2f}, PulseCase{"Keypad", 0.5f},
                                           PulseCase{"Zero", 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The channel runs on unscaled time, so a time scale of zero neither stretches the clip nor stops
// it.
TEST_F(VrHapticsTest, PulsesStillEndWhileTheGameIsPaused) {
  left().Queue(Constant(100, 160));  // half a second
  world().setTimeScale(0);
  Advance(1.0);
  EXPECT_EQ(left().playedSampleCount(), 160u);
  EXPECT_FALSE(left().isPlaying());
}

// If the clock counted from the start of the world, the two seconds already gone would make the
// whole clip due in the first frame. One frame's worth, 4 or 5 samples, shows that it does not.
TEST_F(VrHapticsTest, ASystemCreatedLateStartsItsClockThen) {
  Advance(2.0);
  left().Queue(Constant(5, 100));  // creates the system now
  Frames(1);
  EXPECT_LE(left().playedThisFrame(), 5);
  EXPECT_GT(left().playedThisFrame(), 3);
}

// An empty clip already has an id, and Reset gives the clip a new one, so played samples can be
// told apart by the content they came from. Queueing an empty clip takes nothing and returns 0.
TEST_F(VrHapticsTest, ClipsCanBeRebuiltFromTheirSamples) {
  HapticsClip clip;
  EXPECT_EQ(clip.count(), 0);
  const uint32_t emptyId = clip.id();
  const std::array<uint8_t, 10> samples = {0, 180, 0, 180, 0, 180, 0, 180, 0, 180};
  clip.Reset(samples);
  EXPECT_EQ(clip.count(), 10);
  EXPECT_NE(clip.id(), emptyId);
  EXPECT_DOUBLE_EQ(clip.durationSeconds(), 10.0 / kHapticsSampleRateHz);
  EXPECT_EQ(left().Queue(HapticsClip{}), 0);
}

}  // namespace
