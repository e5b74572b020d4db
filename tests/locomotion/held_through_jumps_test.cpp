// What the hands hold when the rig jumps: a teleport, a snap turn or a recentre carries the held
// ball with the hand past whatever stands between the old and the new place, and a release just
// after the jump throws only what the hand itself did.

#include <functional>

#include "platform/interaction/grabbable.h"
#include "platform/interaction/grabber.h"
#include "platform/interaction/teleport.h"
#include "platform/physics/rigidbody.h"
#include "platform/vr/vr_device.h"
#include "tests/locomotion/locomotion_fixture.h"

namespace locomotion_testing {
namespace {

class HeldThroughJumps : public LocomotionTest {
 protected:
  // A weightless ball held in the right hand at the hip, a little in front.
  rw::Rigidbody* HoldBall() {
    rw::SceneObject* ball = world().CreateObject("Ball");
    ball->transform().setPosition(player->HandPosition(Hand::Right) + Vector3{0, 0, 0.2f});
    ball->AddComponent<rw::SphereCollider>()->setRadius(0.04f);
    rw::Rigidbody* body = ball->AddComponent<rw::Rigidbody>();
    body->setUseGravity(false);
    body->setMass(0.2f);
    ball->AddComponent<rw::Grabbable>();
    player->Frames(1);
    EXPECT_TRUE(player->GrabWithRight(*ball));
    player->Frames(2);
    return body;
  }
  // A post of static geometry in the middle of the straight line between two points.
  void PostBetween(Vector3 from, Vector3 to) {
    scenes::StaticBlock(world(), "Post", (from + to) * 0.5f, {0.08f, 6, 0.08f},
                        scenes::Paint(rw::Color::grey()));
  }
  // The ball's offset in the hand's frame.
  Vector3 InHand(const rw::Rigidbody& ball) {
    return player->hand(Hand::Right)->transform().InverseTransformPoint(ball.position());
  }
};

class Jumps : public HeldThroughJumps, public testing::WithParamInterface<int> {};

struct JumpRow {
  const char* name;
  // Where the ball will be after the jump, for a post on the way; then the jump itself.
  std::function<Vector3(Vector3 ballNow)> ballAfter;
  std::function<void()> jump;
};

TEST_P(Jumps, CarryTheHeldBallWithTheHandAndThrowNothing) {
  const JumpRow rows[] = {
      {"teleport ahead",
       [](Vector3 now) {
         return now + Vector3{0, 0, 1};
       },
       [this] {
         player->MoveHand(Hand::Left, {-0.2f, 1.2f, 0.2f}, Quaternion::Euler(30, 0, 0));
         player->PushStick(Hand::Left, {0, 1});
         player->Frames(3);
         ASSERT_EQ(rig.teleport->currentState(), rw::TeleportState::Aim);
         player->CentreStick(Hand::Left);
         player->Frames(1);
       }},
      {"snap turn",
       [this](Vector3 now) {
         const Vector3 head = rig.centerEye->transform().position();
         return head + Quaternion::AngleAxis(kSnapDegrees, Vector3::up()) * (now - head);
       },
       [this] {
         player->PushStick(Hand::Right, {1, 0});
         player->Steps(1);
       }},
      {"recentre",
       [this](Vector3 now) {
         // The head stands turned and aside in the play area; the recentre makes its place the
         // middle of the play area and its facing straight ahead.
         const rw::Transform& space = *rig.trackingSpace;
         const rw::Transform& head = rig.centerEye->transform();
         const Vector3 local = space.InverseTransformPoint(now);
         const Vector3 headLocal = space.InverseTransformPoint(head.position());
         const float yaw =
             (Quaternion::Inverse(space.rotation()) * head.rotation()).eulerAngles().y;
         Vector3 off = local - headLocal;
         off.y = local.y;
         return space.TransformPoint(Quaternion::Euler(0, -yaw, 0) * off);
       },
       [this] {
         world().system<rw::vr::VrDevice>().RecenterPose();
         player->Frames(1);
       }},
  };
  const JumpRow& row = rows[GetParam()];
  SCOPED_TRACE(row.name);
  Build({});
  if (GetParam() == 2) {
    player->SetHeadPose({0.6f, 1.6f, 0.3f}, Quaternion::Euler(0, 70, 0));
    player->Frames(2);
  }
  rw::Rigidbody* ball = HoldBall();
  const Vector3 held = InHand(*ball);
  const Vector3 rigBefore = root().position();
  const float yawBefore = ViewYaw();
  const Vector3 expected = row.ballAfter(ball->position());
  PostBetween(ball->position(), expected);
  player->Frames(1);

  row.jump();
  player->Frames(1);
  // It did jump.
  EXPECT_TRUE(Vector3::Distance(root().position(), rigBefore) > 0.5f ||
              std::abs(rw::math::DeltaAngle(yawBefore, ViewYaw())) > 10);
  ASSERT_EQ(player->Held(Hand::Right), ball->sceneObject().GetComponent<rw::Grabbable>());
  EXPECT_NEAR(Vector3::Distance(InHand(*ball), held), 0, 0.01f) << "left behind at the post";

  // Let go with the hand still, a frame after the jump: the ball drops from rest.
  player->Release(Hand::Right);
  player->Steps(2);
  EXPECT_LT(ball->velocity().magnitude(), 0.05f);
  EXPECT_LT(ball->angularVelocity().magnitude(), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Rig, Jumps, testing::Values(0, 1, 2));

TEST_F(HeldThroughJumps, ABallGameCodeMadeDynamicWhileHeldJumpsWithTheHandToo) {
  Build({});
  rw::Rigidbody* ball = HoldBall();
  ball->setIsKinematic(false);  // as the float-home objects do while held
  player->Frames(3);
  const Vector3 held = InHand(*ball);
  const Vector3 before = root().position();
  player->MoveHand(Hand::Left, {-0.2f, 1.2f, 0.2f}, Quaternion::Euler(30, 0, 0));
  player->PushStick(Hand::Left, {0, 1});
  player->Frames(3);
  player->CentreStick(Hand::Left);
  player->Frames(1);
  ASSERT_GT(Vector3::Distance(root().position(), before), 0.5f);
  player->Frames(2);
  EXPECT_NEAR(Vector3::Distance(InHand(*ball), held), 0, 0.01f);
  player->Release(Hand::Right);
  player->Steps(2);
  EXPECT_LT(ball->velocity().magnitude(), 0.1f);
}

TEST_F(HeldThroughJumps, AThrowJustAfterATeleportTakesTheHandsOwnSwing) {
  Build({});
  rw::Rigidbody* ball = HoldBall();
  player->MoveHand(Hand::Left, {-0.2f, 1.2f, 0.2f}, Quaternion::Euler(30, 0, 0));
  player->PushStick(Hand::Left, {0, 1});
  player->Frames(3);
  const Vector3 before = root().position();
  player->CentreStick(Hand::Left);
  player->Frames(1);
  ASSERT_GT(Vector3::Distance(root().position(), before), 0.5f);
  // The swing starts from where the jump put the hand and lets go within the throw's window of
  // the jump.
  const rw::Transform& hand = player->hand(Hand::Right)->transform();
  player->MoveHand(Hand::Right, hand.position(), hand.rotation());
  player->Throw(Hand::Right, {0, 0, 2}, Vector3::zero(), 3);
  player->Steps(1);
  EXPECT_NEAR(ball->velocity().z, 2, 0.3f);
  EXPECT_NEAR(ball->velocity().x, 0, 0.3f);
  EXPECT_NEAR(ball->velocity().y, 0, 0.3f);
}

}  // namespace
}  // namespace locomotion_testing
