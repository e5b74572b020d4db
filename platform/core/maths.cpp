/*
 * Vector, quaternion, colour and scalar arithmetic, with angles in degrees at the interface and
 * radians inside. Degenerate input gets a defined result instead of a division by zero: a vector
 * too short to have a direction normalises to zero, and the rotation builders test for that and
 * return identity. Rotations are unit quaternions in which q and -q mean the same turn, so
 * comparing and blending them has to allow for either sign.
 */
#include "platform/core/maths.h"

#include <algorithm>

namespace rw {

namespace {
// Below this length a vector has no meaningful direction.
constexpr float kNormaliseMin = 1e-5f;

// The three vectors must be perpendicular unit vectors with r x u = f. Each branch takes the root
// of a quantity that is well above zero in its case, so that dividing by s stays accurate. A half
// turn about Y has diagonal -1, 1, -1 and trace -1; the m11 branch gets s = 4 and so y = 1, where
// the first branch would divide by zero.
Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
  // Columns of the rotation matrix are the images of X, Y and Z.
  const float m00 = r.x, m01 = u.x, m02 = f.x;
  const float m10 = r.y, m11 = u.y, m12 = f.y;
  const float m20 = r.z, m21 = u.z, m22 = f.z;
  const float trace = m00 + m11 + m22;
  Quaternion q;
  if (trace > 0) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}
}  // namespace

Vector2 Vector2::normalized() const {
  const float m = magnitude();
  return m > kNormaliseMin ? *this / m : Vector2::zero();
}

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
  t = math::Clamp01(t);
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
  const Vector2 d = target - current;
  const float dist = d.magnitude();
  // Returning the target itself avoids overshoot and rounding drift. The test for zero matters
  // when maxDelta is negative, which moves away from the target and would otherwise divide by
  // zero.
  if (dist <= maxDelta || dist == 0) return target;
  return current + d / dist * maxDelta;
}

Vector3 Vector3::normalized() const {
  const float m = magnitude();
  return m > kNormaliseMin ? *this / m : Vector3::zero();
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, math::Clamp01(t)); }

Vector3 Vector3::LerpUnclamped(Vector3 a, Vector3 b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
  const Vector3 d = target - current;
  const float dist = d.magnitude();
  if (dist <= maxDelta || dist == 0) return target;
  return current + d / dist * maxDelta;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
  const float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denom < 1e-15f) return 0;
  // Rounding can push the cosine of parallel vectors just past 1, where acos gives NaN.
  const float c = math::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
  return std::acos(c) * kRadToDeg;
}

// Positive when the cross product points to the same side as the axis: from +Z to +X about +Y is
// +90. Exactly opposite vectors have a zero cross product and give +180.
float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  const float a = Angle(from, to);
  return Dot(axis, Cross(from, to)) < 0 ? -a : a;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
  const float sq = onNormal.sqrMagnitude();
  if (sq < 1e-15f) return zero();
  // Dividing by the squared length means that onNormal need not be a unit vector.
  return onNormal * (Dot(v, onNormal) / sq);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
  return v - Project(v, planeNormal);
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
  const float sq = v.sqrMagnitude();
  if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
  return v;
}

Vector3 Vector3::Min(Vector3 a, Vector3 b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

Vector3 Vector3::Max(Vector3 a, Vector3 b) {
  return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  const float hx = xDeg * kDegToRad * 0.5f, hy = yDeg * kDegToRad * 0.5f,
              hz = zDeg * kDegToRad * 0.5f;
  const Quaternion qx{std::sin(hx), 0, 0, std::cos(hx)};
  const Quaternion qy{0, std::sin(hy), 0, std::cos(hy)};
  const Quaternion qz{0, 0, std::sin(hz), std::cos(hz)};
  // Applied to a vector right to left: Z, then X, then Y.
  return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float angleDeg, Vector3 axis) {
  const Vector3 n = axis.normalized();
  if (n.sqrMagnitude() == 0) return identity();
  const float h = angleDeg * kDegToRad * 0.5f;
  const float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

// Turns +Z onto `forward` exactly; `up` is only a hint that settles the roll.
Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  const Vector3 f = forward.normalized();
  if (f.sqrMagnitude() == 0) return identity();
  Vector3 r = Vector3::Cross(up, f).normalized();
  if (r.sqrMagnitude() == 0) {
    // Looking straight along `up`: any right vector perpendicular to f will do.
    r = Vector3::Cross(std::fabs(f.y) < 0.99f ? Vector3::up() : Vector3::forward(), f).normalized();
  }
  // f and r are perpendicular unit vectors, so this is one too: `up` tilted until it is square to
  // f.
  const Vector3 u = Vector3::Cross(f, r);
  return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  const Vector3 a = from.normalized(), b = to.normalized();
  if (a.sqrMagnitude() == 0 || b.sqrMagnitude() == 0) return identity();
  const float d = Vector3::Dot(a, b);
  if (d > 1.0f - 1e-6f) return identity();
  // For opposite vectors the cross product and 1 + d both vanish, so the formula below has nothing
  // to normalise. Any axis perpendicular to a gives the half turn; X is tried first, then Y in
  // case a lies along X.
  if (d < -1.0f + 1e-6f) {
    Vector3 axis = Vector3::Cross(Vector3::right(), a);
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
    return AngleAxis(180.0f, axis);
  }
  const Vector3 c = Vector3::Cross(a, b);
  // The cross product has length sin(angle) and w is 1 + cos(angle), whose ratio is the tangent of
  // half the angle. At 90 degrees that is 1 to 1, which normalises to 0.7071 each.
  return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  const float d = std::min(std::fabs(Dot(a, b)), 1.0f);
  // Angles below roughly 0.16 degrees read as zero, so RotateTowards jumps to its target from
  // there.
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRadToDeg;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  return SlerpUnclamped(a, b, math::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  float d = Dot(a, b);
  // Negating b keeps its rotation but takes the shorter way round.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // sin(theta) approaches zero here, so the division below would lose its precision; a normalised
  // straight blend is as good over so small an arc.
  if (d > 0.9995f) {
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t}
        .normalized();
  }
  const float theta = std::acos(d);
  const float s = std::sin(theta);
  const float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  t = math::Clamp01(t);
  if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
  return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t}
      .normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle == 0) return to;
  // With 90 degrees to go and maxDegrees 30, t is 1/3. A negative maxDegrees turns away from the
  // target.
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

