// The player rig's names, tags and paths, the gloves and their pointers, and the body capsule.
#include <string>

#include "hands/activate_point.h"
#include "hands/add_pointer_colldier.h"
#include "hands/oculus_body_collider.h"
#include "platform/interaction/screen_fader.h"
#include "platform/vr/camera_rig.h"
#include "scenes/prefabs/hand_models.h"
#include "tests/hands/hands_fixture.h"

namespace hands_testing {
namespace {

// Checks that the player rig is put together the way other code looks it up: by path, by tag and
// through the references its components hold. The tests start from the rig the fixture built,
// reach the same object by several routes and expect one identical pointer each time. Further
// tests build a second rig from the prefab, add gloves under other names to see which get a
// pointer, and move the head to see the body capsule follow. The fixture class adds nothing of its
// own.
class RigTest : public HandsTest {};

// What one hand is expected to look like. The anchor is looked up under the tracking space, the
// hand object and joy collider under that hand, and the fingertip path starts at the glove.
struct HandRow {
  Hand hand;
  const char* object;
  const char* anchor;
  const char* glove;
  const char* fingertip;
  const char* colliderTag;
  const char* joyCollider;
  rw::vr::Controller mask;
};

// Both gloves use bone names ending in _r, the left one too; just the first path segment differs,
// slim_l or slim_r. The adjacent string pieces join into one path, so the slash that ends the
// first piece is needed.
const HandRow kHands[] = {
    {Hand::Left, "CustomHandLeft", "LeftHandAnchor", "vr_glove_left_model_slim(Clone)",
     "slim_l/Root/wrist_r/finger_index_meta_r/finger_index_0_r/finger_index_1_r/"
     "finger_index_2_r/finger_index_r_end", "LeftHand", "HandJoyColliderLeft",
     rw::vr::Controller::LTouch},
    {Hand::Right, "CustomHandRight", "RightHandAnchor", "vr_glove_right_model_slim(Clone)",
     "slim_r/Root/wrist_r/finger_index_meta_r/finger_index_0_r/finger_index_1_r/"
     "finger_index_2_r/finger_index_r_end", "RightHand", "HandJoyColliderRight",
     rw::vr::Controller::RTouch},
};

TEST_F(RigTest, CameraRigFaderAndBody) {
  ASSERT_TRUE(rig.root);
  EXPECT_EQ(rig.root->name(), "PlayerRig");
  rw::Transform* eye = rig.root->transform().Find("CameraRig/TrackingSpace/CenterEyeAnchor");
  ASSERT_NE(eye, nullptr);
  // Compares the transform itself, so a second object with the same name would not pass.
  EXPECT_EQ(rig.cameraRig->centerEyeAnchor.get(), eye);
  EXPECT_NE(eye->sceneObject().GetComponent<rw::ScreenFader>(), nullptr);
  rw::Transform* body = rig.root->transform().Find("CameraRig/TrackingSpace/BodyCollider");
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->sceneObject().tag(), "ThePlayer");
  EXPECT_NE(body->sceneObject().GetComponent<rw::CapsuleCollider>(), nullptr);
  // The body follows whatever head points to, so it has to be the eye anchor that the head pose
  // drives.
  EXPECT_EQ(body->sceneObject().GetComponent<OculusBodyCollider>()->head.get(), eye);
}

TEST_F(RigTest, HandsGlovesAndPointers) {
  for (const HandRow& row : kHands) {
    SCOPED_TRACE(row.object);
    rw::Transform* anchor = rig.trackingSpace->Find(row.anchor);
    ASSERT_NE(anchor, nullptr);
    rw::Transform* hand = anchor->Find(row.object);
    ASSERT_NE(hand, nullptr);
    rw::SceneObject& h = hand->sceneObject();
    ASSERT_NE(h.GetComponent<rw::Grabber>(), nullptr);
    EXPECT_EQ(h.GetComponent<rw::Grabber>()->hand, row.hand);
    EXPECT_EQ(h.GetComponent<rw::Grabber>()->transform().parent(), anchor)
        << "the grabber's parent is the tracked hand position";
    // Collects all of them because GetComponent would return one and hide a duplicate.
    std::vector<OculusHaptic*> haptics;
    h.GetComponents(haptics);
    ASSERT_EQ(haptics.size(), 1u);
    EXPECT_EQ(haptics[0]->controllerMask, row.mask);
    ASSERT_NE(h.GetComponent<rw::Rigidbody>(), nullptr);
    EXPECT_TRUE(h.GetComponent<rw::Rigidbody>()->isKinematic());

    // Searches the whole world, so the tag must be unique to this hand's collider and not merely
    // present under it.
    std::vector<rw::SceneObject*> tagged = world().FindAllWithTag(row.colliderTag);
    ASSERT_EQ(tagged.size(), 1u);
    EXPECT_TRUE(tagged[0]->transform().IsChildOf(hand));
    EXPECT_NE(tagged[0]->GetComponent<rw::Collider>(), nullptr);
    rw::Transform* joy = hand->Find(row.joyCollider);
    ASSERT_NE(joy, nullptr);
    EXPECT_NE(joy->sceneObject().GetComponent<rw::Collider>(), nullptr);

    // The glove: two levels below the hand object, with the fingertip bone path.
    rw::SceneObject* glove = rig.hand(row.hand).glove.get();
    ASSERT_NE(glove, nullptr);
    EXPECT_EQ(glove->name(), row.glove);
    EXPECT_EQ(glove->transform().parent()->parent(), hand);
    // The grabber's handModel is the object between the hand and the glove, not the glove itself.
    EXPECT_EQ(h.GetComponent<rw::Grabber>()->handModel.get(),
              &glove->transform().parent()->sceneObject());
    rw::Transform* tipBone = glove->transform().Find(row.fingertip);
    ASSERT_NE(tipBone, nullptr);
    // Exactly one child means the pointer was added once; the check also guards the GetChild(0)
    // below.
    ASSERT_EQ(tipBone->childCount(), 1);
    rw::SceneObject& pointer = tipBone->GetChild(0)->sceneObject();
    EXPECT_EQ(pointer.name(), "PointerCollider(Clone)");
    EXPECT_EQ(pointer.tag(), "Finger");
    // From here the rig, the camera rig and the glove's adder must all hold the very pointer found
    // under the bone.
    EXPECT_EQ(&pointer, rig.hand(row.hand).pointer());
    EXPECT_EQ(rig.cameraRig->fingertip(row.hand), &pointer.transform())
        << "the camera rig keeps the fingertip for the desktop simulator and the scripted player";
    EXPECT_EQ(glove->GetComponent<AddPointerColldier>()->pointerCollider.get(), &pointer);
    // This reference leads from a touching pointer back to its hand object.
    EXPECT_EQ(pointer.GetComponent<WhichHand>()->handObject.get(), &h);
    const rw::CapsuleCollider* capsule = pointer.GetComponent<rw::CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_TRUE(capsule->isTrigger());
    EXPECT_TRUE(capsule->enabled()) << "a free, pointing finger";
    const ActivatePoint* gate = pointer.GetComponent<ActivatePoint>();
    ASSERT_NE(gate, nullptr);
    ASSERT_TRUE(gate->pointChecker);
    EXPECT_EQ(gate->pointChecker->sceneObject().name(), "finger_index_0_r");
    // The checked bone lies above the pointer in the same finger, so bending that joint also moves
    // the pointer.
    EXPECT_TRUE(pointer.transform().IsChildOf(gate->pointChecker.get()));
  }
}

TEST_F(RigTest, ThePrefabBuildsTheSameRig) {
  // The fixture's own rig is still in the world, so the clone stands 3 m aside and is searched
  // from its own root.
  rw::SceneObject* clone = world().Instantiate(scenes::kPlayerRigPrefab, {3, 0, 0}, {});
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->name(), "PlayerRig(Clone)");
  scenes::PlayerRig found = scenes::FindPlayerRig(*clone);
  // One combined check: a failure says that some reference is empty but not which.
  EXPECT_TRUE(found.cameraRig && found.fader && found.bodyCollider);
  for (Hand hand : {Hand::Left, Hand::Right}) {
    const scenes::HandRig& h = found.hand(hand);
    EXPECT_TRUE(h.object && h.grabber && h.haptic && h.body && h.grabVolume && h.handCollider &&
                h.joyCollider && h.model && h.glove);
    EXPECT_NE(h.pointer(), nullptr);
  }
}

