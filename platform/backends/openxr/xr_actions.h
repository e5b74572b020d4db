#pragma once
// The game's controls as one OpenXR action set: thumbsticks, the two face buttons of each
// controller (A/B on the right, X/Y on the left), index and hand triggers, grip and aim poses,
// and a vibration output per hand, with suggested bindings for the common controller profiles.
// Read once per frame into the tracked input frame the platform takes from every backend.

#include <array>
#include <string>

#include "platform/vr/haptics.h"
#include "xr_common.h"

namespace rw::openxr {

// One interaction profile's bindings: for each control, the path under /user/hand/<side>/, or
// empty when the profile has no such control. Left and right differ only in the face buttons.
struct ProfileBindings {
  const char* profile;
  const char* thumbstick;
  const char* thumbstickClick;
  const char* buttonOneLeft;
  const char* buttonTwoLeft;
  const char* buttonOneRight;
  const char* buttonTwoRight;
  const char* indexTrigger;
  const char* handTrigger;
};
// The profiles the game suggests bindings for (docs/openxr.md lists them).
const std::array<ProfileBindings, 5>& SuggestedProfiles();

class XrActions {
 public:
  // Creates the set, its actions and their bindings, attaches the set to the session and makes
  // the pose spaces. False with `error` on any failure.
  bool Create(XrInstance instance, XrSession session, std::string& error);
  void Destroy();

  // Syncs the actions (only while the session has input focus) and writes the controllers of
  // `frame`: buttons and axes, and the grip poses located in `base` at `time`.
  void Read(XrSpace base, XrTime time, bool focused, vr::TrackedInputFrame& frame);

  // The haptics channels' output of the latest frame as vibrations: a channel that plays sets
  // the vibration to its strongest sample for what it has left; one that stopped (its clip
  // ended, was cleared or replaced by nothing) stops the vibration.
  void ApplyHaptics(const vr::Haptics& haptics, XrDuration framePeriod, bool focused);

 private:
  XrAction Make(const char* name, const char* label, XrActionType type);
  bool Suggest(const ProfileBindings& profile, std::string& error);

  XrInstance instance_ = XR_NULL_HANDLE;
  XrSession session_ = XR_NULL_HANDLE;
  XrActionSet set_ = XR_NULL_HANDLE;
  XrPath hands_[2] = {XR_NULL_PATH, XR_NULL_PATH};
  XrAction thumbstick_ = XR_NULL_HANDLE;
  XrAction thumbstickClick_ = XR_NULL_HANDLE;
  XrAction buttonOne_ = XR_NULL_HANDLE;
  XrAction buttonTwo_ = XR_NULL_HANDLE;
  XrAction indexTrigger_ = XR_NULL_HANDLE;
  XrAction handTrigger_ = XR_NULL_HANDLE;
  XrAction gripPose_ = XR_NULL_HANDLE;
  XrAction aimPose_ = XR_NULL_HANDLE;
  XrAction haptic_ = XR_NULL_HANDLE;
  XrSpace gripSpace_[2] = {XR_NULL_HANDLE, XR_NULL_HANDLE};
  bool vibrating_[2] = {false, false};
  std::string lastError_;
};

}  // namespace rw::openxr
