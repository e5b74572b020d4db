#pragma once
// 4x4 matrices for the renderer, column-major as OpenGL takes them. The world's axes (x right,
// y up, z forward, left-handed) carry straight into view space and OpenGL's clip space, which is
// left-handed too, so no axis is mirrored anywhere: the projection maps view z in [near, far] to
// depth [-1, 1].

#include <cmath>

#include "platform/core/maths.h"

namespace rw::desktop {

struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }

  Mat4 operator*(const Mat4& b) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
      for (int row = 0; row < 4; ++row) {
        float s = 0;
        for (int k = 0; k < 4; ++k)
          s += at(row, k) * b.at(k, c);
        r.at(row, c) = s;
      }
    return r;
  }

  Vector3 TransformPoint(Vector3 p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
  }

  // Translation * rotation * scale.
  static Mat4 TRS(Vector3 t, Quaternion q, Vector3 s) {
    const Vector3 x = q * Vector3(s.x, 0, 0);
    const Vector3 y = q * Vector3(0, s.y, 0);
    const Vector3 z = q * Vector3(0, 0, s.z);
    Mat4 r;
    r.at(0, 0) = x.x, r.at(1, 0) = x.y, r.at(2, 0) = x.z;
    r.at(0, 1) = y.x, r.at(1, 1) = y.y, r.at(2, 1) = y.z;
    r.at(0, 2) = z.x, r.at(1, 2) = z.y, r.at(2, 2) = z.z;
    r.at(0, 3) = t.x, r.at(1, 3) = t.y, r.at(2, 3) = t.z;
    return r;
  }

  // World -> view for a camera at `eye` turned by `q`.
  static Mat4 View(Vector3 eye, Quaternion q) {
    const Quaternion inv = Quaternion::Inverse(q.normalized());
    const Mat4 rot = TRS({}, inv, Vector3::one());
    Mat4 move;
    move.at(0, 3) = -eye.x, move.at(1, 3) = -eye.y, move.at(2, 3) = -eye.z;
    return rot * move;
  }

  static Mat4 Perspective(float verticalFovDeg, float aspect, float nearZ, float farZ) {
    const float f = 1.0f / std::tan(verticalFovDeg * kDegToRad * 0.5f);
    Mat4 r;
    r.at(0, 0) = f / aspect;
    r.at(1, 1) = f;
    r.at(2, 2) = (farZ + nearZ) / (farZ - nearZ);
    r.at(2, 3) = -2.0f * farZ * nearZ / (farZ - nearZ);
    r.at(3, 2) = 1;
    r.at(3, 3) = 0;
    return r;
  }

  // A view whose edges lie at the given tangents from straight ahead (left and down negative),
  // as a headset's lenses give them; depth as in Perspective.
  static Mat4 Frustum(float tanLeft, float tanRight, float tanUp, float tanDown, float nearZ,
                      float farZ) {
    Mat4 r;
    r.at(0, 0) = 2.0f / (tanRight - tanLeft);
    r.at(0, 2) = -(tanRight + tanLeft) / (tanRight - tanLeft);
    r.at(1, 1) = 2.0f / (tanUp - tanDown);
    r.at(1, 2) = -(tanUp + tanDown) / (tanUp - tanDown);
    r.at(2, 2) = (farZ + nearZ) / (farZ - nearZ);
    r.at(2, 3) = -2.0f * farZ * nearZ / (farZ - nearZ);
    r.at(3, 2) = 1;
    r.at(3, 3) = 0;
    return r;
  }

  // Pixels from the top-left corner to clip space.
  static Mat4 PixelOrtho(float width, float height) {
    Mat4 r;
    r.at(0, 0) = 2.0f / width;
    r.at(1, 1) = -2.0f / height;
    r.at(0, 3) = -1;
    r.at(1, 3) = 1;
    return r;
  }
};

// The upper 3x3 of the inverse transpose, for normals under non-uniform scale.
struct Mat3 {
  float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

  static Mat3 NormalMatrix(Quaternion q, Vector3 s) {
    auto inv = [](float v) { return std::fabs(v) > 1e-8f ? 1.0f / v : 0.0f; };
    const Vector3 x = q * Vector3(inv(s.x), 0, 0);
    const Vector3 y = q * Vector3(0, inv(s.y), 0);
    const Vector3 z = q * Vector3(0, 0, inv(s.z));
    Mat3 r;
    r.m[0] = x.x, r.m[1] = x.y, r.m[2] = x.z;
    r.m[3] = y.x, r.m[4] = y.y, r.m[5] = y.z;
    r.m[6] = z.x, r.m[7] = z.y, r.m[8] = z.z;
    return r;
  }
};

}  // namespace rw::desktop
