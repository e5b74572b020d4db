// Grabbing through the grip: when a grab starts, which object a hand takes, carrying, release,
// throws at 72 and 90 Hz, hand-over, the grabbable's switches and input focus.
#include <cmath>
#include <ostream>

#include "tests/hands/hands_fixture.h"

namespace hands_testing {
namespace {

// A drive as the drives are written: it hides the hand while held and, on release, shows it
// again unless input focus is lost, in which case it asks the grabber to do it later.
class TestDrive : public rw::Grabbable {
 public:
  void GrabBegin(rw::Grabber& hand, rw::Collider*) override { hand.HideHandModel(); }
  void GrabEnd(Vector3, Vector3) override {
    if (rw::Grabber* hand = grabbedBy()) hand->RestoreHandModel();
    ForgetGrab();
  }
};

class GrabTest : public HandsTest {
 protected:
  void SetUp() override {
    HandsTest::SetUp();
    ball = Ball("Ball", {0.1f, 1.1f, 0.45f});
    grabbable = GrabbableOf(ball);
    body = ball->GetComponent<rw::Rigidbody>();
    player->Frames(1);
  }

  // Puts the right hand's grab volume onto the ball without touching the grip.
  void HandOnBall(Hand hand = Hand::Right) {
    player->PlaceHandPoint(hand, rig.hand(hand).grabVolume->bounds().center,
                           ball->transform().position());
  }

