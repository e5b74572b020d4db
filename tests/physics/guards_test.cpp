// Writes of values that are not numbers: every kind of write to a body is refused with one log
// line naming the object, and the body goes on exactly as it was.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "platform/core/log.h"
#include "tests/physics/physics_test_support.h"
#include "tests/support/test_world.h"

using namespace rw;
using namespace physics_test;

namespace {

// Neither value is finite, and the cases below use both, so a guard that tests for NaN alone would
// not pass.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// One way of writing to a body, together with the words its refusal must carry in the log.
struct GuardCase {
  const char* what;  // as the log line names it
  std::function<void(Rigidbody&)> write;
};

class Guards : public testing_support::TestWorld,
               public ::testing::WithParamInterface<GuardCase> {};

TEST_P(Guards, ANonFiniteWriteIsRefusedOnceLoggedAndTheBodyGoesOnAsItWas) {
  SceneObject* o = Ball(world(), "Puck", {0, 1, 0}, 0.1f);
  // The parent makes the object's path Table/Puck, which the log line has to give in full.
  o->transform().SetParent(&world().CreateObject("Table")->transform(), true);
  Rigidbody* rb = Body(o, 1);
  // With no gravity and no angular drag the body just coasts at 1 m/s, so "as it was" can be
  // checked against plain numbers.
  rb->setUseGravity(false);
  rb->setAngularDrag(0);
  rb->setVelocity({1, 0, 0});
  Frames(2);
  const Vector3 start = rb->position();
  // Drops whatever the setup logged, so the counts below cover the bad writes alone.
  rw::log::Clear();

  GetParam().write(*rb);
  GetParam().write(*rb);  // the same fault again is not logged again
  Frames(72);

  EXPECT_EQ(rw::log::Count(std::string("Rigidbody on Table/Puck: ") + GetParam().what +
                           " is not a finite number; refused, the body stays as it was"),
            1);
  // The count above finds the expected line once; this one makes sure that no other line came with
  // it.
  EXPECT_EQ(rw::log::Lines().size(), 1u);
  // These checks also catch a NaN that slipped through, because it compares unequal to everything.
  EXPECT_TRUE(rb->velocity() == Vector3(1, 0, 0));
  EXPECT_TRUE(rb->angularVelocity() == Vector3::zero());
  // The body must keep moving, not merely stay finite: 72 frames at 1 m/s take it 1 m along x.
  EXPECT_NEAR(Vector3::Distance(rb->position(), start + Vector3(1, 0, 0)), 0, 1e-3f);
  EXPECT_TRUE(rb->rotation() == Quaternion::identity());
  EXPECT_NEAR(rb->mass(), 1, 0);
}

// A single bad component has to be enough for a refusal. The cases with their own values put it in
// y, z or another argument, so testing x alone would not do.
const Vector3 kBad{kNaN, 0, 0};

INSTANTIATE_TEST_SUITE_P(
    EveryWrite, Guards,
    ::testing::Values(
        GuardCase{"position", [](Rigidbody& b) { b.setPosition(kBad); }},
        GuardCase{"rotation",
                  [](Rigidbody& b) {
                    b.setRotation({0, kNaN, 0, 1});
                  }},
        GuardCase{"velocity",
                  [](Rigidbody& b) {
                    b.setVelocity({0, kInf, 0});
                  }},
        GuardCase{"angular velocity", [](Rigidbody& b) { b.setAngularVelocity(kBad); }},
        GuardCase{"force", [](Rigidbody& b) { b.AddForce(kBad); }},
        GuardCase{"force", [](Rigidbody& b) { b.AddForce(kBad, ForceMode::Impulse); }},
        GuardCase{"force",
                  [](Rigidbody& b) {
                    b.AddRelativeForce({0, 0, -kInf});
                  }},
        GuardCase{"force at a position",
                  [](Rigidbody& b) {
                    // The force itself is finite here and only the point is bad, so both arguments
                    // need checking.
                    b.AddForceAtPosition({1, 0, 0}, kBad, ForceMode::Impulse);
                  }},
        GuardCase{"torque", [](Rigidbody& b) { b.AddTorque(kBad, ForceMode::VelocityChange); }},
        GuardCase{"torque", [](Rigidbody& b) { b.AddRelativeTorque(kBad); }},
        GuardCase{"explosion",
                  [](Rigidbody& b) {
                    b.AddExplosionForce(kNaN, {0, 0, 0}, 5, 0, ForceMode::Impulse);
                  }},
        GuardCase{"explosion", [](Rigidbody& b) { b.AddExplosionForce(10, kBad, 5); }},
        GuardCase{"move to position", [](Rigidbody& b) { b.MovePosition(kBad); }},
        GuardCase{"move to rotation",
                  [](Rigidbody& b) {
                    b.MoveRotation({kNaN, 0, 0, 1});
                  }},
        GuardCase{"mass", [](Rigidbody& b) { b.setMass(kNaN); }},
        GuardCase{"centre of mass", [](Rigidbody& b) { b.setCenterOfMass(kBad); }},
        GuardCase{"pose written to its transform",
                  [](Rigidbody& b) { b.transform().setLocalPosition(kBad); }}),
    [](const ::testing::TestParamInfo<GuardCase>& info) {
      // Test names must be unique and may not hold spaces. The index keeps the three "force" cases
      // apart, and only letters and digits are copied: "angular velocity" at index 3 becomes
      // 3_angularvelocity.
      std::string name = std::to_string(info.index) + "_";
      for (const char* c = info.param.what; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      return name;
    });

}  // namespace
