/*
 * Checks the rotation, vector, rounding and angle helpers, then the keyed Curve, against values
 * worked out by hand. The tests share no state, and the larger ones walk a table of inputs and
 * expected results. Vectors and rotations are mostly compared with their own ==, which allows a
 * small tolerance; scalars are compared exactly where the result must be exact, such as a clamped
 * end.
 */
#include <gtest/gtest.h>

#include "platform/core/curve.h"
#include "platform/core/log.h"
#include "platform/core/maths.h"

using namespace rw;

namespace {

// Three different angles are used so that a wrong order of turns gives a visibly different
// rotation.
TEST(Maths, EulerAppliesZThenXThenY) {
  // Z first: right turns to up; then X: up turns to forward... composed as Y * X * Z.
  const Quaternion q = Quaternion::Euler(30, 40, 50);
  const Quaternion expected =
      Quaternion::AngleAxis(40, Vector3::up()) * Quaternion::AngleAxis(30, Vector3::right()) *
      Quaternion::AngleAxis(50, Vector3::forward());
  EXPECT_TRUE(q == expected);
  // A positive turn about Y is clockwise seen from above: forward goes to the right.
  EXPECT_TRUE(Quaternion::Euler(0, 90, 0) * Vector3::forward() == Vector3::right());
}

TEST(Maths, EulerAnglesReadBackInZeroTo360) {
  // X stays within 90 degrees either way, since beyond that another triple describes the same
  // rotation and the angles could not be read back as given.
  const struct {
    Vector3 in, out;
  } cases[] = {
      {{10, 20, 30}, {10, 20, 30}},     {{-10, 0, 0}, {350, 0, 0}},
      {{0, -90, 0}, {0, 270, 0}},       {{0, 0, 720}, {0, 0, 0}},
      {{0, 370, -5}, {0, 10, 355}},     {{45, 180, 0}, {45, 180, 0}},
  };
  for (const auto& c : cases) {
    const Vector3 e = Quaternion::Euler(c.in).eulerAngles();
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(e[i], 0.0f);
      EXPECT_LT(e[i], 360.0f);
      // Compared around the circle: 359.9999 where 0 is expected is a tiny error, not one of 360.
      EXPECT_NEAR(math::DeltaAngle(e[i], c.out[i]), 0.0f, 1e-3f) << "axis " << i;
    }
    EXPECT_TRUE(Quaternion::Euler(e) == Quaternion::Euler(c.in));
  }
}

TEST(Maths, QuaternionComponentsReadAsStored) {
  // The squares add up to 0.95, so this is not a unit quaternion; a constructor that normalised
  // would change every component.
  const Quaternion q(0.1f, 0.2f, 0.3f, 0.9f);
  EXPECT_EQ(q.x, 0.1f);
  EXPECT_EQ(q.y, 0.2f);
  EXPECT_EQ(q.z, 0.3f);
  EXPECT_EQ(q.w, 0.9f);
}

TEST(Maths, InterpolationIsClamped) {
  // Unclamped, t = 1.5 would give 15 and t = -1 would give -10.
  EXPECT_EQ(math::Lerp(0, 10, 1.5f), 10.0f);
  EXPECT_EQ(math::Lerp(0, 10, -1), 0.0f);
  EXPECT_TRUE(Vector3::Lerp({0, 0, 0}, {2, 0, 0}, 2) == Vector3(2, 0, 0));
  const Quaternion a = Quaternion::identity(), b = Quaternion::Euler(0, 90, 0);
  EXPECT_TRUE(Quaternion::Slerp(a, b, 5) == b);
  EXPECT_TRUE(Quaternion::Slerp(a, b, 0.5f) == Quaternion::Euler(0, 45, 0));
  // Halfway between two rotations, the normalised straight blend and the spherical one coincide,
  // so both give 45 degrees.
  EXPECT_TRUE(Quaternion::Lerp(a, b, 0.5f) == Quaternion::Euler(0, 45, 0));
}

TEST(Maths, MoveTowardsNeverOvershoots) {
  EXPECT_EQ(math::MoveTowards(0, 1, 0.3f), 0.3f);
  // Only 0.1 is left and the step is 0.3, so the result is the target itself. The next case shows
  // that a positive step also moves downwards.
  EXPECT_EQ(math::MoveTowards(0.9f, 1, 0.3f), 1.0f);
  EXPECT_EQ(math::MoveTowards(1, -1, 0.5f), 0.5f);
  EXPECT_TRUE(Vector3::MoveTowards({0, 0, 0}, {0, 0, 1}, 5) == Vector3(0, 0, 1));
  EXPECT_TRUE(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 2) == Vector3(0, 0, 2));
}

