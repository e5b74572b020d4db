// Rigid bodies: force modes, explosions, kinematic carrying, sweeps and rays, determinism.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "tests/physics/physics_test_support.h"
#include "tests/support/test_world.h"

using namespace rw;
using namespace physics_test;

namespace {

// The fixture the body tests share, and the base of the parameterised suites below. FloatingBall
// gives a body with neither gravity nor angular drag, so a speed measured after a push comes from
// that push and not from falling.
class Bodies : public testing_support::TestWorld {
 protected:
  float dt() { return world().time().fixedDeltaTime; }
  Rigidbody* FloatingBall(Vector3 at, float mass) {
    Rigidbody* rb = Body(Ball(world(), "Ball", at, 0.1f), mass);
    rb->setUseGravity(false);
    rb->setAngularDrag(0);
    return rb;
  }
};

// Force and Impulse divide by the mass, Acceleration and VelocityChange do not. For a push of 1 on
// 2 kg that is 1 / 2 = 0.5 against 1, and the first mode of each pair is also multiplied by the
// step time.
struct ForceCase {
  ForceMode mode;
  float expectedSpeed;  // after one step, for a push of 1 on 2 kg; multiplied by dt when stepped
  bool perStep;
};

class ForceModes : public Bodies, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, OnePushGivesTheModesSpeed) {
  // The mass must differ from 1, or Force would give the same speed as Acceleration, and Impulse
  // the same as VelocityChange.
  Rigidbody* rb = FloatingBall({0, 0, 0}, 2);
  Frames(1);
  rb->AddForce({1, 0, 0}, GetParam().mode);
  Frames(1);
  const float expected = GetParam().expectedSpeed * (GetParam().perStep ? dt() : 1.0f);
  EXPECT_NEAR(rb->velocity().x, expected, 1e-5f);
  EXPECT_NEAR(rb->velocity().y, 0, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(AllModes, ForceModes,
                         ::testing::Values(ForceCase{ForceMode::Force, 0.5f, true},
                                           ForceCase{ForceMode::Acceleration, 1.0f, true},
                                           ForceCase{ForceMode::Impulse, 0.5f, false},
                                           ForceCase{ForceMode::VelocityChange, 1.0f, false}));

// The expected speed is 4 * (1 - distance / radius), never below 0: at distance 3 of radius 4 it
// is 4 * 0.25 = 1. A radius of 0 means no falloff, so the full 4 arrives even at distance 6.
struct ExplosionCase {
  float distance;
  float radius;
  float expectedSpeed;  // strength 4 impulse on 1 kg, falling off linearly to 0 at the radius
};

class Explosion : public Bodies, public ::testing::WithParamInterface<ExplosionCase> {};

TEST_P(Explosion, PushesAwayFromTheCentreFallingOffToZeroAtTheRadius) {
  const Vector3 centre{1, 2, 3};
  // The direction (2, 1, -2) / 3 has a share on all three axes, so a push that mixes up or drops
  // an axis fails the direction check.
  const Vector3 away = Vector3{2, 1, -2}.normalized();
  Rigidbody* rb = FloatingBall(centre + away * GetParam().distance, 1);
  Frames(1);
  rb->AddExplosionForce(4, centre, GetParam().radius, 0, ForceMode::Impulse);
  Frames(1);
  const Vector3 v = rb->velocity();
  EXPECT_NEAR(v.magnitude(), GetParam().expectedSpeed, 1e-4f);
  // A body that was not pushed has no direction to compare, so the dot product is checked only
  // where a speed is expected.
  if (GetParam().expectedSpeed > 0) {
    EXPECT_NEAR(Vector3::Dot(v.normalized(), away), 1, 1e-5f);
  }
}

INSTANTIATE_TEST_SUITE_P(Distances, Explosion,
                         ::testing::Values(ExplosionCase{1, 4, 3}, ExplosionCase{3, 4, 1},
                                           ExplosionCase{4, 4, 0}, ExplosionCase{6, 4, 0},
                                           ExplosionCase{6, 0, 4}));

TEST_F(Bodies, ExplosionUpwardsModifierLifts) {
  Rigidbody* rb = FloatingBall({2, 0, 0}, 1);
  Frames(1);
  // The velocity is read with no frame after this call, so the impulse has to show in it at once.
  // The body is level with the centre, so its upward speed can come only from the modifier of 2.
  rb->AddExplosionForce(4, {0, 0, 0}, 5, 2, ForceMode::Impulse);
  EXPECT_GT(rb->velocity().y, 0.5f);
  EXPECT_GT(rb->velocity().x, 0.5f);
}

// The platform's top is at 0.1 and the crate is 0.4 high, so it rests with its centre at 0.3, one
// centimetre below where it starts.
TEST_F(Bodies, KinematicMovePositionCarriesARestingBox) {
  SceneObject* platform = Box(world(), "Platform", {0, 0, 0}, {3, 0.2f, 3});
  Rigidbody* carrier = Body(platform, 1, true);
  SceneObject* crate = Box(world(), "Crate", {0, 0.31f, 0}, {0.4f, 0.4f, 0.4f});
  Rigidbody* crateBody = Body(crate);
  Advance(3.0);
  // The crate must be asleep here: the test then also shows that a platform starting to move wakes
  // what lies on it.
  ASSERT_TRUE(crateBody->IsSleeping());
  const Vector3 start = crate->transform().position();
  auto* mover = platform->AddComponent<FixedStepper>();
  mover->step = [carrier](FixedStepper& self) {
    // Each target is the present position plus one step's share of 0.5 m/s, so the moves add up to
    // 0.5 m over the second that follows.
    carrier->MovePosition(self.transform().position() +
                          Vector3{0.5f, 0, 0} * self.time().deltaTime);
  };
  Advance(1.0);
  EXPECT_NEAR(platform->transform().position().x, 0.5f, 0.02f);
  const Vector3 moved = crate->transform().position() - start;
  // The crate is moved by contact alone and may slip a little as the platform starts, so it gets a
  // wider tolerance than the platform itself.
  EXPECT_NEAR(moved.x, 0.5f, 0.05f);
  EXPECT_NEAR(moved.y, 0, 0.01f);
}

TEST_F(Bodies, AKinematicBodyBelowAMovedKinematicBodyRidesAlong) {
  // A carried thing (moved with MovePosition, as a hand carries it) with a kinematic part of its
  // own inside: the part keeps its place on the thing, step after step.
  SceneObject* carried = world().CreateObject("Carried");
  Rigidbody* body = Body(carried, 1, true);
  carried->AddComponent<BoxCollider>()->setSize({0.2f, 0.1f, 0.2f});
  SceneObject* part = world().CreateObject("Part", &carried->transform());
  // The thing is 0.1 high, so the part's centre sits on its top face and the two colliders overlap
  // from the start.
  part->transform().setLocalPosition({0, 0.05f, 0});
  Body(part, 1, true);
  part->AddComponent<BoxCollider>()->setSize({0.02f, 0.02f, 0.02f});
  Frames(2);
  for (int i = 1; i <= 20; ++i) {
    // The targets are absolute heights, 0.02 more in each frame. A part that lagged one step
    // behind would be off by 0.02, far above the 1e-5 allowed, and the loop counter in the message
    // tells in which frame.
    body->MovePosition({0, 0.02f * static_cast<float>(i), 0});
    Frames(1);
    EXPECT_LT(Vector3::Distance(part->transform().localPosition(), {0, 0.05f, 0}), 1e-5f) << i;
  }
  // The last target is 20 * 0.02 = 0.4, and the part sits 0.05 above it.
  EXPECT_NEAR(part->transform().position().y, 0.45f, 1e-4f);
}

// At 2 m/s for one second the paddle goes from x = -1 to x = 1, through the place where the puck
// lies. Touching centres are 0.1 + 0.1 = 0.2 apart, so the 0.19 checked at the end leaves a
// centimetre for overlap.
TEST_F(Bodies, KinematicMovePositionPushesABodyOutOfItsWay) {
  Box(world(), "Floor", {0, -0.5f, 0}, {20, 1, 20});
  SceneObject* paddle = Ball(world(), "Paddle", {-1, 0.1f, 0}, 0.1f);
  Rigidbody* paddleBody = Body(paddle, 1, true);
  SceneObject* puck = Ball(world(), "Puck", {0, 0.1f, 0}, 0.1f);
  Body(puck, 0.2f);
  Advance(1.0);
  auto* mover = paddle->AddComponent<FixedStepper>();
  mover->step = [paddleBody](FixedStepper& self) {
    paddleBody->MovePosition(self.transform().position() +
                             Vector3{2, 0, 0} * self.time().deltaTime);
  };
  Advance(1.0);
  // The paddle went through x = 0: the puck must be ahead of it.
  EXPECT_GT(puck->transform().position().x, paddle->transform().position().x + 0.19f);
}

TEST_F(Bodies, FrozenAxesHoldUnderGravity) {
  Rigidbody* rb = Body(Ball(world(), "Puck", {0, 1, 0}, 0.1f));
  // Height and turning are held while x stays free. There is no floor, so only the constraint
  // keeps the ball at y = 1, and the torque must leave no spin while the velocity still carries it
  // about 1 m along x.
  rb->setConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
  rb->AddTorque({0, 0, 5}, ForceMode::Impulse);
  rb->setVelocity({1, 0, 0});
  Advance(1.0);
  EXPECT_NEAR(rb->transform().position().y, 1, 1e-5f);
  EXPECT_NEAR(rb->transform().position().x, 1, 0.05f);
  EXPECT_NEAR(rb->angularVelocity().magnitude(), 0, 1e-6f);
}

TEST_F(Bodies, AnOffCentrePushTurnsABodyWhosePositionIsFrozen) {
  // A wheel on a fixed axle: pushed at its rim it spins though it cannot move.
  Rigidbody* rb = FloatingBall({0, 1, 0}, 1);
  rb->setConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionY |
                     RigidbodyConstraints::FreezePositionZ);
  // The push acts 0.1 m beside the centre, so its torque is (0.1, 0, 0) x (0, 0, 1) = (0, -0.1,
  // 0). The spin is therefore about y, and the check drops its sign.
  rb->AddForceAtPosition({0, 0, 1}, {0.1f, 1, 0}, ForceMode::Impulse);
  Frames(1);
  EXPECT_GT(std::fabs(rb->angularVelocity().y), 0.5f);
  EXPECT_NEAR(rb->velocity().magnitude(), 0, 1e-6f);
  EXPECT_TRUE(rb->transform().position() == Vector3(0, 1, 0));
}

// Sweeps and rays stop at the wall and see the trigger in front of it only when asked.
struct QueryCase {
  QueryTriggerInteraction triggers;
  float maxDistance;
  const char* hit;  // nullptr: nothing
  // Measured from the start to where the ball's centre stops, not to the surface: the wall's near
  // face is at 5 - 0.1 = 4.9, and the radius of 0.5 leaves 4.4. The ray has no radius and goes the
  // full 4.9.
  float sweepDistance;
  float rayDistance;
};

class Queries : public Bodies, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(Queries, SweepAndRaycastFindTheFirstColliderAhead) {
  Box(world(), "Wall", {0, 0, 5}, {4, 4, 0.2f});
  Box(world(), "Gate", {0, 0, 2}, {4, 4, 0.2f}, true);
  SceneObject* ball = Ball(world(), "Ball", {0, 0, 0}, 0.5f);
  Rigidbody* rb = Body(ball);
  rb->setUseGravity(false);
  const QueryCase& q = GetParam();
  RaycastHit sweep, ray, sphere;
  const bool swept = rb->SweepTest(Vector3::forward(), sweep, q.maxDistance, q.triggers);
  // The ray starts at the centre of the ball, yet the wall or gate is expected, so a collider that
  // the ray starts inside must not count as a hit.
  const bool cast = Physics(world()).Raycast({0, 0, 0}, Vector3::forward(), ray, q.maxDistance,
                                             kAllLayers, q.triggers);
  // A sphere cast from beside the ball (which it would otherwise start inside).
  const bool sphered = Physics(world()).SphereCast({1, 0, 0}, 0.5f, Vector3::forward(), sphere,
                                                   q.maxDistance, kAllLayers, q.triggers);
  // These stop the test on a mismatch, because the checks further down read through the collider
  // pointers, which are only of use after a hit.
  ASSERT_EQ(swept, q.hit != nullptr);
  ASSERT_EQ(cast, q.hit != nullptr);
  ASSERT_EQ(sphered, q.hit != nullptr);
  if (!q.hit) return;
  EXPECT_EQ(sweep.collider->sceneObject().name(), q.hit);
  EXPECT_EQ(ray.collider->sceneObject().name(), q.hit);
  EXPECT_EQ(sphere.collider->sceneObject().name(), q.hit);
  EXPECT_NEAR(sweep.distance, q.sweepDistance, 0.02f);
  EXPECT_NEAR(sphere.distance, q.sweepDistance, 0.02f);
  EXPECT_NEAR(ray.distance, q.rayDistance, 1e-3f);
  EXPECT_NEAR(ray.point.z, q.rayDistance, 1e-3f);
  EXPECT_NEAR(ray.normal.z, -1, 1e-4f);
  // Wall and gate are colliders without a body, so there is none to report.
  EXPECT_EQ(ray.rigidbody, nullptr);
}

// The last case reaches 3 m, past the gate at 1.9 but short of the wall at 4.9. With triggers
// ignored, nothing is left to hit.
INSTANTIATE_TEST_SUITE_P(WallAndGate, Queries,
                         ::testing::Values(QueryCase{QueryTriggerInteraction::Ignore,
                                                     kInfiniteDistance, "Wall", 4.4f, 4.9f},
                                           QueryCase{QueryTriggerInteraction::Collide,
                                                     kInfiniteDistance, "Gate", 1.4f, 1.9f},
                                           QueryCase{QueryTriggerInteraction::Ignore, 3.0f, nullptr,
                                                     0, 0}));

// A begins 0.4 from the origin and B 0.3, both inside the radius of 0.6, while Far begins at 4.9.
// Zone surrounds the origin but is a trigger, so it counts only in the last call, which asks for
// triggers and finds 3.
TEST_F(Bodies, OverlapSphereListsWhatItTouchesByLayer) {
  SceneObject* a = Box(world(), "A", {0.5f, 0, 0}, {0.2f, 0.2f, 0.2f});
  SceneObject* b = Ball(world(), "B", {-0.5f, 0, 0}, 0.2f);
  b->setLayer(3);
  Body(b)->setUseGravity(false);
  Box(world(), "Far", {5, 0, 0}, {0.2f, 0.2f, 0.2f});
  Box(world(), "Zone", {0, 0, 0}, {1, 1, 1}, true);
  std::vector<Collider*> found;
  EXPECT_EQ(Physics(world()).OverlapSphere({0, 0, 0}, 0.6f, found), 2);
  // The comparison includes the order: A, made first and without a body, comes before B, which has
  // one.
  EXPECT_EQ(found,
            (std::vector<Collider*>{a->GetComponent<Collider>(), b->GetComponent<Collider>()}));
  // The mask has one bit per layer, and 1u << 3 picks B's layer. The same vector is passed again,
  // and B must now be at index 0 where A was, so a call replaces the old content instead of adding
  // to it.
  EXPECT_EQ(Physics(world()).OverlapSphere({0, 0, 0}, 0.6f, found, 1u << 3), 1);
  EXPECT_EQ(found[0], b->GetComponent<Collider>());
  EXPECT_EQ(Physics(world()).OverlapSphere({0, 0, 0}, 0.6f, found, kAllLayers,
                                           QueryTriggerInteraction::Collide),
            3);
}

// Every shape comes to rest on a static triangle mesh at its own height.
enum class Shape { Box, Sphere, ScaledSphere, CapsuleUpright, CapsuleLying, Hull };

struct ShapeCase {
  Shape shape;
  float restHeight;  // of the object's origin above the mesh
};

class Shapes : public Bodies, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(Shapes, RestOnATriangleMeshAtTheirHeight) {
  auto ground = std::make_shared<CollisionMesh>();
  ground->vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
  // The winding makes both triangles face up: (v2 - v0) x (v1 - v0) = (0, 100, 0), and the same
  // for the second one. Keep this order when changing the vertices.
  ground->indices = {0, 2, 1, 0, 3, 2};
  world().CreateObject("Ground")->AddComponent<MeshCollider>()->setSharedMesh(ground);
  SceneObject* o = world().CreateObject("Piece");
  o->transform().setPosition({0.3f, 1, -0.2f});
  switch (GetParam().shape) {
    case Shape::Box:
      o->AddComponent<BoxCollider>()->setSize({0.4f, 0.3f, 0.2f});
      break;
    case Shape::Sphere:
      o->AddComponent<SphereCollider>()->setRadius(0.15f);
      break;
    case Shape::ScaledSphere:
      // The scale applies to the collider too: a radius of 0.15 at scale 2 rests at 0.3.
      o->transform().setLocalScale({2, 2, 2});
      o->AddComponent<SphereCollider>()->setRadius(0.15f);
      break;
    case Shape::CapsuleUpright:
    case Shape::CapsuleLying: {
      auto* capsule = o->AddComponent<CapsuleCollider>();
      capsule->setRadius(0.1f);
      capsule->setHeight(0.6f);
      // Direction 1 stands the capsule along y and 0 lays it along x. The height of 0.6 includes
      // the round ends, so it rests at 0.3 upright, and at its radius of 0.1 when lying.
      capsule->setDirection(GetParam().shape == Shape::CapsuleUpright ? 1 : 0);
      break;
    }
    case Shape::Hull: {
      auto cube = std::make_shared<CollisionMesh>();
      // The three low bits of i choose the signs of x, y and z, which gives the eight corners: i =
      // 5 is (0.1, -0.25, 0.1). No indices are set, as the convex hull is made from the points
      // alone.
      for (int i = 0; i < 8; ++i)
        cube->vertices.push_back(
            {i & 1 ? 0.1f : -0.1f, i & 2 ? 0.25f : -0.25f, i & 4 ? 0.1f : -0.1f});
      auto* mesh = o->AddComponent<MeshCollider>();
      mesh->setConvex(true);
      mesh->setSharedMesh(cube);
      break;
    }
  }
  Rigidbody* rb = Body(o);
  // Capsules would roll away: only their resting height is asked about here.
  if (GetParam().shape == Shape::CapsuleUpright || GetParam().shape == Shape::CapsuleLying)
    rb->setConstraints(RigidbodyConstraints::FreezeRotation);
  Advance(2.0);
  EXPECT_NEAR(o->transform().position().y, GetParam().restHeight, 0.01f);
  EXPECT_NEAR(rb->velocity().magnitude(), 0, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(
    AllShapes, Shapes,
    ::testing::Values(ShapeCase{Shape::Box, 0.15f}, ShapeCase{Shape::Sphere, 0.15f},
                      ShapeCase{Shape::ScaledSphere, 0.3f}, ShapeCase{Shape::CapsuleUpright, 0.3f},
                      ShapeCase{Shape::CapsuleLying, 0.1f}, ShapeCase{Shape::Hull, 0.25f}));

TEST_F(Bodies, TimeScaleZeroRunsNoStep) {
  Box(world(), "Floor", {0, -0.5f, 0}, {10, 1, 10});
  SceneObject* ball = Ball(world(), "Ball", {0, 1, 0}, 0.1f);
  Body(ball);
  auto* log = ball->AddComponent<Recorder>();
  // Five frames leave the ball in mid-air and moving, so a step that ran during the pause would
  // change its height.
  Frames(5);
  const float y = ball->transform().position().y;
  world().setTimeScale(0);
  Advance(2.0);
  // Compared exactly, not within a tolerance, because no step at all may run while the time scale
  // is 0.
  EXPECT_EQ(ball->transform().position().y, y);
  EXPECT_EQ(log->begins, 0);
  world().setTimeScale(1);
  Advance(1.0);
  EXPECT_EQ(log->begins, 1);
}

TEST_F(Bodies, SleepingBodyWakesWhenPushed) {
  Box(world(), "Floor", {0, -0.5f, 0}, {10, 1, 10});
  Rigidbody* rb = Body(Ball(world(), "Ball", {0, 0.1f, 0}, 0.1f));
  Advance(3.0);
  ASSERT_TRUE(rb->IsSleeping());
  rb->AddForce({0, 3, 0}, ForceMode::VelocityChange);
  // Asked before another frame runs, so the push itself has to wake the body.
  EXPECT_FALSE(rb->IsSleeping());
  Frames(10);
  EXPECT_GT(rb->transform().position().y, 0.2f);
}

// Same scene, same inputs: the same bits after 1,000 steps.
uint64_t Hash(uint64_t h, float f) {
  // The bits are hashed, not the value, so even a difference in the last digit, or between 0 and
  // -0, changes the result. Copying them with memcpy avoids reading a float through a pointer of
  // another type.
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return (h ^ bits) * 1099511628211ull;
}

// Builds the pile in w, calls frame once per step, then folds each piece's position and rotation
// into one number. It never advances the world itself: that is left to frame. The result depends
// on the order of the pieces, which is their order of creation.
uint64_t RunPile(World& w, int steps, std::function<void(int)> frame) {
  Box(w, "Floor", {0, -0.5f, 0}, {20, 1, 20});
  Box(w, "Ramp", {0, 1, 0}, {2, 0.1f, 2})->transform().setEulerAngles({0, 0, 20});
  std::vector<SceneObject*> pieces;
  for (int i = 0; i < 40; ++i) {
    // Rows of five, each 0.35 higher than the last, with z shifted from piece to piece so they do
    // not stack neatly. For i = 7, x is 2 * 0.3 - 0.6 = 0, y is 2 + 0.35 = 2.35 and z is 4 * 0.13
    // - 0.3 = 0.22.
    const Vector3 at{(i % 5) * 0.3f - 0.6f, 2.0f + (i / 5) * 0.35f, ((i * 7) % 5) * 0.13f - 0.3f};
    SceneObject* o =
        (i % 2) ? Ball(w, "Piece", at, 0.12f) : Box(w, "Piece", at, {0.2f, 0.15f, 0.25f});
    o->transform().setEulerAngles({i * 11.0f, i * 7.0f, 0});
    Body(o, 0.5f + (i % 3) * 0.5f);
    pieces.push_back(o);
  }
  uint64_t h = 1469598103934665603ull;
  for (int i = 0; i < steps; ++i)
    frame(i);
  for (SceneObject* o : pieces) {
    const Vector3 p = o->transform().position();
    const Quaternion q = o->transform().rotation();
    for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w})
      h = Hash(h, f);
  }
  return h;
}

TEST_F(Bodies, SameSceneTwiceGivesBitIdenticalPosesAfter1000Steps) {
  auto frame = [this](int) { Frames(1); };
  // The hash of the untouched start poses. Without it the test would also pass if the pieces never
  // moved, since two still piles are equal too.
  const uint64_t unmoved = RunPile(world(), 0, frame);
  Restart();
  const uint64_t first = RunPile(world(), 1000, frame);
  Restart();
  const uint64_t second = RunPile(world(), 1000, frame);
  EXPECT_NE(first, unmoved);
  EXPECT_EQ(first, second);
}

}  // namespace

