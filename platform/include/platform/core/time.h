#pragma once
// The world's clock. Time is counted in integer ticks and seconds are derived from them, so a run
// is exact and repeatable: 36 frames of 1/72 s are exactly 0.5 s, never just short of it.

#include <cstdint>

namespace rw {

// Divisible by every common frame and step rate (24, 30, 48, 50, 60, 72, 90, 120, 144 Hz) and by
// 1000, so all of them are a whole number of ticks.
inline constexpr int64_t kTicksPerSecond = 7'056'000;

constexpr int64_t SecondsToTicks(double seconds) {
  const double t = seconds * static_cast<double>(kTicksPerSecond);
  return static_cast<int64_t>(t < 0 ? t - 0.5 : t + 0.5);
}
constexpr double TicksToSeconds(int64_t ticks) {
  return static_cast<double>(ticks) / static_cast<double>(kTicksPerSecond);
}

struct Time {
  // Scaled seconds of this frame (the fixed step length while a fixed step runs).
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 1.0f / 72.0f;
  // Scaled seconds since the start (the fixed time while a fixed step runs).
  float time = 0;
  float fixedTime = 0;
  float unscaledTime = 0;
  float realtimeSinceStartup = 0;
  float timeScale = 1;
  int64_t frameCount = 0;
  bool inFixedStep = false;

  // The exact clocks behind the seconds above.
  int64_t timeTicks = 0;
  int64_t fixedTimeTicks = 0;
  int64_t unscaledTimeTicks = 0;
  int64_t fixedStepTicks = kTicksPerSecond / 72;
  int64_t fixedStepCount = 0;
};

}  // namespace rw
