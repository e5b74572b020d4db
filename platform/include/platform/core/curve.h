#pragma once
// A curve of float keys over time: cubic (Hermite) between keys, held flat before the first key
// and after the last. Each key has an incoming and an outgoing slope (value per second); a key
// added without slopes is flat (0), so a curve through two flat keys eases in and out, and
// `Linear` gives the straight line between its ends.
//
// Keys are kept sorted by time; adding a key at the time of an existing one replaces it.
// Evaluation never allocates, never reads outside the keys, and returns 0 for an empty curve.
// Non-finite key times or values are refused (logged) so a curve always evaluates to a number.

#include <initializer_list>
#include <span>
#include <vector>

namespace rw {

struct CurveKey {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope arriving at the key
  float outTangent = 0;  // slope leaving the key
};

class Curve {
 public:
  Curve() = default;
  // Keys in any order.
  explicit Curve(std::span<const CurveKey> keys);
  Curve(std::initializer_list<CurveKey> keys)
      : Curve(std::span<const CurveKey>(keys.begin(), keys.size())) {}

  // A straight line from (t0, v0) to (t1, v1), flat beyond its ends.
  static Curve Linear(float t0, float v0, float t1, float v1);
  // From (t0, v0) to (t1, v1) with flat ends: starts and arrives gently.
  static Curve EaseInOut(float t0, float v0, float t1, float v1);
  // The same value at every time.
  static Curve Constant(float value);

  void AddKey(float time, float value);  // flat slopes
  void AddKey(CurveKey key);
  const std::vector<CurveKey>& keys() const { return keys_; }
  bool empty() const { return keys_.empty(); }
  // Time of the first and last key (0 for an empty curve).
  float startTime() const { return keys_.empty() ? 0 : keys_.front().time; }
  float endTime() const { return keys_.empty() ? 0 : keys_.back().time; }

  // The value at `time`, clamped to the first and last key's value outside their times.
  float Evaluate(float time) const;

 private:
  std::vector<CurveKey> keys_;
};

namespace math {
// Cubic Hermite between (0, p0) and (1, p1) with end slopes m0, m1 scaled to the unit span.
constexpr float Hermite(float p0, float m0, float p1, float m1, float t) {
  const float t2 = t * t, t3 = t2 * t;
  return (2 * t3 - 3 * t2 + 1) * p0 + (t3 - 2 * t2 + t) * m0 + (-2 * t3 + 3 * t2) * p1 +
         (t3 - t2) * m1;
}
}  // namespace math

}  // namespace rw
