/*
 * Keeps keys sorted by time and reads values between them as a cubic Hermite spline. AddKey turns
 * away non-finite keys and replaces a key at an equal time, which keeps the order that the binary
 * search in Evaluate relies on. Before the first key and after the last, the end value holds.
 */
#include "platform/core/curve.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace rw {

Curve::Curve(std::span<const CurveKey> keys) {
  keys_.reserve(keys.size());
  for (const CurveKey& k : keys)
    AddKey(k);
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
  // Linear(0, 0, 2, 10) gives slope 5. Evaluate multiplies it by the span of 2, which yields the
  // full rise of 10 and makes the cubic a straight line.
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return Curve{{t0, v0, 0, slope}, {t1, v1, slope, 0}};
}

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) {
  return Curve{{t0, v0, 0, 0}, {t1, v1, 0, 0}};
}

Curve Curve::Constant(float value) {
  return Curve{{0, value, 0, 0}};
}

void Curve::AddKey(float time, float value) {
  AddKey(CurveKey{time, value, 0, 0});
}

void Curve::AddKey(CurveKey key) {
  if (!std::isfinite(key.time) || !std::isfinite(key.value) || !std::isfinite(key.inTangent) ||
      !std::isfinite(key.outTangent)) {
    LogError("Curve key at time ", key.time, " with value ", key.value,
             " is not a finite number; not added");
    return;
  }
  auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                             [](const CurveKey& k, float t) { return k.time < t; });
  if (at != keys_.end() && at->time == key.time)
    *at = key;
  else
    keys_.insert(at, key);
}

float Curve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  if (!(time > keys_.front().time)) return keys_.front().value;  // also for NaN
  if (time >= keys_.back().time) return keys_.back().value;
  // The first key after `time`; there is one before it, since time lies strictly inside.
  const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                     [](float t, const CurveKey& k) { return t < k.time; });
  const CurveKey& b = *next;
  const CurveKey& a = *(next - 1);
  const float span = b.time - a.time;
  const float u = (time - a.time) / span;
  // Tangents are value per unit of time while u runs from 0 to 1, so both are scaled by the span.
  return math::Hermite(a.value, a.outTangent * span, b.value, b.inTangent * span, u);
}

}  // namespace rw
