// Objects that go home by themselves: the fly-back ball and its play area, the plain glide
// between holds, and the prize that hovers and then glides to its place.

#include <cmath>

#include "hands/activate_fly_back.h"
#include "hands/lock_to_point.h"
#include "hands/lock_to_point2.h"
#include "hands_fixture.h"
#include "platform/media/particles.h"

namespace hands_testing {
namespace {

// On the point, not merely closing in on it (the physics round trip may cost the last bit).
bool SamePose(const rw::Transform& a, const rw::Transform& b) {
  // Within a hundredth of a millimetre and a hundredth of a degree. Tests of the free ball use a
  // looser 0.01 m, because physics moves it again once it is home.
  return (a.position() - b.position()).magnitude() < 1e-5f &&
         Quaternion::Angle(a.rotation(), b.rotation()) < 0.01f;
}

// A skee-ball-like ball at home in the middle of its play area (a 1 m trigger cube).
class FlyBackTest : public HandsTest {
 protected:
  void SetUp() override {
    HandsTest::SetUp();
    home = world().CreateObject("BallHome");
    // The turn of 40 degrees makes a glide that restores position but not rotation fail the pose
    // check.
    home->transform().SetPositionAndRotation({0.1f, 1.0f, 0.45f}, Quaternion::Euler(0, 40, 0));
    area = world().CreateObject("BallArea");
    area->transform().setPosition(home->transform().position());
    rw::BoxCollider* box = area->AddComponent<rw::BoxCollider>();
    box->setSize({1, 1, 1});
    box->setIsTrigger(true);
    // Must match the tag given to the ball below, or the area would not take the ball for its own.
    area->AddComponent<ActivateFlyBack>()->tagName = "SkeeBall";

    // The lane the ball rests on once home (free and dynamic in fly-back mode).
    Wall({0.1f, 0.95f, 0.45f}, {0.3f, 0.02f, 0.3f});
    // Starts 0.2 m above home but inside the area, whose faces are 0.5 m from its centre.
    ball = Ball("SkeeBall", {0.1f, 1.2f, 0.45f}, 0.04f, true);
    ball->setTag("SkeeBall");
    ball->GetComponent<rw::Rigidbody>()->setMass(1);
    collider = ball->GetComponent<rw::SphereCollider>();
    rw::SceneObject* sparkle = world().CreateObject("Sparkle", &ball->transform());
    // This is the full size that the sparkle must grow back to during a flight.
    sparkle->transform().setLocalScale({0.2f, 0.2f, 0.2f});
    effect = sparkle->AddComponent<rw::ParticleSystem>();
    // Otherwise the effect could already be playing before a flight, and isPlaying would prove
    // nothing.
    effect->playOnAwake = false;
    lock = ball->AddComponent<LockToPoint>();
    lock->snapTo = &home->transform();
    // Selects fly-back mode; GlideTest switches it off again after this set-up.
    lock->isFloatBack = true;
    lock->particleSystem = effect;
  }

