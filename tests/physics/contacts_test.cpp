// Contacts: begin with the approach speed, stay, end; bounce threshold; collision layers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/physics/physics_test_support.h"
#include "tests/support/test_world.h"

using namespace rw;
using namespace physics_test;

namespace {

class Contacts : public testing_support::TestWorld {};

TEST_F(Contacts, BeginCarriesTheImpactSpeedThenStaysThenEnds) {
  // The floor's top is at y = 0 and the ball's lowest point at 1.1 - 0.1 = 1, which gives the fall
  // of 1 m used below.
  SceneObject* floor = Box(world(), "Floor", {0, -0.5f, 0}, {10, 1, 10});
  auto* floorLog = floor->AddComponent<Recorder>();
  SceneObject* ball = Ball(world(), "Ball", {0, 1.1f, 0}, 0.1f);
  Rigidbody* rb = Body(ball);
  auto* ballLog = ball->AddComponent<Recorder>();
  Advance(1.0);
  // Fallen 1 m: about 4.4 m/s at impact (the contact is seen up to a centimetre early).
  ASSERT_EQ(ballLog->begins, 1);
  // A reference into the recorder, not a copy: another begin on the ball would change what the
  // checks below read.
  const Contact& hit = ballLog->lastBegin;
  EXPECT_EQ(hit.collider, floor->GetComponent<BoxCollider>());
  // The floor has no body, so the ball's side gets null here, while the floor's side is given the
  // ball's body.
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_EQ(hit.thisCollider, ball->GetComponent<SphereCollider>());
  EXPECT_NEAR(hit.relativeVelocity.magnitude(), std::sqrt(2 * 9.81f * 1.0f), 0.15f);
  EXPECT_GT(hit.relativeVelocity.y, 0);  // the floor comes up at the ball
  ASSERT_GE(hit.pointCount, 1);
  EXPECT_NEAR(hit.points[0].normal.y, 1, 1e-3f);
  EXPECT_NEAR(hit.points[0].point.y, 0, 0.02f);
  // The floor's side sees the same contact from below.
  ASSERT_EQ(floorLog->begins, 1);
  EXPECT_EQ(floorLog->lastBegin.rigidbody, rb);
  EXPECT_NEAR(floorLog->lastBegin.relativeVelocity.y, -hit.relativeVelocity.y, 1e-5f);
  EXPECT_NEAR(floorLog->lastBegin.points[0].normal.y, -1, 1e-3f);

  const int stays = ballLog->contactStays;
  Frames(5);
  // One stay arrives per frame while the two touch, so five frames add exactly five.
  EXPECT_EQ(ballLog->contactStays, stays + 5);
  EXPECT_EQ(ballLog->ends, 0);
  // Lifts the ball off without a bounce. The end is reported by the next step, once to each side.
  rb->setPosition({0, 3, 0});
  Frames(1);
  EXPECT_EQ(ballLog->ends, 1);
  EXPECT_EQ(floorLog->ends, 1);
}

struct BounceCase {
  float threshold;
  bool bounces;
};

class BounceThreshold : public Contacts, public ::testing::WithParamInterface<BounceCase> {};

// The impact speed is sqrt(2 * 9.81 * 0.051), about 1 m/s, which lies between the two thresholds
// of 0.01 and 2. With a bounciness of 0.8 the ball should leave at about 0.8 m/s, and 0.6 is the
// least accepted.
TEST_P(BounceThreshold, SlowImpactBouncesOnlyAboveTheThreshold) {
  Physics(world()).setBounceThreshold(GetParam().threshold);
  Box(world(), "Floor", {0, -0.5f, 0}, {10, 1, 10});
  // Dropped 5.1 cm: it meets the floor at about 1 m/s.
  SceneObject* ball = Ball(world(), "Ball", {0, 0.151f, 0}, 0.1f);
  PhysicsMaterial bouncy;
  bouncy.bounciness = 0.8f;
  // Maximum takes the larger bounciness of the two colliders, so the floor's own material cannot
  // lower the 0.8.
  bouncy.bounceCombine = PhysicsMaterialCombine::Maximum;
  ball->GetComponent<SphereCollider>()->setMaterial(bouncy);
  Rigidbody* rb = Body(ball);
  auto* log = ball->AddComponent<Recorder>();
  float fastestUp = 0;
  float impact = 0;
  for (int i = 0; i < 50; ++i) {
    Frames(1);
    if (log->begins == 0) continue;
    // Kept from the first contact only, with 0 meaning none yet. A bouncing ball lands again, and
    // each landing overwrites lastBegin with a slower one.
    if (impact == 0) impact = log->lastBegin.relativeVelocity.magnitude();
    fastestUp = std::max(fastestUp, rb->velocity().y);
  }
  EXPECT_NEAR(impact, 1.0f, 0.1f);
  if (GetParam().bounces)
    EXPECT_GT(fastestUp, 0.6f);
  else
    EXPECT_LT(fastestUp, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(LowAndHigh, BounceThreshold,
                         ::testing::Values(BounceCase{0.01f, true}, BounceCase{2.0f, false}));

struct LayerCase {
  bool ignore;
  bool restsOnFloor;
};

class Layers : public Contacts, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(Layers, IgnoredLayersPassThroughAndReportNothing) {
  // Set as (8, 9) and read back at the end as (9, 8): the setting belongs to the pair, whichever
  // layer is named first.
  Physics(world()).IgnoreLayerCollision(8, 9, GetParam().ignore);
  SceneObject* floor = Box(world(), "Floor", {0, -0.5f, 0}, {10, 1, 10});
  floor->setLayer(9);
  SceneObject* volume = Box(world(), "Volume", {0, 0.5f, 0}, {1, 1, 1}, true);
  volume->setLayer(9);
  auto* volumeLog = volume->AddComponent<Recorder>();
  // The puck starts inside the volume, so falling to the floor gives one trigger enter and one
  // contact, or neither when the layers ignore each other.
  SceneObject* puck = Ball(world(), "Puck", {0, 0.5f, 0}, 0.1f);
  puck->setLayer(8);
  Body(puck);
  auto* puckLog = puck->AddComponent<Recorder>();
  Advance(1.0);
  // Resting means the centre is one radius, 0.1, above the floor. An ignored floor lets the puck
  // fall several metres below it within the second.
  const bool onFloor = std::fabs(puck->transform().position().y - 0.1f) < 0.01f;
  EXPECT_EQ(onFloor, GetParam().restsOnFloor);
  EXPECT_EQ(puckLog->begins, GetParam().ignore ? 0 : 1);
  EXPECT_EQ(volumeLog->enters, GetParam().ignore ? 0 : 1);
  EXPECT_EQ(Physics(world()).GetIgnoreLayerCollision(9, 8), GetParam().ignore);
}

INSTANTIATE_TEST_SUITE_P(OnAndOff, Layers,
                         ::testing::Values(LayerCase{true, false}, LayerCase{false, true}));

TEST_F(Contacts, IgnoringLayersAtRunTimeDropsTheFloor) {
  SceneObject* floor = Box(world(), "Floor", {0, -0.5f, 0}, {10, 1, 10});
  floor->setLayer(9);
  SceneObject* puck = Ball(world(), "Puck", {0, 0.2f, 0}, 0.1f);
  puck->setLayer(8);
  Body(puck);
  auto* log = puck->AddComponent<Recorder>();
  Advance(3.0);  // resting, and asleep
  ASSERT_EQ(log->begins, 1);
  Physics(world()).IgnoreLayerCollision(8, 9);
  // One frame must be enough to end the contact, although the puck was asleep when the layers
  // changed.
  Frames(1);
  EXPECT_EQ(log->ends, 1);
  Advance(0.5);
  // Half a second of free fall is about 1.2 m, so a puck that woke is well past this mark, while
  // one still asleep would be at 0.1.
  EXPECT_LT(puck->transform().position().y, -0.5f);
}

}  // namespace