  rw::SceneObject* ball = nullptr;
  rw::Grabbable* grabbable = nullptr;
  rw::Rigidbody* body = nullptr;
};

TEST_F(GrabTest, AGrabNeedsTheGripToCloseOnTheObject) {
  // Overlapping without squeezing takes nothing.
  HandOnBall();
  player->Steps(2);
  EXPECT_FALSE(grabbable->isGrabbed());
  // Squeezing away from the ball and then reaching it takes nothing either.
  player->RestHand(Hand::Right);
  player->SetGrip(Hand::Right, 1);
  player->Steps(2);
  HandOnBall();
  player->Steps(2);
  EXPECT_FALSE(grabbable->isGrabbed());
  // A fresh squeeze on the ball takes it.
  player->SetGrip(Hand::Right, 0);
  player->Frames(1);
  player->SetGrip(Hand::Right, 1);
  player->Frames(1);
  ASSERT_TRUE(grabbable->isGrabbed());
  EXPECT_EQ(grabbable->grabbedBy(), &grabber(Hand::Right));
  EXPECT_EQ(grabber(Hand::Right).grabbedObject(), grabbable);
  EXPECT_EQ(grabbable->grabPoint(), ball->GetComponent<rw::Collider>());
}

TEST_F(GrabTest, TheNearestGrabPointWins) {
  // Two balls inside the grab volume: the one whose surface is nearer its centre is taken.
  const Vector3 centre = ball->transform().position();
  rw::SceneObject* nearer = Ball("Nearer", centre + Vector3{0.025f, 0, 0}, 0.02f);
  rw::SceneObject* farther = Ball("Farther", centre + Vector3{-0.05f, 0, 0}, 0.02f);
  ball->SetActive(false);
  player->Frames(1);
  player->PlaceHandPoint(Hand::Right, rig.right.grabVolume->bounds().center, centre);
  player->Frames(1);
  player->SetGrip(Hand::Right, 1);
  player->Frames(1);
  EXPECT_EQ(player->Held(Hand::Right), GrabbableOf(nearer));
  EXPECT_FALSE(GrabbableOf(farther)->isGrabbed());
}

TEST_F(GrabTest, OnlyDeclaredGrabPointsTakeTheObject) {
  // A bat with a handle: the barrel is nearer the hand but is not a grab point.
  rw::SceneObject* bat = world().CreateObject("Bat");
  bat->transform().setPosition({-0.3f, 1.2f, 0.5f});
  bat->AddComponent<rw::Rigidbody>()->setUseGravity(false);
  rw::SceneObject* barrel = world().CreateObject("Barrel", &bat->transform());
  barrel->AddComponent<rw::SphereCollider>()->setRadius(0.03f);
  rw::SceneObject* handle = world().CreateObject("Handle", &bat->transform());
  handle->transform().setLocalPosition({0, -0.07f, 0});
  rw::SphereCollider* grip = handle->AddComponent<rw::SphereCollider>();
  grip->setRadius(0.02f);
  rw::Grabbable* g = bat->AddComponent<rw::Grabbable>();
  g->grabPoints = {grip};
  player->Frames(1);
  player->PlaceHandPoint(Hand::Left, rig.left.grabVolume->bounds().center,
                         barrel->transform().position());
  player->Frames(1);
  player->SetGrip(Hand::Left, 1);
  player->Frames(1);
  ASSERT_EQ(player->Held(Hand::Left), g);
  EXPECT_EQ(g->grabPoint(), grip);
}

TEST_F(GrabTest, AHeldObjectRidesTheHandAndFallsFreeOnRelease) {
  ASSERT_TRUE(player->GrabWithRight(*ball));
  EXPECT_TRUE(body->isKinematic());
  EXPECT_EQ(ball->transform().parent(), &rig.right.object->transform());
  const Vector3 offset = ball->transform().position() - rig.right.object->transform().position();
  const Quaternion turn = Quaternion::Euler(0, 90, 0);
  player->MoveHand(Hand::Right, {0.2f, 1.3f, 0.3f}, turn);
  player->Steps(2);
  EXPECT_EQ(ball->transform().position(), rig.right.object->transform().position() + turn * offset);
  // The grip has a dead band: 0.4 still holds, below 0.35 lets go.
  player->SetGrip(Hand::Right, 0.4f);
  player->Frames(1);
  EXPECT_TRUE(grabbable->isGrabbed());
  player->SetGrip(Hand::Right, 0.3f);
  player->Frames(1);
  EXPECT_FALSE(grabbable->isGrabbed());
  EXPECT_EQ(grabbable->grabbedBy(), nullptr);
  EXPECT_EQ(ball->transform().parent(), nullptr);
  EXPECT_FALSE(body->isKinematic());
}

struct ThrowRow {
  double hz;
  Vector3 velocity;
};

void PrintTo(const ThrowRow& row, std::ostream* os) {
  *os << row.hz << " Hz, (" << row.velocity.x << ", " << row.velocity.y << ", " << row.velocity.z
      << ") m/s";
}

class ThrowTest : public GrabTest, public ::testing::WithParamInterface<ThrowRow> {};

TEST_P(ThrowTest, TheObjectLeavesAtTheHandsVelocity) {
  UseFrameRate(GetParam().hz);
  const Vector3 v = GetParam().velocity;
  ASSERT_TRUE(player->GrabWithRight(*ball));
  player->ThrowWithRight(v);
  ASSERT_FALSE(grabbable->isGrabbed());
  EXPECT_LT((body->velocity() - v).magnitude(), 0.02f * v.magnitude())
      << body->velocity().x << " " << body->velocity().y << " " << body->velocity().z;
  // And keeps it: the ball flies on at that speed (gravity is off for it).
  const Vector3 from = ball->transform().position();
  player->Advance(0.25);
  EXPECT_LT(((ball->transform().position() - from) / 0.25f - v).magnitude(), 0.05f * v.magnitude());
}

INSTANTIATE_TEST_SUITE_P(FrameRates, ThrowTest,
                         ::testing::Values(ThrowRow{72, {0, 2, 4}}, ThrowRow{90, {0, 2, 4}},
                                           ThrowRow{72, {-3, 0.5f, 1}}, ThrowRow{90, {1, 0, -5}}));

TEST_F(GrabTest, ASpinningThrowAddsTheLeverArm) {
  ASSERT_TRUE(player->GrabWithRight(*ball));
  const Vector3 spin{0, 6, 0};  // rad/s about the hand's origin
  player->Throw(Hand::Right, Vector3::zero(), spin);
  EXPECT_LT((body->angularVelocity() - spin).magnitude(), 0.1f);
  // The ball sits in front of the hand: turning about Y swings it sideways at |w| x r.
  const Vector3 r = body->worldCenterOfMass() - rig.right.object->transform().position();
  const Vector3 expected = Vector3::Cross(spin, r);
  EXPECT_GT(expected.magnitude(), 0.3f);
  EXPECT_LT((body->velocity() - expected).magnitude(), 0.1f * expected.magnitude());
}

TEST_F(GrabTest, OneHandTakesTheObjectFromTheOther) {
  ASSERT_TRUE(player->GrabWithRight(*ball));
  ASSERT_TRUE(player->GrabWithLeft(*ball));
  EXPECT_EQ(grabbable->grabbedBy(), &grabber(Hand::Left));
  EXPECT_EQ(grabber(Hand::Right).grabbedObject(), nullptr);
  EXPECT_EQ(ball->transform().parent(), &rig.left.object->transform());
  EXPECT_TRUE(body->isKinematic());
  player->ReleaseLeft();
  EXPECT_FALSE(body->isKinematic());
}

TEST_F(GrabTest, IgnoreGrabRefusesTheObject) {
  grabbable->ignoreGrab = true;
  EXPECT_FALSE(player->GrabWithRight(*ball));
  grabbable->ignoreGrab = false;
  EXPECT_TRUE(player->GrabWithRight(*ball));
}

TEST_F(GrabTest, EarlyEndLetsGoWithoutAThrow) {
  ASSERT_TRUE(player->GrabWithRight(*ball));
  player->MoveHand(Hand::Right, player->HandPosition(Hand::Right) + Vector3{0, 0, 0.05f});
  player->Frames(1);
  grabbable->EarlyEnd();
  EXPECT_FALSE(grabbable->isGrabbed());
  EXPECT_EQ(grabber(Hand::Right).grabbedObject(), nullptr);
  EXPECT_EQ(body->velocity(), Vector3::zero());
  // The grip is still closed on the ball: it stays free until the player squeezes again.
  player->Steps(3);
  EXPECT_FALSE(grabbable->isGrabbed());
}

TEST_F(GrabTest, WithoutThrowOnReleaseTheObjectDropsFromRest) {
  grabbable->throwOnRelease = false;
  ASSERT_TRUE(player->GrabWithRight(*ball));
  player->ThrowWithRight({0, 1, 4});
  ASSERT_FALSE(grabbable->isGrabbed());
  EXPECT_EQ(body->velocity(), Vector3::zero());
}

TEST_F(GrabTest, AKinematicObjectStaysKinematicAfterRelease) {
  body->setIsKinematic(true);
  rw::SceneObject* shelfItem = Ball("ShelfItem", {-0.3f, 1.1f, 0.45f});
  rw::Rigidbody* itemBody = shelfItem->GetComponent<rw::Rigidbody>();
  itemBody->setIsKinematic(true);
  shelfItem->AddComponent<rw::Grabbable>();  // a second one: created now, it reads the state
  shelfItem->GetComponent<rw::Grabbable>()->grabbedKinematic = true;
  player->Frames(1);
  ASSERT_TRUE(player->GrabWithLeft(*shelfItem));
  player->ThrowWithLeft({0, 0, 3});
  EXPECT_TRUE(itemBody->isKinematic());
  EXPECT_EQ(itemBody->velocity(), Vector3::zero());
}

TEST_F(GrabTest, AHeldObjectStopsAtAWallTheHandPassesThrough) {
  ASSERT_TRUE(player->GrabWithRight(*ball));
  Wall({0.1f, 1.1f, 0.7f}, {1, 1, 0.02f});
  player->Frames(1);
  const float radius = 0.04f;
  // One frame takes the hand 60 cm on, through the wall.
  player->MoveHand(Hand::Right, player->HandPosition(Hand::Right) + Vector3{0, 0, 0.6f});
  player->Steps(2);
  EXPECT_LT(ball->transform().position().z, 0.7f - 0.01f - radius + 0.005f);
  EXPECT_GT(ball->transform().position().z, 0.6f);
  EXPECT_TRUE(grabbable->isGrabbed());
  // Back on this side, the ball is in the hand again.
  player->MoveHand(Hand::Right, player->HandPosition(Hand::Right) - Vector3{0, 0, 0.6f});
  player->Steps(2);
  EXPECT_LT(std::fabs(ball->transform().position().z - 0.45f), 0.01f);
}

TEST_F(GrabTest, ASwungKinematicPaddleStrikesAPuckAlongTheSwing) {
  // The held ball is the air-hockey paddle (kinematic while held); the puck rests ahead of it.
  rw::SceneObject* puck = Ball("Puck", ball->transform().position() + Vector3{0, 0, 0.2f}, 0.03f);
  rw::Rigidbody* puckBody = puck->GetComponent<rw::Rigidbody>();
  ASSERT_TRUE(player->GrabWithRight(*ball));
  ASSERT_TRUE(body->isKinematic());
  // A swing at 2 m/s straight ahead for a quarter of a second, frame by frame.
  const Vector3 start = player->HandPosition(Hand::Right);
  const Vector3 offset = ball->transform().position() - start;
  for (int i = 1; i <= 18; ++i) {
    player->MoveHand(Hand::Right, start + Vector3{0, 0, 2.0f * static_cast<float>(i) / 72.0f});
    player->Frames(1);
  }
  const Vector3 v = puckBody->velocity();
  EXPECT_GT(v.z, 1.5f) << v.x << " " << v.y << " " << v.z;
  EXPECT_LT(v.z, 5.0f);
  EXPECT_LT(std::fabs(v.x) + std::fabs(v.y), 0.2f * v.z) << "along the swing";
  EXPECT_GT(puck->transform().position().z, ball->transform().position().z + 0.06f)
      << "struck ahead, not passed through";
  // The paddle went on with the hand.
  EXPECT_LT(Vector3::Distance(ball->transform().position(),
                              player->HandPosition(Hand::Right) + offset),
            0.01f);
}

TEST_F(GrabTest, AFastSwingDoesNotTakeThePaddleThroughThePuck) {
  rw::SceneObject* puck = Ball("Puck", ball->transform().position() + Vector3{0, 0, 0.1f}, 0.03f);
  ASSERT_TRUE(player->GrabWithRight(*ball));
  // 30 cm in one step: far past the puck.
  player->MoveHand(Hand::Right, player->HandPosition(Hand::Right) + Vector3{0, 0, 0.3f});
  player->Steps(1);
  EXPECT_LT(ball->transform().position().z, puck->transform().position().z);
  EXPECT_GT(puck->GetComponent<rw::Rigidbody>()->velocity().z, 0.1f) << "it was struck";
}

TEST_F(GrabTest, LosingInputFocusLetsGoThroughGrabEnd) {
  ASSERT_TRUE(player->GrabWithRight(*ball));
  player->OpenSystemOverlay();
  EXPECT_TRUE(grabber(Hand::Right).inputFocusThingLost);
  EXPECT_FALSE(grabbable->isGrabbed());
  EXPECT_FALSE(body->isKinematic()) << "the release restored the body";
  EXPECT_EQ(ball->transform().parent(), nullptr);
  // The grip is still squeezed when the overlay closes: that is a new squeeze on the ball.
  player->CloseSystemOverlay();
  EXPECT_FALSE(grabber(Hand::Right).inputFocusThingLost);
  EXPECT_TRUE(grabbable->isGrabbed());
}

TEST_F(GrabTest, ADriveReleasedWithoutFocusGetsItsHandBackWhenFocusReturns) {
  rw::SceneObject* lever = world().CreateObject("Lever");
  lever->transform().setPosition({-0.3f, 1.1f, 0.45f});
  lever->AddComponent<rw::BoxCollider>()->setSize({0.05f, 0.05f, 0.05f});
  TestDrive* drive = lever->AddComponent<TestDrive>();
  player->Frames(1);
  rw::SceneObject* model = rig.left.model.get();
  ASSERT_TRUE(player->GrabWithLeft(*lever));
  EXPECT_FALSE(model->activeSelf());
  player->OpenSystemOverlay();
  EXPECT_FALSE(drive->isGrabbed());
  EXPECT_TRUE(grabber(Hand::Left).inputReset);
  EXPECT_FALSE(model->activeSelf()) << "not shown while the overlay holds the controllers";
  player->SetGrip(Hand::Left, 0);
  player->CloseSystemOverlay();
  EXPECT_TRUE(model->activeSelf());
  EXPECT_FALSE(grabber(Hand::Left).inputReset);
  EXPECT_FALSE(drive->isGrabbed());
}

TEST_F(GrabTest, SwitchingOffAHeldObjectLetsGoOfIt) {
  ASSERT_TRUE(player->GrabWithRight(*ball));
  ball->SetActive(false);
  EXPECT_EQ(grabber(Hand::Right).grabbedObject(), nullptr);
  EXPECT_FALSE(grabbable->isGrabbed());
  EXPECT_EQ(ball->transform().parent(), nullptr);
  EXPECT_FALSE(body->isKinematic());
}

TEST_F(GrabTest, DestroyingAHeldObjectEmptiesTheHand) {
  ASSERT_TRUE(player->GrabWithRight(*ball));
  world().Destroy(ball);
  player->Frames(2);
  EXPECT_EQ(grabber(Hand::Right).grabbedObject(), nullptr);
  rw::SceneObject* other = Ball("Other", {0.1f, 1.1f, 0.45f});
  player->Frames(1);
  EXPECT_TRUE(player->GrabWithRight(*other));
}

}  // namespace
}  // namespace hands_testing
