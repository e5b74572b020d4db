// Smooth movement along the view, smooth and snap turning, the wall ahead and the console hand.

#include <cmath>

#include "locomotion/move_player_oculus.h"
#include "locomotion/simple_capsule_with_stick_movement.h"
#include "platform/interaction/grabbable.h"
#include "platform/interaction/teleport.h"
#include "tests/locomotion/locomotion_fixture.h"

namespace locomotion_testing {
namespace {

// Sensitivity 2.5 m/s per unit of stick, limit kLocoSpeed (1.5 m/s); the stick value counts
// twice, as the direction's length and in the speed.
struct MoveRow {
  // Becomes part of the test's name, so it must be unique and made of letters, digits and
  // underscores.
  const char* name;
  bool smoothLeft;
  Hand stick;
  Vector2 value;
  // In degrees about the vertical: 0 looks along +z, 90 along +x, 180 along -z.
  float viewYaw;
  // World axes, with the limit and the stick's length already worked in.
  Vector3 perSecond;
};

// A full push gives 1 x 2.5 = 2.5 m/s, cut to 1.5 by the limit. Looking right, at yaw 90, that
// forward push becomes +x.
const MoveRow kMoves[] = {
    {"FullForwardLookingRight", true, Hand::Left, {0, 1}, 90, {kLocoSpeed, 0, 0}},
    // 0.5 x 2.5 = 1.25 m/s is below the limit; along a half-length direction: 0.625 m/s.
    {"HalfForward", true, Hand::Left, {0, 0.5f}, 0, {0, 0, 0.625f}},
    {"FullBack", true, Hand::Left, {0, -1}, 0, {0, 0, -kLocoSpeed}},
    {"RightStickMoves", false, Hand::Right, {0, 1}, 180, {0, 0, -kLocoSpeed}},
    {"TurningStickDoesNotMove", true, Hand::Right, {0, 1}, 0, {0, 0, 0}},
};

class SmoothMovement : public LocomotionTest, public testing::WithParamInterface<MoveRow> {};

TEST_P(SmoothMovement, MovesAlongTheViewYawUpToTheSpeedLimit) {
  const MoveRow& row = GetParam();
  Build({.smoothLocomotion = true, .smoothLeft = row.smoothLeft});
  player->SetHeadPose(kHead, Quaternion::Euler(0, row.viewYaw, 0));
  player->Frames(2);
  // Taken after the head has turned, so only the stick's movement is measured.
  const Vector3 from = root().position();
  player->PushStick(row.stick, row.value);
  // Exactly one second, so the distance covered can be compared with a speed.
  player->Advance(1);
  const Vector3 moved = root().position() - from;
  EXPECT_NEAR(moved.x, row.perSecond.x, 2e-3f);
  EXPECT_NEAR(moved.y, 0, 1e-5f);
  EXPECT_NEAR(moved.z, row.perSecond.z, 2e-3f);
}

INSTANTIATE_TEST_SUITE_P(Sticks, SmoothMovement, testing::ValuesIn(kMoves),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocomotionTest, AWallAheadStopsForwardMovementButNotBackward) {
  // Its face 0.35 m in front of the head: the head's 0.1 m sphere meets it within 0.3 m.
  scenes::StaticBlock(world(), "Wall", {0, 1.5f, 0.45f}, {4, 3, 0.2f},
                      scenes::Paint(rw::Color::white()));
  Build({.smoothLocomotion = true});
  const Vector3 from = root().position();
  player->PushStick(Hand::Left, {0, 1});
  player->Advance(0.5);
  // Compared exactly: the wall stops the movement altogether and does not just slow it.
  EXPECT_EQ(root().position(), from);
  player->PushStick(Hand::Left, {0, -1});
  player->Advance(0.5);
  // Half a second at 1.5 m/s is 0.75 m backward, although the wall is still in front.
  EXPECT_NEAR(root().position().z - from.z, -0.5f * kLocoSpeed, 2e-3f);
}

struct TurnRow {
  const char* name;
  Comfort comfort;
  bool aimWithLeft;  // the teleport framework aims while the right stick turns
  Hand stick;
  float x;
  // In degrees, positive to the right.
  float expectedYaw;  // after one second
};

// Smooth rows grow with stick and time: -0.5 x 90 degrees per second for one second is -45. Snap
// rows give a single 30 degree step even though the stick is held for the whole second.
const TurnRow kTurns[] = {
    {"SmoothInTeleportReady", {false, true, true}, false, Hand::Right, 1, kTurnSpeed},
    {"SmoothHalfLeft", {false, true, true}, false, Hand::Right, -0.5f, -0.5f * kTurnSpeed},
    {"NoSmoothTurnWhileAiming", {false, true, true}, true, Hand::Right, 1, 0},
    {"SnapWithTheOtherStickWhileAiming", {false, true, false}, true, Hand::Right, 1, kSnapDegrees},
    {"SmoothWithSmoothMovement", {true, true, true}, false, Hand::Right, 1, kTurnSpeed},
    {"SmoothOnTheLeftStick", {true, false, true}, false, Hand::Left, 1, kTurnSpeed},
    {"MovingStickDoesNotTurn", {true, true, true}, false, Hand::Left, 1, 0},
    {"SnapHeldGivesOneTurn", {false, true, false}, false, Hand::Right, 1, kSnapDegrees},
    {"SnapToTheLeft", {false, true, false}, false, Hand::Right, -1, -kSnapDegrees},
    {"LeftStickAimsAndDoesNotSnap", {false, true, false}, false, Hand::Left, -1, 0},
    {"SmoothLeftStickSidewaysDoesNotSnap", {true, true, false}, false, Hand::Left, -1, 0},
    {"SnapOnTheStickThatDoesNotMove", {true, false, false}, false, Hand::Left, 1, kSnapDegrees},
};

class Turning : public LocomotionTest, public testing::WithParamInterface<TurnRow> {};

TEST_P(Turning, TurnsAboutTheHeadOnlyWhereTheSettingsAllow) {
  const TurnRow& row = GetParam();
  Build(row.comfort);
  if (row.aimWithLeft) {
    player->MoveHand(Hand::Left, {-0.2f, 1.2f, 0.2f}, Quaternion::Euler(30, 0, 0));
    player->PushStick(Hand::Left, {0, 1});
    player->Frames(1);
    // Makes sure the aim is really on; otherwise the rows about turning while aiming would test
    // the plain case.
    ASSERT_EQ(rig.teleport->currentState(), rw::TeleportState::Aim);
  }
  const float yaw = ViewYaw();
  const Vector3 headAt = head().position();
  player->PushStick(row.stick, {row.x, 0});
  player->Advance(1);
  // The yaw is read as an angle that wraps, so a plain difference would mislead: a snap to the
  // left from 0 may read 330, and DeltaAngle gives -30.
  EXPECT_NEAR(rw::math::DeltaAngle(yaw, ViewYaw()), row.expectedYaw, 0.05f);
  // The pivot is the head: it stays where it was.
  EXPECT_NEAR(head().position().x, headAt.x, 1e-4f);
  EXPECT_NEAR(head().position().z, headAt.z, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Sticks, Turning, testing::ValuesIn(kTurns),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocomotionTest, EachSnapTurnNeedsTheStickBackAtTheCentre) {
  Build({});
  const float yaw = ViewYaw();
  // The yaw is always measured from the start, so the expected turn adds up: 30, 60, then 90
  // degrees.
  for (int push = 1; push <= 3; ++push) {
    player->PushStick(Hand::Right, {1, 0});
    // Held for half a second, long enough for a repeated snap to show.
    player->Advance(0.5);
    EXPECT_NEAR(rw::math::DeltaAngle(yaw, ViewYaw()), push * kSnapDegrees, 0.05f);
    // Half way back is not back: the direction stays down until below 0.35.
    player->PushStick(Hand::Right, {0.4f, 0});
    // At 0.4 the stick is still above the release level, so the push counts as the same one and
    // nothing turns.
    player->Advance(0.2);
    EXPECT_NEAR(rw::math::DeltaAngle(yaw, ViewYaw()), push * kSnapDegrees, 0.05f);
    // Only the return to the centre makes the next push count as a new one.
    player->CentreStick(Hand::Right);
    player->Advance(0.2);
  }
}

TEST_F(LocomotionTest, TurningTheStickWhileAimingPicksTheFacingAndDoesNotSnap) {
  Build({});
  // The left stick both aims and snap-turns (as after a swap of hands in teleport mode).
  rig.snapTurner->leftSnap = true;
  // The swap of the snapping stick comes after Build, whose frames apply the settings and would
  // have set the flag back.
  const float yaw = ViewYaw();
  player->MoveHand(Hand::Left, {-0.2f, 1.2f, 0.2f}, Quaternion::Euler(30, 0, 0));
  player->PushStick(Hand::Left, {0, 1});
  player->Frames(2);
  // The stick stays fully pushed, as 0.8 and 0.6 make a length of 1, so the aim goes on while the
  // sideways part alone would be enough to snap.
  player->PushStick(Hand::Left, {0.8f, 0.6f});
  player->Advance(0.5);
  EXPECT_EQ(rig.teleport->currentState(), rw::TeleportState::Aim);
  EXPECT_NEAR(rw::math::DeltaAngle(yaw, ViewYaw()), 0, 0.05f);
  // Once back in the centre the stick turns again.
  player->CentreStick(Hand::Left);
  player->Advance(0.2);
  EXPECT_EQ(rig.teleport->currentState(), rw::TeleportState::Ready);
  // Centring the stick ended the aim, and the landing may have turned the player, so the snap is
  // measured from a fresh yaw.
  const float landed = ViewYaw();
  player->PushStick(Hand::Left, {1, 0});
  player->Advance(0.2);
  EXPECT_NEAR(rw::math::DeltaAngle(landed, ViewYaw()), kSnapDegrees, 0.05f);
}

struct ConsoleRow {
  const char* name;
  // The held thing's name is what tells the console from any other object.
  const char* heldName;
  Comfort comfort;
  Vector2 leftStick;
  bool moves;  // or turns
};

// Each row pushes the left stick in a way that would act with an empty hand: forward where the
// left stick moves, sideways where it turns. The last row repeats the first with another object,
// which shows that the name makes the difference and not the holding.
const ConsoleRow kConsoleRows[] = {
    {"ConsoleStopsMovement", "gamedude", {true, true, true}, {0, 1}, false},
    {"ConsoleStopsTurning", "gamedude", {true, false, true}, {1, 0}, false},
    {"OtherThingsDoNot", "Block", {true, true, true}, {0, 1}, true},
};

class ConsoleHand : public LocomotionTest, public testing::WithParamInterface<ConsoleRow> {};

TEST_P(ConsoleHand, TheStickOfTheHandHoldingTheConsoleIsIgnored) {
  const ConsoleRow& row = GetParam();
  Build(row.comfort);
  rw::SceneObject* held =
      scenes::LooseBox(world(), row.heldName, {-0.3f, 0.9f, 0.3f}, {0.1f, 0.03f, 0.06f}, 0.2f,
                       scenes::Paint(rw::Color::red()));
  held->AddComponent<rw::Grabbable>();
  // The new object gets a frame before the hand reaches for it.
  player->Frames(1);
  ASSERT_TRUE(player->GrabWithLeft(*held));
  const Vector3 from = root().position();
  const float yaw = ViewYaw();
  player->PushStick(Hand::Left, row.leftStick);
  player->Advance(0.5);
  // Worked out from the name, so one body serves the console rows and the ordinary one.
  const bool console = std::string(row.heldName) == kGameDudeName;
  EXPECT_EQ(rig.mover->gameDudeInLeftHand, console);
  EXPECT_FALSE(rig.mover->gameDudeInRightHand);
  // Either a shift or a turn counts. Half a second of free stick gives about 0.75 m or 45 degrees,
  // far above both thresholds, which only leave room for small jitter.
  const bool moved = (root().position() - from).magnitude() > 0.1f ||
                     std::abs(rw::math::DeltaAngle(yaw, ViewYaw())) > 1;
  EXPECT_EQ(moved, row.moves);
}

INSTANTIATE_TEST_SUITE_P(Held, ConsoleHand, testing::ValuesIn(kConsoleRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace locomotion_testing
