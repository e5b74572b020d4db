// Hinge joints: springs reach their (wrapped) targets, motors turn, limits hold.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/hinge_joint.h"
#include "tests/physics/physics_test_support.h"
#include "tests/support/test_world.h"

using namespace rw;
using namespace physics_test;

namespace {

class Joints : public testing_support::TestWorld {
 protected:
  // A flipper-like bar hinged to the world at its end, turning about the vertical axis.
  HingeJoint* Flipper() {
    SceneObject* bar = Box(world(), "Flipper", {0.25f, 1, 0}, {0.5f, 0.05f, 0.1f});
    Body(bar, 0.3f);
    auto* hinge = bar->AddComponent<HingeJoint>();
    hinge->setAnchor({-0.25f, 0, 0});
    hinge->setAxis(Vector3::up());
    return hinge;
  }
};

// Writes the spring every frame, as a flipper does.
class SpringWriter : public Behaviour {
 public:
  HingeJoint* hinge = nullptr;
  JointSpring spring;
  void OnUpdate() override { hinge->setSpring(spring); }
};

struct SpringCase {
  float target;
  bool limited;
  float expectedAngle;
};

class HingeSpring : public Joints, public ::testing::WithParamInterface<SpringCase> {};

TEST_P(HingeSpring, ReachesItsTargetAngle) {
  HingeJoint* hinge = Flipper();
  hinge->setUseLimits(GetParam().limited);
  hinge->setLimits({-40, 40});
  hinge->setUseSpring(true);
  auto* writer = hinge->sceneObject().AddComponent<SpringWriter>();
  writer->hinge = hinge;
  writer->spring = {5, 0.3f, GetParam().target};
  Advance(3.0);
  EXPECT_NEAR(hinge->angle(), GetParam().expectedAngle, 1.0f);
  EXPECT_NEAR(hinge->velocity(), 0, 2.0f);
  // The anchor held: the bar's inner end stays at the hinge.
  EXPECT_NEAR(hinge->transform().TransformPoint({-0.25f, 0, 0}).x, 0, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Targets, HingeSpring,
                         ::testing::Values(SpringCase{45, false, 45}, SpringCase{-90, false, -90},
                                           SpringCase{390, true, 30}, SpringCase{327, true, -33},
                                           SpringCase{390, false, 30}));

TEST_F(Joints, SpringKeepsWorkingAfterTheBarSlept) {
  HingeJoint* hinge = Flipper();
  hinge->setUseSpring(true);
  hinge->setSpring({5, 0.3f, 0});
  Advance(4.0);
  ASSERT_TRUE(hinge->GetComponent<Rigidbody>()->IsSleeping());
  hinge->setSpring({5, 0.3f, 60});
  Advance(3.0);
  EXPECT_NEAR(hinge->angle(), 60, 1.0f);
}

TEST_F(Joints, MotorTurnsAtItsSpeedUntilTheLimit) {
  HingeJoint* hinge = Flipper();
  hinge->setUseMotor(true);
  hinge->setMotor({90, 10});
  Advance(0.5);
  EXPECT_NEAR(hinge->velocity(), 90, 3.0f);
  EXPECT_GT(hinge->angle(), 30);
  hinge->setUseLimits(true);
  hinge->setLimits({-10, 60});
  Advance(1.0);
  EXPECT_NEAR(hinge->angle(), 60, 1.5f);
}

TEST_F(Joints, AngleIsMeasuredAboutTheAxisFromTheStartingPose) {
  HingeJoint* hinge = Flipper();
  Frames(1);
  // Turn the bar by hand about the hinge: +30 degrees about the axis.
  Transform& t = hinge->transform();
  t.SetPositionAndRotation(
      Vector3{0, 1, 0} + Quaternion::AngleAxis(30, Vector3::up()) * Vector3{0.25f, 0, 0},
      Quaternion::AngleAxis(30, Vector3::up()));
  Frames(1);
  EXPECT_NEAR(hinge->angle(), 30, 0.5f);
}

}  // namespace
