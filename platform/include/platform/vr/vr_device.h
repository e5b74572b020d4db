#pragma once
// The headset as the game sees it: model name, VR focus, input focus, whether it is worn,
// recentring, the tracking origin, the user profile and the tracked poses; and the notifications
// that announce their changes. `world.system<rw::vr::VrDevice>()`.
//
// In the Input phase of every frame (step 1) the device applies the latest TrackedInputFrame a
// backend submitted, in this order: controller and keyboard state (VrInput); the application's
// recentre request or the runtime's recentre; head and hand poses; headset, VR-focus and
// input-focus changes with their notifications, then `recentered` if a recentre happened;
// then every enabled CameraRig's anchors and its anchors-updated notification.
// A listener therefore already sees this frame's input and poses.
//
// Before any frame is submitted the headset counts as worn, visible and focused, with both
// controllers connected at the tracking-space origin. A first frame that says otherwise raises
// the matching notifications once.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/run_order.h"
#include "platform/core/world.h"
#include "platform/vr/controls.h"
#include "platform/vr/notification.h"
#include "platform/vr/rig_jump.h"
#include "platform/vr/tracked_input_frame.h"

namespace rw::vr {

class CameraRig;
class VrInput;

// Systems taking part in the Input phase, lowest first (the reasons are in run_order.h). A backend
// system that submits frames from its own Input hook orders itself at kVrBackendOrder.
inline constexpr int kHeadlessInputOrder = run_order::kHeadlessInput;
inline constexpr int kVrBackendOrder = run_order::kVrBackend;
inline constexpr int kVrDeviceOrder = run_order::kVrDevice;
inline constexpr int kHapticsOrder = run_order::kHaptics;

enum class TrackingOrigin : uint8_t {
  EyeLevel,    // the origin is at the head's height when tracking (or recentring) began
  FloorLevel,  // the origin is on the floor
};

struct UserProfile {
  float eyeHeight = 1.65f;  // metres from the floor to the eyes
  float eyeDepth = 0.08f;   // metres from the neck's pivot forward to the eyes
};

class VrDevice : public WorldSystem {
 public:
  explicit VrDevice(World& world);
  ~VrDevice() override;
  int order() const override { return kVrDeviceOrder; }
  void Input(World& world) override;

  // ---- backend side ----
  // Takes the state for the next Input phase (a copy; allocation-free).
  void Submit(const TrackedInputFrame& frame);
  void setModelName(std::string_view name) { modelName_.assign(name); }
  void setUserProfile(UserProfile profile) { profile_ = profile; }
  // The latest frame as submitted (raw, before recentring).
  const TrackedInputFrame& submittedFrame() const { return frame_; }

  // ---- game side ----
  // "Headless Simulator" until a backend says otherwise.
  const std::string& modelName() const { return modelName_; }
  // True once the first Input phase has applied a frame.
  bool initialized() const { return initialized_; }
  // Worn and shown: false while the headset is off the head or another application is shown.
  bool hasVrFocus() const { return vrFocus_; }
  // False while a system overlay holds the controllers.
  bool hasInputFocus() const { return inputFocus_; }
  bool isHeadsetMounted() const { return mounted_; }

  TrackingOrigin trackingOriginType() const { return origin_; }
  // Backends read it to choose their reference space; recentring keeps the height for a
  // floor-level origin and moves the origin to the head for an eye-level one.
  void setTrackingOriginType(TrackingOrigin origin) { origin_ = origin; }
  const UserProfile& userProfile() const { return profile_; }

  // Asks for the current head pose to become the origin, facing forward (the head's yaw only).
  // Done at the start of the next frame's Input phase, which then raises `recentered`.
  void RecenterPose() { recenterRequested_ = true; }
  // How many recentres (the application's and the runtime's) have happened.
  uint32_t recenterCount() const { return recenterCount_; }
  // The recentre mapping as the last Input phase applied it, both ways: a raw pose (tracking space
  // as the runtime reports it, what backends submit) to the application's tracking space (what the
  // poses below and the rig's anchors show), and the inverse. A scripted player that wants the
  // head or a hand at an application-space pose submits RawFromApp of it.
  Pose AppFromRaw(const Pose& raw) const { return ToAppSpace(raw); }
  Pose RawFromApp(const Pose& app) const;

  // This frame's poses in the application's tracking space (after recentring).
  const Pose& headPose() const { return head_; }
  const Pose& handPose(Hand hand) const { return hands_[static_cast<int>(hand)]; }
  bool isHeadTracked() const { return headTracked_; }
  bool isHandTracked(Hand hand) const { return handTracked_[static_cast<int>(hand)]; }

  // Each raised once per change, in the Input phase.
  Notification<> vrFocusLost;
  Notification<> vrFocusAcquired;
  Notification<> inputFocusLost;
  Notification<> inputFocusAcquired;
  Notification<> headsetMounted;
  Notification<> headsetUnmounted;
  Notification<> recentered;

 private:
  friend class CameraRig;
  void AddRig(CameraRig* rig);
  void RemoveRig(CameraRig* rig);
  void ApplyRecenter();
  void ApplyFocus();  // also raises a pending recentre notice
  void UpdateRigs();
  Pose ToAppSpace(const Pose& raw) const;

  VrInput& input_;
  TrackedInputFrame frame_;
  std::string modelName_ = "Headless Simulator";
  UserProfile profile_;
  TrackingOrigin origin_ = TrackingOrigin::EyeLevel;
  bool initialized_ = false;
  bool vrFocus_ = true;
  bool inputFocus_ = true;
  bool mounted_ = true;

  bool recenterRequested_ = false;
  bool pendingRecenterNotice_ = false;
  uint32_t recenterCount_ = 0;
  uint32_t lastRuntimeRecenter_ = 0;
  // raw tracking space -> application tracking space: p' = offsetRotation * (p - offsetPosition)
  Vector3 offsetPosition_;
  Quaternion offsetRotation_;
  // This frame's recentre as a jump of application tracking-space poses (old -> new), reported
  // to every rig as it updates.
  RigJump recenterJump_;
  bool recenterJumpPending_ = false;

  Pose head_;
  Pose hands_[kHandCount];
  bool headTracked_ = true;
  bool handTracked_[kHandCount] = {true, true};

  std::vector<CameraRig*> rigs_;  // enabled rigs in enabling order; null while being removed
  int updatingRigs_ = 0;
  bool rigsNeedCompact_ = false;
};

}  // namespace rw::vr
