#include "platform/vr/vr_device.h"

#include <algorithm>
#include <cmath>

#include "platform/vr/camera_rig.h"
#include "platform/vr/vr_input.h"

namespace rw::vr {

namespace {

bool Finite(Vector3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A pose a backend reported, made safe to write into transforms.
Pose Sanitized(const Pose& p) {
  Pose out;
  out.position = Finite(p.position) ? p.position : Vector3::zero();
  const Quaternion& q = p.rotation;
  const float norm = Quaternion::Dot(q, q);
  out.rotation = std::isfinite(norm) && norm > 1e-8f ? q.normalized() : Quaternion::identity();
  return out;
}

// The head's turn about the vertical axis, in degrees (0 facing +Z, positive to the right).
float Yaw(const Quaternion& q) {
  Vector3 f = q * Vector3::forward();
  // Looking straight up or down, the forward direction says nothing about the heading: the
  // head's up (or down) vector points where the face turns.
  if (f.x * f.x + f.z * f.z < 1e-6f) f = q * (f.y > 0 ? Vector3::down() : Vector3::up());
  return std::atan2(f.x, f.z) * kRadToDeg;
}

}  // namespace

VrDevice::VrDevice(World& world) : input_(world.system<VrInput>()) {}

VrDevice::~VrDevice() {
  // Rigs that outlive the device (the world tears systems down after objects, but be safe)
  // must not call back into it.
  for (CameraRig* rig : rigs_)
    if (rig) rig->registered_ = false;
}

void VrDevice::Submit(const TrackedInputFrame& frame) {
  frame_ = frame;
}

void VrDevice::Input(World&) {
  input_.Apply(frame_);
  ApplyRecenter();
  headTracked_ = frame_.headTracked;
  if (headTracked_) head_ = ToAppSpace(Sanitized(frame_.head));
  for (int h = 0; h < kHandCount; ++h) {
    const ControllerFrame& c = frame_.controller(static_cast<Hand>(h));
    handTracked_[h] = c.connected && c.tracked;
    if (handTracked_[h]) hands_[h] = ToAppSpace(Sanitized(c.pose));
  }
  initialized_ = true;
  ApplyFocus();
  UpdateRigs();
}

void VrDevice::ApplyRecenter() {
  bool happened = false;
  RigJump jump;
  if (frame_.runtimeRecenterCount != lastRuntimeRecenter_) {
    // The runtime moved its own origin; poses already reflect it, so an offset of ours would
    // now shift them a second time.
    const bool first = !initialized_;
    lastRuntimeRecenter_ = frame_.runtimeRecenterCount;
    offsetPosition_ = Vector3::zero();
    offsetRotation_ = Quaternion::identity();
    happened = !first;  // the first frame only states where the backend's count stands
    // The runtime does not say how far it moved its origin: the head, which barely moves in a
    // frame, tells (its turn about the vertical and its shift).
    if (happened && headTracked_ && frame_.headTracked) {
      const Pose now = Sanitized(frame_.head);
      const Quaternion turn =
          Quaternion::AngleAxis(Yaw(now.rotation) - Yaw(head_.rotation), Vector3::up());
      jump = {turn, now.position - turn * head_.position};
    }
  }
  if (recenterRequested_) {
    recenterRequested_ = false;
    const Vector3 oldPosition = offsetPosition_;
    const Quaternion oldRotation = offsetRotation_;
    const Pose raw = Sanitized(frame_.head);
    offsetRotation_ = Quaternion::AngleAxis(-Yaw(raw.rotation), Vector3::up());
    offsetPosition_ = raw.position;
    // A floor-level origin stays on the floor; an eye-level one moves to the eyes.
    if (origin_ == TrackingOrigin::FloorLevel) offsetPosition_.y = 0;
    happened = true;
    // p_new = R_new * (R_old^-1 * p_old + P_old - P_new)
    const RigJump remap{(offsetRotation_ * Quaternion::Inverse(oldRotation)).normalized(),
                        offsetRotation_ * (oldPosition - offsetPosition_)};
    jump = remap.After(jump);
  }
  if (happened) {
    ++recenterCount_;
    pendingRecenterNotice_ = true;
    recenterJump_ = jump;
    recenterJumpPending_ = true;
  }
}

Pose VrDevice::ToAppSpace(const Pose& raw) const {
  return {offsetRotation_ * (raw.position - offsetPosition_),
          (offsetRotation_ * raw.rotation).normalized()};
}

Pose VrDevice::RawFromApp(const Pose& app) const {
  const Quaternion back = Quaternion::Inverse(offsetRotation_);
  return {back * app.position + offsetPosition_, (back * app.rotation).normalized()};
}

void VrDevice::ApplyFocus() {
  const bool mounted = frame_.headsetMounted;
  const bool vrFocus = frame_.visible && mounted;
  const bool inputFocus = frame_.inputFocus;
  // Raise after all three are updated, so every listener reads a consistent device.
  const bool mountChanged = mounted != mounted_;
  const bool vrChanged = vrFocus != vrFocus_;
  const bool inputChanged = inputFocus != inputFocus_;
  mounted_ = mounted;
  vrFocus_ = vrFocus;
  inputFocus_ = inputFocus;
  if (mountChanged) (mounted ? headsetMounted : headsetUnmounted).Raise();
  if (vrChanged) (vrFocus ? vrFocusAcquired : vrFocusLost).Raise();
  if (inputChanged) (inputFocus ? inputFocusAcquired : inputFocusLost).Raise();
  if (pendingRecenterNotice_) {
    pendingRecenterNotice_ = false;
    recentered.Raise();
  }
}

void VrDevice::AddRig(CameraRig* rig) {
  rigs_.push_back(rig);
}

void VrDevice::RemoveRig(CameraRig* rig) {
  auto it = std::find(rigs_.begin(), rigs_.end(), rig);
  if (it == rigs_.end()) return;
  if (updatingRigs_ > 0) {
    *it = nullptr;  // the update loop is walking the list
    rigsNeedCompact_ = true;
  } else {
    rigs_.erase(it);
  }
}

namespace {

void WriteLocal(Transform* anchor, const Pose& pose) {
  if (!anchor) return;
  // Unchanged poses are not written, so pose mirrors keyed on poseStamp skip still anchors.
  const Quaternion r = anchor->localRotation();
  const Quaternion& q = pose.rotation;
  if (!anchor->localPosition().ExactlyEquals(pose.position))
    anchor->setLocalPosition(pose.position);
  if (r.x != q.x || r.y != q.y || r.z != q.z || r.w != q.w) anchor->setLocalRotation(q);
}

}  // namespace

void VrDevice::UpdateRigs() {
  ++updatingRigs_;
  // Rigs enabled by a listener join the list and are updated from the next frame on.
  const size_t count = rigs_.size();
  for (size_t i = 0; i < count; ++i) {
    CameraRig* rig = rigs_[i];
    if (!rig) continue;
    if (headTracked_) WriteLocal(rig->centerEyeAnchor.get(), head_);
    if (handTracked_[0]) WriteLocal(rig->leftHandAnchor.get(), hands_[0]);
    if (handTracked_[1]) WriteLocal(rig->rightHandAnchor.get(), hands_[1]);
    if (recenterJumpPending_) {
      // The recentre moved the anchors within the tracking space: in world space that is the
      // space's pose around the remap.
      const CameraRig::SpacePose s = rig->spacePose();
      const RigJump space{s.rotation, s.position};
      rig->ReportJump(space.After(recenterJump_).After(space.Inverse()));
    }
    rig->anchorsUpdated.Raise(*rig);
  }
  recenterJumpPending_ = false;
  --updatingRigs_;
  if (updatingRigs_ == 0 && rigsNeedCompact_) {
    rigs_.erase(std::remove(rigs_.begin(), rigs_.end(), nullptr), rigs_.end());
    rigsNeedCompact_ = false;
  }
}

}  // namespace rw::vr
