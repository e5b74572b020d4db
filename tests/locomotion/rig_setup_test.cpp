// The rig setup: every combination of movement, stick and turning choices, through a scene start.

#include "locomotion/locomotion_setup.h"
#include "locomotion/move_player_oculus.h"
#include "locomotion/simple_capsule_with_stick_movement.h"
#include "platform/interaction/teleport.h"
#include "platform/vr/camera_rig.h"
#include "platform/vr/vr_device.h"
#include "tests/locomotion/locomotion_fixture.h"

namespace locomotion_testing {
namespace {

// Starts a scene with each of the eight mixes of the three comfort choices and compares the state
// of the mover, the snap turner and the teleport with a table. Build fills the store before it
// creates the rig and then runs frames, so the settings are already applied when a test body reads
// them. Two further tests check the heights of the rig's parts and what the rig does with no store
// at all.
struct SetupRow {
  const char* name;
  Comfort comfort;
  bool teleportActive;
  // The mover serves both smooth movement and smooth turning, so it is off only when neither is
  // chosen.
  bool moverEnabled;
  // These two flags only pick the stick: the left one when the right stick moves the player
  // smoothly, otherwise the right one. Whether that stick snaps at all is up to snapRotation, so a
  // smooth-turning row can still have a stick picked.
  bool leftSnap;
  bool rightSnap;
  bool snapRotation;
  bool rotationDuringAim;
};

// Teleport mode with snap turning keeps the rig's own state: the left stick aims, the right one
// snap-turns, the smooth mover stays off.
const SetupRow kSetups[] = {
    {"TeleportLeftSnap", {false, true, false}, true, false, false, true, true, true},
    {"TeleportRightSnap", {false, false, false}, true, false, false, true, true, true},
    {"TeleportLeftSmoothTurn", {false, true, true}, true, true, false, true, false, false},
    {"TeleportRightSmoothTurn", {false, false, true}, true, true, false, true, false, false},
    {"SmoothLeftSnap", {true, true, false}, false, true, false, true, true, true},
    {"SmoothRightSnap", {true, false, false}, false, true, true, false, true, true},
    {"SmoothLeftSmoothTurn", {true, true, true}, false, true, false, true, false, false},
    {"SmoothRightSmoothTurn", {true, false, true}, false, true, true, false, false, false},
};

class RigSetup : public LocomotionTest, public testing::WithParamInterface<SetupRow> {};

TEST_P(RigSetup, AppliesTheComfortSettingsWhenTheSceneStarts) {
  const SetupRow& row = GetParam();
  Build(row.comfort);
  MovePlayerOculus& mover = *rig.mover;
  SimpleCapsuleWithStickMovement& snap = *rig.snapTurner;
  EXPECT_EQ(mover.maxSpeed, kLocoSpeed);
  EXPECT_EQ(mover.maxSpeedTurning, kTurnSpeed);
  // The turning sensitivity takes the same value as the turning limit, so a fully pushed stick
  // just reaches it.
  EXPECT_EQ(mover.sensitivityTurning, kTurnSpeed);
  EXPECT_EQ(mover.smoothLocomotionOn, row.comfort.smoothLocomotion);
  EXPECT_EQ(mover.leftHandSmooth, row.comfort.smoothLeft);
  EXPECT_EQ(mover.smoothTurning, row.comfort.smoothTurning);
  EXPECT_EQ(snap.RotationAngle, kSnapDegrees);

  EXPECT_EQ(rig.teleport->sceneObject().activeSelf(), row.teleportActive);
  EXPECT_EQ(mover.enabled(), row.moverEnabled);
  EXPECT_EQ(snap.leftSnap, row.leftSnap);
  EXPECT_EQ(snap.rightSnap, row.rightSnap);
  EXPECT_EQ(snap.EnableRotation, row.snapRotation);
  EXPECT_EQ(rig.teleport->EnableRotationDuringReady, row.rotationDuringAim);
  // The left hand aims in every row, even where smoothLeft is false.
  EXPECT_EQ(rig.teleport->aimController, rw::vr::Controller::LTouch);
}

INSTANTIATE_TEST_SUITE_P(Comfort, RigSetup, testing::ValuesIn(kSetups),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocomotionTest, TheRigLiftsTheCameraRigToTheFloorAndTheEyesDepth) {
  Build({});
  // The body's origin stands 1 m up; the floor-level tracking space hangs 1 m below it.
  EXPECT_FLOAT_EQ(root().position().y, scenes::kBodyHeight);
  const Vector3 cameraRig = rig.cameraRig->transform().localPosition();
  EXPECT_FLOAT_EQ(cameraRig.y, -1);
  EXPECT_FLOAT_EQ(cameraRig.z, world().system<rw::vr::VrDevice>().userProfile().eyeDepth);
  // Body 1 m up, camera rig 1 m down, head 1.6 m above the floor: the eyes end at 1 - 1 + 1.6 =
  // 1.6 m.
  EXPECT_NEAR(head().position().y, kHead.y, 1e-5f);
  EXPECT_FLOAT_EQ(rig.snapTurner->CameraHeight, head().localPosition().y);
  EXPECT_TRUE(rig.snapTurner->playerControllerEnabled);
}

TEST_F(LocomotionTest, WithoutAComfortStoreTheRigKeepsItsOwnState) {
  // Build is not used here because it would create the store.
  AddFloor("Floor", {0, -0.1f, 0}, {40, 0.2f, 40});
  rig = scenes::CreatePlayerRig(world());
  Frames(2);
  EXPECT_TRUE(rig.teleport->sceneObject().activeSelf());
  EXPECT_FALSE(rig.mover->enabled());
  // The rig's own angle, unlike the 30 degrees that Build puts in the store.
  EXPECT_EQ(rig.snapTurner->RotationAngle, 45);
}

}  // namespace
}  // namespace locomotion_testing