TEST(Maths, VectorHelpers) {
  EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {0, 1, 0}), 90.0f, 1e-4f);
  EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {-1, 0, 0}), 180.0f, 1e-4f);
  // A zero vector has no direction, so the angle is defined as 0 rather than NaN.
  EXPECT_EQ(Vector3::Angle({0, 0, 0}, {1, 0, 0}), 0.0f);
  EXPECT_TRUE(Vector3::ProjectOnPlane({1, 2, 3}, {0, 1, 0}) == Vector3(1, 0, 3));
  // Too short to have a direction: zero, not NaN.
  EXPECT_TRUE(Vector3(1e-7f, 0, 0).normalized() == Vector3::zero());
  EXPECT_TRUE(Vector3(0, 0, 3).normalized() == Vector3(0, 0, 1));
  // Equality is within a small tolerance; exact comparison is separate.
  EXPECT_TRUE(Vector3(1, 1, 1) == Vector3(1, 1, 1.000001f));
  // In float, 1.000001 lies about eight representable steps above 1: inside the tolerance of ==,
  // but not the same value.
  EXPECT_FALSE(Vector3(1, 1, 1).ExactlyEquals(Vector3(1, 1, 1.000001f)));
  EXPECT_FALSE(Vector3(1, 1, 1) == Vector3(1, 1, 1.01f));
}

TEST(Maths, RoundsHalfToEven) {
  // A tie goes to the even neighbour: 1.5 and 2.5 both give 2. For -0.5 a negative zero would pass
  // as well, since it compares equal to 0.
  const struct {
    float in, out;
  } cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {-1.5f, -2}, {2.4f, 2},
               {2.6f, 3}};
  for (const auto& c : cases) {
    EXPECT_EQ(math::Round(c.in), c.out) << c.in;
    EXPECT_EQ(math::RoundToInt(c.in), static_cast<int>(c.out)) << c.in;
  }
}

TEST(Maths, AnglesWrap) {
  // The shortest signed turn: 350 to 10 is +20 through zero, not -340.
  EXPECT_NEAR(math::DeltaAngle(350, 10), 20.0f, 1e-4f);
  EXPECT_NEAR(math::DeltaAngle(10, 350), -20.0f, 1e-4f);
  EXPECT_EQ(math::WrapDegrees(-90), 270.0f);
  EXPECT_EQ(math::WrapDegrees(360), 0.0f);
  // Adding 360 to so small a negative rounds to exactly 360 in float, where neighbouring values
  // are about 0.00003 apart; the result must still stay below 360.
  EXPECT_LT(math::WrapDegrees(-1e-6f), 360.0f);
}

TEST(Maths, LookRotationFacesTheTarget) {
  // The direction need not have unit length; this one is about 1.41 long and points midway between
  // forward and right.
  const Quaternion q = Quaternion::LookRotation({1, 0, 1});
  EXPECT_TRUE(q * Vector3::forward() == Vector3(1, 0, 1).normalized());
  EXPECT_NEAR(q.eulerAngles().y, 45.0f, 1e-3f);
  // Looking straight up still gives a valid rotation.
  EXPECT_TRUE(Quaternion::LookRotation({0, 1, 0}) * Vector3::forward() == Vector3::up());
}

TEST(Curve, EvaluatesBetweenKeysAndHoldsItsEnds) {
  // At time 1.5 a quarter of the span has passed, and 3 x 0.25^2 - 2 x 0.25^3 = 0.15625, the value
  // in the table.
  const Curve ease = Curve::EaseInOut(1, 0, 3, 1);           // flat ends
  const Curve line = Curve::Linear(0, 2, 2, 0);              // slope -1
  // At 0.5 the flat-ended blend gives 0.5 and the starting slope adds 2 x 0.125, hence 0.75.
  const Curve shaped{{0, 0, 0, 2}, {1, 1, 0, 0}};            // leaves its first key at slope 2
  // Keys given out of order must act as if sorted by time: 1.5 falls between values 3 and 5, and
  // times past 2 hold 5.
  const Curve unordered{{2, 5, 0, 0}, {0, 1, 0, 0}, {1, 3, 0, 0}};
  const struct {
    const Curve* curve;
    float time, value;
  } cases[] = {
      {&ease, 0, 0},   {&ease, 1, 0},    {&ease, 2, 0.5f}, {&ease, 1.5f, 0.15625f},
      {&ease, 3, 1},   {&ease, 10, 1},   {&line, -1, 2},   {&line, 0.5f, 1.5f},
      {&line, 1, 1},   {&line, 5, 0},    {&shaped, 0.5f, 0.75f},
      {&unordered, 1, 3}, {&unordered, 1.5f, 4}, {&unordered, 3, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.time);
    EXPECT_NEAR(c.curve->Evaluate(c.time), c.value, 1e-5f);
  }
  // A curve without keys evaluates to 0.
  EXPECT_FLOAT_EQ(Curve().Evaluate(1), 0);
  EXPECT_FLOAT_EQ(Curve::Constant(0.3f).Evaluate(-7), 0.3f);
  EXPECT_FLOAT_EQ(ease.Evaluate(std::nanf("")), 0) << "a NaN time reads the first key";
}

TEST(Curve, RefusesNonFiniteKeysAndReplacesAKeyAtTheSameTime) {
  Curve c;
  c.AddKey(0, 1);
  c.AddKey(1, 2);
  c.AddKey(1, 4);
  c.AddKey(std::nanf(""), 3);
  c.AddKey({2, INFINITY, 0, 0});
  // Only the keys at 0 and 1 remain: the second key at time 1 took the first one's place, and
  // neither a NaN time nor an infinite value was let in.
  ASSERT_EQ(c.keys().size(), 2u);
  EXPECT_FLOAT_EQ(c.Evaluate(1), 4);
  EXPECT_TRUE(rw::log::Contains("is not a finite number; not added"));
  EXPECT_EQ(c.endTime(), 1);
}

}  // namespace