  rw::SceneObject* home = nullptr;
  rw::SceneObject* area = nullptr;
  rw::SceneObject* ball = nullptr;
  rw::SphereCollider* collider = nullptr;
  rw::ParticleSystem* effect = nullptr;
  LockToPoint* lock = nullptr;
};

TEST_F(FlyBackTest, FromTheSceneStartItGlidesHomeOnceAndIsThenFree) {
  // Nothing asks for this glide: the lock starts active. The two waits place its end between 0.9
  // and 1.1 s, about half as long as a later flight.
  player->Advance(0.9);
  EXPECT_FALSE(lock->notActive);
  player->Advance(0.2);
  EXPECT_TRUE(lock->notActive);
  EXPECT_LT((ball->transform().position() - home->transform().position()).magnitude(), 0.01f);
  EXPECT_FALSE(ball->GetComponent<rw::Rigidbody>()->isKinematic()) << "fly-back mode stays dynamic";
}

struct LeaveCase {
  const char* name;
  bool thrown;  // else carried out and let go outside
};

class FlyBackLeaveTest : public FlyBackTest, public testing::WithParamInterface<LeaveCase> {};

TEST_P(FlyBackLeaveTest, LeavingTheAreaSendsItHomeWithItsColliderOffAndSparkling) {
  // Lets the opening glide finish first, so that any later activity comes from leaving the area.
  player->Advance(1.2);
  ASSERT_TRUE(lock->notActive);
  ASSERT_TRUE(player->GrabWithRight(*ball));
  if (GetParam().thrown) {
    player->ThrowWithRight({0, 1, 6});
    player->RestHand(Hand::Right);
    // Stops at the step in which the flight begins, so the checks below see its start; the limit
    // of 60 steps keeps a ball that never leaves from hanging the test.
    for (int i = 0; i < 60 && lock->notActive; ++i)
      player->Steps(1);
  } else {
    // 0.9 m is well past the face of the area, 0.5 m from home.
    player->MoveHand(Hand::Right, home->transform().position() + Vector3{0.9f, 0, 0});
    player->Steps(10);
    EXPECT_TRUE(lock->outsideOfArea) << "asked to go home";
    EXPECT_TRUE(lock->notActive) << "but it waits while held";
    EXPECT_TRUE(collider->enabled());
    // The hand takes the ball to about x = 0.1 + 0.9 = 1.0; the margin allows for how it sits in
    // the grip.
    EXPECT_GT(ball->transform().position().x, 0.9f) << "it stays in the hand";
    player->ReleaseRight();
    player->RestHand(Hand::Right);
    // A single step after the release is enough for the waiting request to start the flight.
    player->Steps(1);
  }
  ASSERT_FALSE(lock->notActive) << "flying home";
  EXPECT_FALSE(lock->outsideOfArea) << "the request is taken";
  EXPECT_FALSE(collider->enabled());
  EXPECT_TRUE(effect->isPlaying());
  const Vector3 start = ball->transform().position();
  // Slightly under the 0.5 m from home to the area's face, to leave some tolerance.
  EXPECT_GT((start - home->transform().position()).magnitude(), 0.45f);

  player->Advance(0.25);
  // A quarter of a second in, the sparkle must be partway between nothing and its full 0.2.
  const float growing = effect->transform().localScale().x;
  EXPECT_GT(growing, 0.02f);
  EXPECT_LT(growing, 0.18f);
  player->Advance(0.35);
  EXPECT_FLOAT_EQ(effect->transform().localScale().x, 0.2f);
  // In 0.6 s of free fall a ball would drop about 1.8 m, so staying within 0.2 m shows that
  // gravity is being countered.
  EXPECT_GT(ball->transform().position().y, start.y - 0.2f) << "held up against gravity";

  // The waits so far add up to 0.25 + 0.35 + 1.35 = 1.95 s, and the next makes 2.1 s, which
  // brackets a flight of 2 s.
  player->Advance(1.35);
  EXPECT_FALSE(lock->notActive);
  player->Advance(0.15);
  EXPECT_TRUE(lock->notActive) << "home after the full snap time";
  EXPECT_LT((ball->transform().position() - home->transform().position()).magnitude(), 0.01f);
  EXPECT_TRUE(collider->enabled());
  EXPECT_FALSE(effect->isPlaying());
  EXPECT_FALSE(lock->outsideOfArea) << "back in the area";

  // The effect stops playing at home, but its scale goes on shrinking afterwards and has to reach
  // exactly zero.
  player->Advance(3.2);
  EXPECT_EQ(effect->transform().localScale().x, 0) << "the sparkle shrank away";
}

INSTANTIATE_TEST_SUITE_P(Ways, FlyBackLeaveTest,
                         testing::Values(LeaveCase{"Thrown", true}, LeaveCase{"Carried", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlyBackTest, ComingBackIntoTheAreaWithdrawsTheRequest) {
  player->Advance(1.2);
  ASSERT_TRUE(player->GrabWithRight(*ball));
  // Taken while the ball is still in the area, as the reference for the moves out and back.
  const Vector3 inside = player->HandPosition(Hand::Right);
  player->MoveHand(Hand::Right, inside + Vector3{0.9f, 0, 0});
  player->Steps(10);
  ASSERT_TRUE(lock->outsideOfArea);
  // Returns to 0.3 m above the grab point, which is inside the area but high enough for the later
  // drop to show.
  player->MoveHand(Hand::Right, inside + Vector3{0, 0.3f, 0});
  player->Steps(10);
  EXPECT_FALSE(lock->outsideOfArea);
  player->ReleaseRight();
  player->RestHand(Hand::Right);
  // A pending request takes a single step to start a flight, so 0.3 s would reveal one that had
  // not been withdrawn.
  player->Advance(0.3);
  EXPECT_TRUE(lock->notActive) << "no flight";
  EXPECT_TRUE(collider->enabled());
  EXPECT_LT(ball->transform().position().y, inside.y + 0.1f) << "it simply drops onto the lane";
}

TEST_F(FlyBackTest, TheAirHockeyAreaSoftensBouncesWhileThePlayerStandsInIt) {
  auto& physics = world().system<rw::PhysicsWorld>();
  ActivateFlyBack* fly = area->GetComponent<ActivateFlyBack>();
  fly->airHockey = true;
  // Moved away from the player first, so that the test begins with nobody inside and the normal
  // threshold in force.
  area->transform().setPosition({0, 1, 3});
  player->Steps(2);
  // Cleared after the move, so the messages found below can only come from the player's entering
  // and leaving.
  rw::log::Clear();
  EXPECT_FLOAT_EQ(physics.bounceThreshold(), 2);
  // The head at 1.6 is above the area's top at 1.5; what reaches into it is the body capsule,
  // which hangs below the head.
  player->SetHeadPose({0, 1.6f, 3});
  player->Steps(3);
  EXPECT_FLOAT_EQ(physics.bounceThreshold(), 0.01f);
  EXPECT_TRUE(rw::log::Contains("bounceChangedAir"));
  player->SetHeadPose({0, 1.6f, 0});
  player->Steps(3);
  // The threshold belongs to the whole physics world, so leaving has to put the old value back.
  EXPECT_FLOAT_EQ(physics.bounceThreshold(), 2);
  EXPECT_TRUE(rw::log::Contains("bounceChangedBack"));
}

// Without fly-back mode: a glide after every release, resting kinematic at the point.
class GlideTest : public FlyBackTest {
 protected:
  void SetUp() override {
    FlyBackTest::SetUp();
    // Changed before the test advances time, so the opening glide already runs without fly-back
    // mode.
    lock->isFloatBack = false;
    body = ball->GetComponent<rw::Rigidbody>();
  }
  rw::Rigidbody* body = nullptr;
};

TEST_F(GlideTest, GrabbingStopsTheGlideAndAReleaseStartsAFullOne) {
  // Halfway through the opening glide, so the grab interrupts a movement in progress.
  player->Advance(0.5);
  ASSERT_TRUE(player->GrabWithRight(*ball));
  player->Steps(1);
  // While held, the timer is kept at -1, so the release starts a complete glide and not the rest
  // of the interrupted one.
  EXPECT_FLOAT_EQ(lock->dropTimer, -1);
  EXPECT_FALSE(body->isKinematic());
  player->MoveHand(Hand::Right, player->HandPosition(Hand::Right) + Vector3{0.3f, 0.1f, 0});
  player->Steps(8);
  player->ReleaseRight();
  player->RestHand(Hand::Right);
  player->Advance(0.5);
  const Vector3 early = ball->transform().position();
  EXPECT_GT((early - home->transform().position()).magnitude(), 0.2f) << "slow at first";
  // With the 0.5 s before it this makes 1.85 s, and the next wait 2.05 s, so the glide must end
  // close to 2 s.
  player->Advance(1.35);
  EXPECT_FALSE(body->isKinematic()) << "still gliding";
  player->Advance(0.2);
  EXPECT_TRUE(body->isKinematic());
  EXPECT_TRUE(SamePose(ball->transform(), home->transform()));
  EXPECT_FALSE(lock->notActive) << "the glide stays on between holds";
}

TEST_F(GlideTest, AFlyBackWithoutFlyBackModeEndsWithTheColliderOn) {
  player->Advance(1.2);
  ASSERT_TRUE(body->isKinematic());
  // Called with the ball already at its point: the collider still goes off at once and stays off
  // for the full 2 s, although there is no distance to cover.
  lock->HaveBallFlyBack();
  EXPECT_FALSE(collider->enabled());
  player->Advance(1.9);
  EXPECT_FALSE(collider->enabled());
  player->Advance(0.2);
  EXPECT_TRUE(collider->enabled()) << "not left untouchable at its point";
  EXPECT_TRUE(body->isKinematic());
  // Unlike fly-back mode, arriving does not switch the lock off.
  EXPECT_FALSE(lock->notActive);
  EXPECT_FALSE(effect->isPlaying());
}

// ---- the prize that hovers, then glides home ------------------------------------------------

class PrizeTest : public HandsTest {
 protected:
  void SetUp() override {
    HandsTest::SetUp();
    home = world().CreateObject("PrizeHome");
    home->transform().SetPositionAndRotation({-0.4f, 0.8f, 0.9f}, Quaternion::Euler(0, 90, 0));
    prize = world().CreateObject("Prize");
    prize->transform().setPosition({0.3f, 1.4f, 0.9f});
    box = prize->AddComponent<rw::BoxCollider>();
    box->setSize({0.1f, 0.1f, 0.1f});
    body = prize->AddComponent<rw::Rigidbody>();
    // Without gravity the prize hangs where it was put, both while it waits for the drop and after
    // it becomes dynamic again at home.
    body->setUseGravity(false);
    prize->AddComponent<rw::Grabbable>();
    drop = prize->AddComponent<LockToPoint2>();
    drop->snapTo = &home->transform();
  }

  rw::SceneObject* home = nullptr;
  rw::SceneObject* prize = nullptr;
  rw::BoxCollider* box = nullptr;
  rw::Rigidbody* body = nullptr;
  LockToPoint2* drop = nullptr;
};

TEST_F(PrizeTest, WaitsUntilDroppedThenHoversThreeSecondsAndGlidesSix) {
  player->Advance(1);
  EXPECT_FLOAT_EQ(drop->amplitude, 0.05f);
  EXPECT_FLOAT_EQ(drop->frequency, 0.5f);
  // This lock starts inactive and waits for a call, whereas LockToPoint glides from the scene
  // start.
  EXPECT_TRUE(drop->notActive);
  EXPECT_TRUE(prize->transform().position().ExactlyEquals({0.3f, 1.4f, 0.9f})) << "idle";

  drop->DropTheStuff();
  // The hover does not begin with the call: it is still off after 0.3 s and on after 0.4 s, and
  // the collider stays enabled until then.
  player->Advance(0.3);
  EXPECT_TRUE(box->enabled());
  EXPECT_FALSE(drop->hoverTime);
  player->Advance(0.1);
  ASSERT_TRUE(drop->hoverTime);
  EXPECT_FALSE(box->enabled());
  EXPECT_TRUE(body->isKinematic());
  // The point the hover swings around; x and z must stay on it and y within the amplitude of 0.05.
  const Vector3 centre = drop->posOffset;
  const Quaternion before = prize->transform().rotation();
  // Eight samples 0.3 s apart cover 2.4 s of the hover; at 15 degrees a second that is 36 degrees,
  // hence the limit of 30 below.
  for (int i = 0; i < 8; ++i) {
    player->Advance(0.3);
    const Vector3 p = prize->transform().position();
    EXPECT_FLOAT_EQ(p.x, centre.x);
    EXPECT_FLOAT_EQ(p.z, centre.z);
    EXPECT_LE(std::abs(p.y - centre.y), 0.05f + 1e-5f);
  }
  EXPECT_GT(Quaternion::Angle(before, prize->transform().rotation()), 30) << "15 degrees a second";
  EXPECT_TRUE(drop->notActive);

  player->Advance(0.5);  // 3.35 s after the call the hover ends and the glide starts
  EXPECT_FALSE(drop->hoverTime);
  // notActive refers to the glide alone: it stayed true throughout the hover and turns false here.
  EXPECT_FALSE(drop->notActive);
  EXPECT_FLOAT_EQ(drop->snapTime, 4);
  player->Advance(5.7);
  EXPECT_FALSE(drop->notActive) << "the glide takes 6 s";
  EXPECT_FALSE(box->enabled());
  player->Advance(0.3);
  EXPECT_TRUE(drop->notActive);
  EXPECT_TRUE(SamePose(prize->transform(), home->transform()));
  EXPECT_TRUE(box->enabled());
  EXPECT_FALSE(body->isKinematic());
}

TEST_F(PrizeTest, HeldItIsDynamicBeforeTheDropAndOnceHome) {
  player->Frames(2);
  // A failed ASSERT inside the lambda leaves just the lambda, and the test itself goes on to its
  // next part.
  const auto heldIsDynamic = [this] {
    ASSERT_TRUE(player->GrabWithRight(*prize));
    player->Steps(2);
    EXPECT_FALSE(body->isKinematic());
    // Holding resets the timer even though no glide is running, both before the drop and after it.
    EXPECT_FLOAT_EQ(drop->dropTimer, -1);
    player->ReleaseRight();
    player->RestHand(Hand::Right);
    player->Frames(2);
  };
  {
    SCOPED_TRACE("waiting for the drop");
    heldIsDynamic();
  }
  drop->DropTheStuff();
  // Long enough for the whole sequence, about 3.35 s up to the glide and 6 s for the glide itself.
  player->Advance(10);
  ASSERT_TRUE(drop->notActive);
  ASSERT_TRUE(SamePose(prize->transform(), home->transform()));
  {
    SCOPED_TRACE("home");
    // The same checks again, because the flight made the body kinematic and a grab at home must
    // find it dynamic.
    heldIsDynamic();
  }
}

}  // namespace
}  // namespace hands_testing