namespace {

TEST_F(Bodies, ABudgetReadiesRecordsAndMemorySoSpawnsWithinItTakeNone) {
  PhysicsWorld& physics = Physics(world());
  Box(world(), "Floor", {0, -0.5f, 0}, {20, 1, 20});
  Frames(1);
  // Room for more than a round needs: 60 balls make 60 bodies, and with the floor 61 colliders.
  physics.Reserve({.bodies = 64, .colliders = 80});
  const PhysicsMemory ready = physics.memory();
  EXPECT_GE(ready.bodyRecords, 64u);
  EXPECT_GE(ready.colliderRecords, 80u);
  // Two rounds of 60 falling balls: the first takes the readied records, the second those the
  // first gave back (from the step after they left on); neither needs another record or another
  // chunk of memory.
  for (int round = 0; round < 2; ++round) {
    std::vector<SceneObject*> balls;
    for (int i = 0; i < 60; ++i) {
      // Eight to a row at 0.3 m, with a radius of 0.1, so neighbours have 0.1 m between them and
      // each ball falls straight down alone.
      SceneObject* ball = Ball(world(), "Ball", {0.3f * static_cast<float>(i % 8), 1.0f,
                                                 0.3f * static_cast<float>(i / 8)}, 0.1f);
      Body(ball, 1);
      balls.push_back(ball);
    }
    Frames(72);
    for (SceneObject* ball : balls) {
      EXPECT_NEAR(ball->transform().position().y, 0.1f, 0.02f) << "rests on the floor";
      world().Destroy(ball);
    }
    // The destroyed balls' records must be back before the next round starts, or two rounds
    // together would need 120 bodies, more than the 64 reserved.
    Frames(2);
    const PhysicsMemory after = physics.memory();
    EXPECT_EQ(after.bodyRecords, ready.bodyRecords) << "round " << round;
    EXPECT_EQ(after.colliderRecords, ready.colliderRecords) << "round " << round;
    EXPECT_EQ(after.heapChunks, ready.heapChunks) << "round " << round;
  }
  // The same budget again readies nothing more.
  physics.Reserve({.bodies = 64, .colliders = 80});
  EXPECT_EQ(physics.memory().bodyRecords, ready.bodyRecords);
  EXPECT_EQ(physics.memory().heapChunks, ready.heapChunks);
}

}  // namespace
