/*
 * Builds the objects of a VR camera rig, registers the rig with the VrDevice while it is enabled,
 * and reports jumps of its tracking space. Build and EnsureAnchors both find children by name
 * through Child, so running one after the other creates no duplicates.
 */
#include "platform/vr/camera_rig.h"

#include "platform/core/world.h"
#include "platform/vr/vr_device.h"

namespace rw::vr {

namespace {

constexpr const char* kTrackingSpace = "TrackingSpace";
constexpr const char* kCenterEye = "CenterEyeAnchor";
constexpr const char* kLeftHand = "LeftHandAnchor";
constexpr const char* kRightHand = "RightHandAnchor";

// The direct child of `parent` with this name, created at the parent's origin if missing.
Transform* Child(World& world, Transform& parent, const char* name) {
  // Looks at direct children only, and the first with the name wins.
  for (Transform* child : parent.children())
    if (child->sceneObject().name() == name) return child;
  return &world.CreateObject(name, &parent)->transform();
}

}  // namespace

CameraRig* CameraRig::Build(SceneObject& root) {
  // Calling Build again on the same root returns the existing rig unchanged.
  if (CameraRig* existing = root.GetComponent<CameraRig>()) return existing;
  World& world = root.world();
  Transform* space = Child(world, root.transform(), kTrackingSpace);
  Child(world, *space, kCenterEye);
  Child(world, *space, kLeftHand);
  Child(world, *space, kRightHand);
  return root.AddComponent<CameraRig>();
}

void CameraRig::EnsureAnchors() {
  World& w = world();
  // A builder may have pointed the fields at its own objects; only empty ones are filled.
  if (!trackingSpace) trackingSpace = Child(w, transform(), kTrackingSpace);
  // The tracking space is settled first because missing anchors are created under it, even when a
  // builder supplied it.
  Transform& space = *trackingSpace;
  if (!centerEyeAnchor) centerEyeAnchor = Child(w, space, kCenterEye);
  if (!leftHandAnchor) leftHandAnchor = Child(w, space, kLeftHand);
  if (!rightHandAnchor) rightHandAnchor = Child(w, space, kRightHand);
}

CameraRig::SpacePose CameraRig::spacePose() const {
  const Transform* space = trackingSpace.get();
  if (!space) return {};
  return {space->position(), space->rotation()};
}

// The caller must take `before` from spacePose() ahead of the move.
void CameraRig::ReportSpaceMove(const SpacePose& before) {
  const SpacePose after = spacePose();
  const Quaternion& a = after.rotation;
  const Quaternion& b = before.rotation;
  // Compares exactly, with no tolerance, so even a tiny move is reported and an unchanged pose is
  // not.
  if (after.position.ExactlyEquals(before.position) && a.x == b.x && a.y == b.y && a.z == b.z &&
      a.w == b.w)
    return;
  ReportJump(RigJump::Between(before.position, before.rotation, after.position, after.rotation));
}

void CameraRig::OnCreate() {
  EnsureAnchors();
}

void CameraRig::OnEnable() {
  // The flag pairs each AddRig with one removal, even if a callback repeats.
  if (registered_) return;
  world().system<VrDevice>().AddRig(this);
  registered_ = true;
}

void CameraRig::OnDisable() {
  if (!registered_) return;
  // Cleared before the lookup, so the flag is reset even when no VrDevice is found.
  registered_ = false;
  if (VrDevice* device = world().findSystem<VrDevice>()) device->RemoveRig(this);
}

}  // namespace rw::vr
