#pragma once
// Vectors, quaternions and colours in the world's conventions: metres, degrees at the API, Y up,
// Z forward, X right, left-handed (a positive turn about Y is clockwise seen from above).
// Euler angles apply Z, then X, then Y and read back in [0, 360). Everything is 32-bit float,
// as the game stores it.

#include <cmath>
#include <cstdint>

namespace rw {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;
// Tolerance of Approximately and of vector equality: small enough for game logic, large enough
// to absorb the rounding of a few chained transforms.
inline constexpr float kEpsilon = 1e-5f;

struct Vector2 {
  float x = 0, y = 0;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }

  float magnitude() const { return std::sqrt(x * x + y * y); }
  constexpr float sqrMagnitude() const { return x * x + y * y; }
  Vector2 normalized() const;

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { return *this = *this + o; }
  Vector2& operator-=(Vector2 o) { return *this = *this - o; }
  Vector2& operator*=(float s) { return *this = *this * s; }
  // Equality within a small tolerance, so values that went through arithmetic still compare.
  bool operator==(Vector2 o) const { return (*this - o).sqrMagnitude() < kEpsilon * kEpsilon; }

  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
  static Vector2 Lerp(Vector2 a, Vector2 b, float t);
  static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta);
};
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
  float x = 0, y = 0, z = 0;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }

  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  // A unit vector in the same direction, or zero for a vector too short to have one.
  Vector3 normalized() const;
  void Normalize() { *this = normalized(); }

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { return *this = *this + o; }
  Vector3& operator-=(Vector3 o) { return *this = *this - o; }
  Vector3& operator*=(float s) { return *this = *this * s; }
  Vector3& operator/=(float s) { return *this = *this / s; }
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  // Equality within a small tolerance, so values that went through arithmetic still compare.
  bool operator==(Vector3 o) const { return (*this - o).sqrMagnitude() < kEpsilon * kEpsilon; }
  // Exact, bit-for-bit comparison for determinism checks.
  constexpr bool ExactlyEquals(Vector3 o) const { return x == o.x && y == o.y && z == o.z; }

  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
  // t is clamped to [0, 1].
  static Vector3 Lerp(Vector3 a, Vector3 b, float t);
  static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t);
  // Moves current towards target by at most maxDelta, never overshooting.
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta);
  // Unsigned angle between the two directions in degrees, in [0, 180]; 0 if either is zero.
  static float Angle(Vector3 from, Vector3 to);
  // Angle in degrees from `from` to `to`, signed by the turn about `axis`.
  static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
  static Vector3 Project(Vector3 v, Vector3 onNormal);
  static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
  static Vector3 ClampMagnitude(Vector3 v, float maxLength);
  static Vector3 Min(Vector3 a, Vector3 b);
  static Vector3 Max(Vector3 a, Vector3 b);
};
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Quaternion {
  // Components are read as stored: x, y, z, w.
  float x = 0, y = 0, z = 0, w = 1;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
  // Rotation by Euler angles in degrees: Z first, then X, then Y.
  static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  static Quaternion Euler(Vector3 deg) { return Euler(deg.x, deg.y, deg.z); }
  static Quaternion AngleAxis(float angleDeg, Vector3 axis);
  // Rotation whose forward (Z) is `forward` and whose up is as close to `up` as it can be.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
  static Quaternion FromToRotation(Vector3 from, Vector3 to);
  static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
  static constexpr float Dot(Quaternion a, Quaternion b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // Angle in degrees between two rotations, in [0, 180].
  static float Angle(Quaternion a, Quaternion b);
  // Spherical interpolation along the shorter arc; t is clamped to [0, 1].
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
  // Normalised linear interpolation along the shorter arc; t is clamped to [0, 1].
  static Quaternion Lerp(Quaternion a, Quaternion b, float t);
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);

  // Euler angles in degrees, each in [0, 360), such that Euler(eulerAngles()) is this rotation.
  Vector3 eulerAngles() const;
  Quaternion normalized() const;
  // Angle in degrees and unit axis of this rotation.
  void ToAngleAxis(float& angleDeg, Vector3& axis) const;

  constexpr Quaternion operator*(Quaternion b) const {
    return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y + y * b.w + z * b.x - x * b.z,
            w * b.z + z * b.w + x * b.y - y * b.x, w * b.w - x * b.x - y * b.y - z * b.z};
  }
  Vector3 operator*(Vector3 v) const;
  // Equal when they are the same rotation, within a small tolerance (q and -q are equal).
  bool operator==(Quaternion o) const;
};

struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
  static constexpr Color grey() { return {0.5f, 0.5f, 0.5f, 1}; }
  static constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  // t is clamped to [0, 1].
  static Color Lerp(Color a, Color b, float t);
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  bool operator==(Color o) const;
};

// Scalar helpers with the game's conventions.
namespace math {
constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
// t is clamped to [0, 1].
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Where v lies between a and b, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float v);
float MoveTowards(float current, float target, float maxDelta);
// Shortest signed difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);
float MoveTowardsAngle(float current, float target, float maxDelta);
// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
float Round(float v);
int RoundToInt(float v);
int FloorToInt(float v);
int CeilToInt(float v);
// Equal within a tolerance scaled to the magnitude of the operands.
bool Approximately(float a, float b);
// Wraps t into [0, length).
float Repeat(float t, float length);
float PingPong(float t, float length);
float Sign(float v);  // 1 for v >= 0, else -1
float SmoothStep(float from, float to, float t);
// Wraps an angle in degrees into [0, 360).
float WrapDegrees(float deg);
}  // namespace math

}  // namespace rw