// Undoes Euler, though not always with the same numbers: X comes from an arcsine and stays within
// 90 degrees of level, so Euler(120, 0, 0) reads back as (60, 180, 180). Angles are wrapped, so
// -30 reads as 330.
Vector3 Quaternion::eulerAngles() const {
  // Rows of the rotation matrix R = Ry * Rx * Rz that the decomposition needs.
  const float r02 = 2 * (x * z + w * y), r22 = 1 - 2 * (x * x + y * y);
  const float r12 = 2 * (y * z - w * x);
  const float r10 = 2 * (x * y + w * z), r11 = 1 - 2 * (x * x + z * z);
  const float r00 = 1 - 2 * (y * y + z * z), r20 = 2 * (x * z - w * y);
  const float sx = math::Clamp(-r12, -1.0f, 1.0f);
  float ex, ey, ez;
  if (std::fabs(sx) > 0.99999f) {
    // Gimbal lock: only the sum (or difference) of Y and Z is defined; put it all in Y.
    ex = std::asin(sx);
    ey = std::atan2(-r20, r00);
    ez = 0;
  } else {
    ex = std::asin(sx);
    ey = std::atan2(r02, r22);
    ez = std::atan2(r10, r11);
  }
  return {math::WrapDegrees(ex * kRadToDeg), math::WrapDegrees(ey * kRadToDeg),
          math::WrapDegrees(ez * kRadToDeg)};
}

Quaternion Quaternion::normalized() const {
  const float m = std::sqrt(x * x + y * y + z * z + w * w);
  if (m < 1e-12f) return identity();
  return {x / m, y / m, z / m, w / m};
}

void Quaternion::ToAngleAxis(float& angleDeg, Vector3& axis) const {
  const Quaternion q = w < 0 ? Quaternion{-x, -y, -z, -w} : normalized();
  const float s = std::sqrt(std::max(0.0f, 1 - q.w * q.w));
  angleDeg = 2.0f * std::acos(math::Clamp(q.w, -1.0f, 1.0f)) * kRadToDeg;
  // With almost no rotation the axis is undefined, and dividing by s would only magnify rounding
  // noise.
  axis = s < 1e-6f ? Vector3::right() : Vector3{q.x / s, q.y / s, q.z / s};
}

// The product q * v * inverse(q) worked out as two cross products. It holds for unit quaternions
// only.
Vector3 Quaternion::operator*(Vector3 v) const {
  const Vector3 u{x, y, z};
  const Vector3 t = Vector3::Cross(u, v) * 2.0f;
  return v + t * w + Vector3::Cross(u, t);
}

bool Quaternion::operator==(Quaternion o) const {
  return std::fabs(Dot(*this, o)) > 1.0f - 1e-6f;
}

Color Color::Lerp(Color a, Color b, float t) {
  t = math::Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

bool Color::operator==(Color o) const {
  return std::fabs(r - o.r) < kEpsilon && std::fabs(g - o.g) < kEpsilon &&
         std::fabs(b - o.b) < kEpsilon && std::fabs(a - o.a) < kEpsilon;
}

namespace math {

// Also works with a above b: InverseLerp(10, 0, 7.5) is -2.5 / -10 = 0.25.
float InverseLerp(float a, float b, float v) {
  if (a == b) return 0;
  return Clamp01((v - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

// The shortest signed turn, above -180 and up to 180. From 350 to 10 the difference of -340
// repeats to 20; from 10 to 350 it is 340, which becomes -20.
float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

// Steps towards current + d rather than the target, so the result may leave 0 to 360: from 350 to
// 10 the goal is 370. Within reach it returns the target as given.
float MoveTowardsAngle(float current, float target, float maxDelta) {
  const float d = DeltaAngle(current, target);
  if (-maxDelta < d && d < maxDelta) return target;
  return MoveTowards(current, current + d, maxDelta);
}

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
float Round(float v) { return std::nearbyint(v); }
int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }

bool Approximately(float a, float b) {
  // The tolerance grows with the larger magnitude, about 0.001 at 1000, and below magnitude 8
  // stays at 8e-6 so that values near zero can still match.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8);
}

// floor rather than truncation makes negatives wrap upwards: Repeat(-30, 360) is 330. The length
// must not be zero.
float Repeat(float t, float length) {
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
  t = Repeat(t, length * 2);
  // With length 3, an input of 4 gives 3 - |4 - 3| = 2, on the way back down.
  return length - std::fabs(t - length);
}

float Sign(float v) { return v >= 0 ? 1.0f : -1.0f; }

float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1 - t);
}

float WrapDegrees(float deg) {
  // fmod keeps the sign of its input, so -30 stays -30 and needs a full turn added.
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  // fmod of a tiny negative can round up to exactly 360.
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

}  // namespace math
}  // namespace rw
