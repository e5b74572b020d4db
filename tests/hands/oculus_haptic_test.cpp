// The hand's pulses: clip contents, one copy per frame of the pulse, the clear at the end, and
// the frame-time and capacity bounds.
#include <ostream>
#include <vector>

#include "tests/hands/hands_fixture.h"

namespace hands_testing {
namespace {

class HapticTest : public HandsTest {
 protected:
  OculusHaptic& haptic(Hand hand) { return *rig.hand(hand).haptic; }
};

std::vector<uint8_t> Samples(const rw::vr::HapticsClip& clip) {
  return {clip.samples().begin(), clip.samples().end()};
}

TEST_F(HapticTest, ClipsAlternateSilenceAndTheForcesAmplitude) {
  const OculusHaptic& h = haptic(Hand::Left);
  EXPECT_EQ(Samples(h.clipLight), (std::vector<uint8_t>{0, 45, 0, 45, 0, 45, 0, 45, 0, 45}));
  EXPECT_EQ(Samples(h.clipMedium), (std::vector<uint8_t>{0, 100, 0, 100, 0, 100, 0, 100, 0, 100}));
  EXPECT_EQ(Samples(h.clipHard), (std::vector<uint8_t>{0, 180, 0, 180, 0, 180, 0, 180, 0, 180}));
}

TEST_F(HapticTest, ControllerMaskPicksTheChannel) {
  OculusHaptic& h = haptic(Hand::Left);
  const struct {
    rw::vr::Controller mask;
    Hand expected;
  } rows[] = {{rw::vr::Controller::LTouch, Hand::Left},
              {rw::vr::Controller::RTouch, Hand::Right},
              {rw::vr::Controller::Touch, Hand::Right}};
  for (const auto& row : rows) {
    h.controllerMask = row.mask;
    EXPECT_EQ(&h.channel(), &channel(row.expected)) << static_cast<int>(row.mask);
  }
}

struct PulseRow {
  double hz;
  float seconds;
  int copies;  // floor(seconds / frame) + 1, none for a negative length
};

void PrintTo(const PulseRow& row, std::ostream* os) {
  *os << row.hz << " Hz, " << row.seconds << " s: " << row.copies << " copies";
}

class PulseCopies : public HapticTest, public ::testing::WithParamInterface<PulseRow> {};

TEST_P(PulseCopies, QueuesOneLightClipPerFrameThenClears) {
  const PulseRow row = GetParam();
  UseFrameRate(row.hz);
  Frames(2);
  haptic(Hand::Right).VibrateTimeFunction(VibrationForce::Light, row.seconds);
  rw::vr::HapticsChannel& ch = channel(Hand::Right);
  ASSERT_EQ(ch.queuedSamples(), row.copies * 10);
  for (int i = 0; i < ch.queuedSamples(); ++i)
    ASSERT_EQ(ch.PeekQueued(i), i % 2 ? 45 : 0) << i;
  EXPECT_EQ(channel(Hand::Left).queuedSamples(), 0);

  // Once the pulse's time has passed the channel is cleared, even though its copies would have
  // played for longer.
  Advance(std::max(0.0f, row.seconds) + 2 * frameSeconds);
  EXPECT_EQ(ch.queuedSamples(), 0);
  EXPECT_LE(ch.playedSampleCount(), static_cast<uint64_t>(row.copies * 10));
  if (row.seconds > 0) {
    EXPECT_LT(ch.playedSampleCount(), static_cast<uint64_t>(row.copies * 10));
    EXPECT_GE(ch.playedSampleCount(), static_cast<uint64_t>(row.seconds * 320 - 10));
  }
}

INSTANTIATE_TEST_SUITE_P(FrameRates, PulseCopies,
                         ::testing::Values(PulseRow{72, 0.2f, 15}, PulseRow{90, 0.2f, 19},
                                           // 36 frames of 1/72 s are exactly 0.5 s: a float sum
                                           // lands past it and loses the last copy.
                                           PulseRow{72, 0.5f, 37}, PulseRow{72, 1.0f, 73},
                                           PulseRow{90, 0.05f, 5}, PulseRow{72, 0, 1},
                                           PulseRow{72, -1, 0}));

TEST_F(HapticTest, ASecondPulseQueuesBehindTheFirstAndIsClearedWithIt) {
  OculusHaptic& h = haptic(Hand::Left);
  rw::vr::HapticsChannel& ch = channel(Hand::Left);
  h.VibrateTimeFunction(VibrationForce::Light, 0.2f);
  Advance(0.1);
  const int left = ch.queuedSamples();
  ASSERT_GT(left, 0);
  h.VibrateTimeFunction(VibrationForce::Hard, 0.2f);
  ASSERT_EQ(ch.queuedSamples(), left + 150);
  EXPECT_EQ(ch.PeekQueued(left + 1), 180);
  // The first pulse's clear, 0.2 s after it began, drops the second's clips as well.
  Advance(0.1 + 2 * frameSeconds);
  EXPECT_EQ(ch.queuedSamples(), 0);
  uint8_t recent[rw::vr::kHapticsHistoryLength];
  const int n = ch.CopyRecent(recent);
  int hard = 0;
  for (int i = 0; i < n; ++i)
    hard += recent[i] == 180;
  // The light clips ahead of them played until the clear: not one hard sample was felt.
  EXPECT_EQ(hard, 0);
}

TEST_F(HapticTest, AZeroLengthPulseIsClearedOnTheNextFrame) {
  haptic(Hand::Right).VibrateTimeFunction(VibrationForce::Medium, 0);
  rw::vr::HapticsChannel& ch = channel(Hand::Right);
  EXPECT_EQ(ch.queuedSamples(), 10);
  Frames(1);
  EXPECT_EQ(ch.queuedSamples(), 0);
  EXPECT_LT(ch.playedSampleCount(), 10u);
}

TEST_F(HapticTest, WithTimeStoppedAPulseQueuesOneCopyAndPlaysOut) {
  world().setTimeScale(0);
  Frames(1);
  ASSERT_EQ(world().time().deltaTime, 0);
  haptic(Hand::Right).VibrateTimeFunction(VibrationForce::Light, 0.2f);
  rw::vr::HapticsChannel& ch = channel(Hand::Right);
  EXPECT_EQ(ch.queuedSamples(), 10);
  // The wait runs in game time, which stands still; the queue plays out in real time.
  Advance(0.5);
  EXPECT_EQ(ch.playedSampleCount(), 10u);
  world().setTimeScale(1);
  Advance(0.25);
  EXPECT_EQ(ch.queuedSamples(), 0);
}

TEST_F(HapticTest, AnEndlessPulseQueuesNoMoreThanTheChannelHolds) {
  haptic(Hand::Left).VibrateTimeFunction(VibrationForce::Light, 1e9f);
  rw::vr::HapticsChannel& ch = channel(Hand::Left);
  EXPECT_EQ(ch.queuedSamples(), rw::vr::kHapticsQueueCapacity / 10 * 10);
  EXPECT_EQ(ch.droppedSampleCount(), 0u);
}

TEST_F(HapticTest, VibratePlaysOneClipInPlaceOfTheQueue) {
  OculusHaptic& h = haptic(Hand::Right);
  h.VibrateTimeFunction(VibrationForce::Light, 0.2f);
  h.Vibrate(VibrationForce::Hard);
  rw::vr::HapticsChannel& ch = channel(Hand::Right);
  ASSERT_EQ(ch.queuedSamples(), 10);
  EXPECT_EQ(ch.PeekQueued(1), 180);
}

TEST_F(HapticTest, DeactivatingTheHandStopsItsPulse) {
  OculusHaptic& h = haptic(Hand::Right);
  h.VibrateTimeFunction(VibrationForce::Light, 0.2f);
  rig.right.object->SetActive(false);
  Advance(0.3);
  // No clear came: the routine ended with the hand, the queue played on.
  EXPECT_GT(channel(Hand::Right).queuedSamples(), 0);
}

}  // namespace
}  // namespace hands_testing
