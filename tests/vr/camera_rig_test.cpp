// The camera rig: its standard hierarchy, and anchors that follow the tracked poses every frame
// with a notification after each update.

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/world.h"
#include "tests/vr/vr_fixture.h"

namespace {

using rw::Quaternion;
using rw::SceneObject;
using rw::Transform;
using rw::Vector3;
using rw::vr::CameraRig;
using rw::vr::Hand;

// Drives camera rigs through a simulated player and checks the anchors they leave behind. A test
// submits head and hand poses, runs frames, then reads the anchors' local poses, because a
// submitted pose reaches an anchor only when a frame runs. Listeners on the rig's update
// notification count those updates or record what the anchors held at that moment. The later tests
// switch rigs off, deactivate them or destroy them between frames to pin down when updates must
// stop and resume.
class VrCameraRigTest : public vr_testing::VrTest {
 protected:
  // Each call creates another object, so calling it twice gives two independent rigs in one world.
  CameraRig& MakeRig() { return *CameraRig::Build(*world().CreateObject("PlayerRig")); }
};

TEST_F(VrCameraRigTest, BuildMakesTheStandardHierarchy) {
  CameraRig& rig = MakeRig();
  Transform& root = rig.transform();
  EXPECT_EQ(root.childCount(), 1);
  EXPECT_EQ(rig.trackingSpace.get(), root.Find("TrackingSpace"));
  EXPECT_EQ(rig.centerEyeAnchor.get(), root.Find("TrackingSpace/CenterEyeAnchor"));
  EXPECT_EQ(rig.leftHandAnchor.get(), root.Find("TrackingSpace/LeftHandAnchor"));
  EXPECT_EQ(rig.rightHandAnchor.get(), root.Find("TrackingSpace/RightHandAnchor"));
  EXPECT_EQ(rig.handAnchor(Hand::Left), rig.leftHandAnchor.get());
  EXPECT_EQ(rig.trackingSpace->childCount(), 3);
  EXPECT_EQ(CameraRig::Build(rig.sceneObject()), &rig);  // a second build changes nothing
  EXPECT_EQ(root.childCount(), 1);
}

TEST_F(VrCameraRigTest, ARigAddedToABuiltHierarchyFindsItsAnchorsByName) {
  // LeftHandAnchor is left out on purpose: the rig has to adopt three existing transforms and
  // create only the fourth.
  world().BeginBuild();
  SceneObject* root = world().CreateObject("Rig");
  Transform* space = &world().CreateObject("TrackingSpace", &root->transform())->transform();
  Transform* eye = &world().CreateObject("CenterEyeAnchor", space)->transform();
  Transform* right = &world().CreateObject("RightHandAnchor", space)->transform();
  CameraRig* rig = root->AddComponent<CameraRig>();
  world().EndBuild();
  EXPECT_EQ(rig->trackingSpace.get(), space);
  EXPECT_EQ(rig->centerEyeAnchor.get(), eye);
  EXPECT_EQ(rig->rightHandAnchor.get(), right);
  ASSERT_NE(rig->leftHandAnchor.get(), nullptr);  // the missing one is made
  EXPECT_EQ(rig->leftHandAnchor->parent(), space);
  // Two anchors made here plus the one the rig adds; a found anchor that was duplicated would
  // raise the count to 4.
  EXPECT_EQ(space->childCount(), 3);
}

// Positions are in tracking space, so they are compared with the anchors' local positions, not
// their world ones.
struct PoseStep {
  Vector3 head;
  Quaternion headRotation;
  Vector3 left, right;
};

TEST_F(VrCameraRigTest, AnchorsFollowTheSubmittedPosesAndTheNotificationSeesThem) {
  CameraRig& rig = MakeRig();
  // The game places and turns the rig; the anchors move inside it.
  rig.transform().SetPositionAndRotation({10, 0, 0}, Quaternion::Euler(0, 180, 0));
  // This offset may show up only in world positions; the local positions must still equal the
  // submitted ones.
  rig.trackingSpace->setLocalPosition({0, 0.5f, 0});

  std::vector<Vector3> seenEye;
  std::vector<Vector3> seenEyeWorld;
  rig.anchorsUpdated.Subscribe([&](CameraRig& r) {
    seenEye.push_back(r.centerEyeAnchor->localPosition());
    seenEyeWorld.push_back(r.centerEyeAnchor->position());
  });

  // The third step leaves the left hand where the second put it, so an unmoved anchor is checked
  // beside moved ones.
  const std::vector<PoseStep> steps = {
      {{0, 1.2f, 0}, Quaternion::identity(), {-0.2f, 1, 0.3f}, {0.2f, 1, 0.3f}},
      {{0.1f, 1.2f, 0.2f}, Quaternion::Euler(0, 30, 0), {-0.3f, 0.9f, 0.4f}, {0.3f, 1.1f, 0.5f}},
      {{0.1f, 1.3f, 0.2f}, Quaternion::Euler(-20, 30, 5), {-0.3f, 0.9f, 0.4f}, {0, 1.5f, 0}},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    const PoseStep& s = steps[i];
    player().SetHeadPose(s.head, s.headRotation);
    player().SetHandPose(Hand::Left, s.left, Quaternion::Euler(0, 0, 90));
    player().SetHandPose(Hand::Right, s.right, Quaternion::identity());
    Frames(1);
    EXPECT_TRUE(rig.centerEyeAnchor->localPosition() == s.head);
    EXPECT_TRUE(rig.centerEyeAnchor->localRotation() == s.headRotation);
    EXPECT_TRUE(rig.leftHandAnchor->localPosition() == s.left);
    EXPECT_TRUE(rig.leftHandAnchor->localRotation() == Quaternion::Euler(0, 0, 90));
    EXPECT_TRUE(rig.rightHandAnchor->localPosition() == s.right);
    // Rig turned 180 degrees at x = 10, tracking space half a metre up.
    const Vector3 world = {10 - s.head.x, s.head.y + 0.5f, -s.head.z};
    // For the second step, head {0.1, 1.2, 0.2} gives {9.9, 1.7, -0.2}: the half turn negates x
    // and z, then the rig adds 10 to x and the tracking space 0.5 to y.
    EXPECT_TRUE(rig.centerEyeAnchor->position() == world);
    // This must be an ASSERT, since the next lines index element i, which a missed notification
    // would leave absent.
    ASSERT_EQ(seenEye.size(), i + 1);  // once per frame, after the anchors moved
    EXPECT_TRUE(seenEye[i] == s.head);
    EXPECT_TRUE(seenEyeWorld[i] == world);
  }
}

TEST_F(VrCameraRigTest, TheNotificationFiresEveryFrameEvenWhenNothingMoved) {
  CameraRig& rig = MakeRig();
  int updates = 0;
  rig.anchorsUpdated.Subscribe([&](CameraRig&) { ++updates; });
  Frames(1);
  // Taken after the first frame, which may still write the pose; the four frames that follow
  // submit nothing new.
  const uint32_t stamp = rig.centerEyeAnchor->poseStamp();
  Frames(4);
  EXPECT_EQ(updates, 5);
  // An unchanged pose is not rewritten, so pose mirrors skip still anchors.
  EXPECT_EQ(rig.centerEyeAnchor->poseStamp(), stamp);
}

TEST_F(VrCameraRigTest, AnUntrackedHandKeepsItsLastPose) {
  CameraRig& rig = MakeRig();
  player().SetHandPose(Hand::Right, {0.3f, 1, 0.2f}, Quaternion::identity());
  Frames(1);
  player().SetHandTracked(Hand::Right, false);
  // Submitted after tracking is switched off, so this position must not reach the anchor until
  // tracking returns. The player keeps it, and the last frame picks it up without another
  // SetHandPose.
  player().SetHandPose(Hand::Right, {5, 5, 5}, Quaternion::identity());
  Frames(2);
  EXPECT_FALSE(device().isHandTracked(Hand::Right));
  EXPECT_TRUE(rig.rightHandAnchor->localPosition() == Vector3(0.3f, 1, 0.2f));
  player().SetHandTracked(Hand::Right, true);
  Frames(1);
  EXPECT_TRUE(rig.rightHandAnchor->localPosition() == Vector3(5, 5, 5));
}

TEST_F(VrCameraRigTest, ADisabledOrInactiveRigIsLeftAlone) {
  CameraRig& rig = MakeRig();
  int updates = 0;
  rig.anchorsUpdated.Subscribe([&](CameraRig&) { ++updates; });
  rig.setEnabled(false);
  player().SetHeadPose({0, 1, 0}, Quaternion::identity());
  Frames(2);
  EXPECT_EQ(updates, 0);
  EXPECT_TRUE(rig.centerEyeAnchor->localPosition() == Vector3::zero());
  // The head pose was submitted while the rig was disabled, and one enabled frame is enough to
  // catch up.
  rig.setEnabled(true);
  Frames(1);
  EXPECT_EQ(updates, 1);
  EXPECT_TRUE(rig.centerEyeAnchor->localPosition() == Vector3(0, 1, 0));
  rig.sceneObject().SetActive(false);
  Frames(1);
  EXPECT_EQ(updates, 1);
}

TEST_F(VrCameraRigTest, AListenerMayDeactivateAnotherRigMidUpdate) {
  CameraRig& first = MakeRig();
  CameraRig& second = MakeRig();
  int secondUpdates = 0;
  // The second rig is still active when the frame begins, so a zero count shows that the active
  // state is checked again just before each rig's turn. This relies on the first rig being updated
  // first.
  first.anchorsUpdated.Subscribe([&](CameraRig&) { second.sceneObject().SetActive(false); });
  second.anchorsUpdated.Subscribe([&](CameraRig&) { ++secondUpdates; });
  Frames(2);
  EXPECT_EQ(secondUpdates, 0);
  second.sceneObject().SetActive(true);
  // The first rig has to go quiet here, or its listener would deactivate the second again before
  // that one updates.
  first.sceneObject().SetActive(false);
  Frames(1);
  EXPECT_EQ(secondUpdates, 1);
}

TEST_F(VrCameraRigTest, ADestroyedRigStopsBeingUpdated) {
  CameraRig& rig = MakeRig();
  // The Ref reads null after the destruction, whereas the plain reference above must not be used
  // from then on.
  rw::Ref<CameraRig> ref(&rig);
  world().Destroy(&rig.sceneObject());
  Frames(2);
  EXPECT_EQ(ref.get(), nullptr);
  player().SetHeadPose({0, 2, 0}, Quaternion::identity());
  Frames(1);  // must not touch the freed rig (the sanitizer build checks)
  EXPECT_TRUE(device().headPose().position == Vector3(0, 2, 0));
}

}  // namespace