struct GloveRow {
  const char* prefab;
  Hand hand;
  bool getsPointer;
};

TEST_F(RigTest, OnlyTheAcceptedGloveNamesGetAPointer) {
  // The slim names ending in 1 are accepted; a different model or a different number is not, even
  // though the glove is otherwise built the same way.
  const GloveRow rows[] = {{"vr_glove_left_model_slim 1", Hand::Left, true},
                           {"vr_glove_right_model_slim 1", Hand::Right, true},
                           {"vr_glove_left_model_wide", Hand::Left, false},
                           {"vr_glove_right_model_slim 2", Hand::Right, false}};
  for (const GloveRow& row : rows) {
    SCOPED_TRACE(row.prefab);
    const Hand hand = row.hand;
    world().RegisterPrefab(row.prefab,
                           [hand](rw::SceneObject& root) { scenes::BuildGlove(root, hand); });
    rw::SceneObject* glove =
        world().Instantiate(world().FindPrefab(row.prefab), &rig.hand(hand).model->transform());
    ASSERT_NE(glove, nullptr);
    const AddPointerColldier* adder = glove->GetComponent<AddPointerColldier>();
    // A refused glove still carries the adder component; its pointerCollider just stays empty.
    EXPECT_EQ(adder->pointerCollider.get() != nullptr, row.getsPointer);
    if (row.getsPointer) {
      EXPECT_EQ(adder->pointerCollider->GetComponent<WhichHand>()->handObject.get(),
                rig.hand(hand).object.get());
    }
  }
}

struct BodyRow {
  float headHeight;
  float capsuleHeight;
  float bodyY;
};

TEST_F(RigTest, TheBodyCapsuleHangsFromBelowTheHeadToTheFloor) {
  rw::CapsuleCollider* capsule = rig.bodyCapsule.get();
  // Read from the capsule so that the lowest row still holds if the radius is changed.
  const float r = capsule->radius();
  // d = head height - 0.3; height = max(radius, d); body at head - d / 2.
  const BodyRow rows[] = {{1.7f, 1.4f, 1.0f}, {1.0f, 0.7f, 0.65f}, {0.35f, r, 0.325f}};
  for (const BodyRow& row : rows) {
    SCOPED_TRACE(row.headHeight);
    // The sideways and backward offsets show that the body follows the head in x and z as well as
    // in height.
    player->SetHeadPose({0.2f, row.headHeight, -0.1f});
    player->Steps(1);
    EXPECT_FLOAT_EQ(capsule->height(), row.capsuleHeight);
    // Under the head in the tracking space (which stands the eyes' depth in front of the body).
    const Vector3 head = rig.centerEye->transform().localPosition();
    EXPECT_EQ(rig.body->transform().localPosition(), (Vector3{head.x, row.bodyY, head.z}));
  }
}

}  // namespace
}  // namespace hands_testing
