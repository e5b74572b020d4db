#include "scenes/prefabs/hand_models.h"

#include <array>
#include <memory>

#include "hands/activate_point.h"
#include "hands/add_pointer_colldier.h"
#include "hands/rig_names.h"
#include "hands/which_hand.h"
#include "platform/interaction/hand_pose.h"
#include "platform/media/visuals.h"
#include "platform/physics/collider.h"
#include "scenes/common/blocks.h"
#include "scenes/prefabs/player_rig.h"

namespace scenes {

namespace {

// Index finger segments from the knuckle out, metres along each bone's X axis.
constexpr std::array<float, 3> kSegmentLengths = {0.04f, 0.03f, 0.025f};
constexpr float kFingerWidth = 0.018f;

rw::SceneObject* Bone(rw::World& w, const char* name, rw::Transform& parent,
                      rw::Vector3 localPosition,
                      rw::Quaternion localRotation = rw::Quaternion::identity()) {
  rw::SceneObject* bone = w.CreateObject(name, &parent);
  bone->transform().setLocalPosition(localPosition);
  bone->transform().setLocalRotation(localRotation);
  return bone;
}

// A drawn part under `parent`: built-in mesh scaled to `size` (for a capsule: across, length,
// across along its Y axis before `localRotation`).
void Part(rw::World& w, const char* name, rw::Transform& parent, rw::MeshKind mesh,
          rw::Vector3 localPosition, rw::Vector3 size, rw::Quaternion localRotation,
          std::shared_ptr<rw::Material> paint) {
  rw::SceneObject* part = w.CreateObject(name, &parent);
  part->transform().setLocalPosition(localPosition);
  part->transform().setLocalRotation(localRotation);
  part->transform().setLocalScale(size);
  rw::Renderer* r = part->AddComponent<rw::Renderer>(mesh, std::move(paint));
  r->castShadows = false;
}

}  // namespace

void BuildGlove(rw::SceneObject& root, rw::vr::Hand hand) {
  rw::World& w = root.world();
  const bool left = hand == rw::vr::Hand::Left;
  // The left glove mirrors the right one across the hand's YZ plane.
  const float side = left ? -1.0f : 1.0f;
  auto paint = Paint(rw::Color(0.92f, 0.9f, 0.86f), "Glove");

  rw::SceneObject* skeleton = Bone(w, left ? "slim_l" : "slim_r", root.transform(), {});
  rw::SceneObject* boneRoot = Bone(w, "Root", skeleton->transform(), {});
  rw::SceneObject* wrist = Bone(w, "wrist_r", boneRoot->transform(), {});
  Part(w, "Palm", wrist->transform(), rw::MeshKind::Box, {0, 0, 0.03f}, {0.08f, 0.025f, 0.1f},
       rw::Quaternion::identity(), paint);
  Part(w, "Fist", wrist->transform(), rw::MeshKind::Box, {-side * 0.01f, -0.015f, 0.085f},
       {0.06f, 0.03f, 0.04f}, rw::Quaternion::identity(), paint);
  // The finger bones run along their X axis and bend about their Z axis; the knuckle bone turns
  // X to the hand's forward.
  rw::SceneObject* meta = Bone(w, "finger_index_meta_r", wrist->transform(),
                               {side * 0.025f, 0.0f, 0.07f}, rw::Quaternion::Euler(0, -90, 0));
  const char* names[] = {"finger_index_0_r", "finger_index_1_r", "finger_index_2_r"};
  std::array<rw::Ref<rw::Transform>, 3> bones;
  rw::Transform* parent = &meta->transform();
  float offset = 0;
  for (size_t i = 0; i < kSegmentLengths.size(); ++i) {
    rw::SceneObject* bone = Bone(w, names[i], *parent, {offset, 0, 0});
    const float length = kSegmentLengths[i];
    Part(w, "Segment", bone->transform(), rw::MeshKind::Capsule, {length * 0.5f, 0, 0},
         {kFingerWidth, length * 0.5f, kFingerWidth}, rw::Quaternion::Euler(0, 0, 90), paint);
    bones[i] = &bone->transform();
    parent = &bone->transform();
    offset = length;
  }
  Bone(w, "finger_index_r_end", *parent, {offset, 0, 0});

  root.AddComponent<AddPointerColldier>()->pointerTemplate = kPointerPrefab;
  rw::HandPose* pose = root.AddComponent<rw::HandPose>();
  pose->hand = hand;
  pose->indexBones = bones;
}

void BuildPointer(rw::SceneObject& root) {
  rw::World& w = root.world();
  root.setTag(rig_names::kFingerTag);
  rw::CapsuleCollider* capsule = root.AddComponent<rw::CapsuleCollider>();
  capsule->setIsTrigger(true);
  capsule->setDirection(0);  // along the fingertip bone
  capsule->setRadius(0.008f);
  capsule->setHeight(0.03f);
  root.AddComponent<WhichHand>();
  root.AddComponent<ActivatePoint>();
  Part(w, "Tip", root.transform(), rw::MeshKind::Sphere, {}, rw::Vector3::one() * 0.016f,
       rw::Quaternion::identity(), Paint(rw::Color(0.85f, 0.2f, 0.2f), "Fingertip"));
}

}  // namespace scenes
