/*
 * Drives one OpenXR action set through a session: Create builds and attaches it, Read polls it
 * into the tracked input frame, ApplyHaptics sends vibrations back, and Destroy releases it. Every
 * action exists once and is told apart per hand by a subaction path, so hand index 0 (left) or 1
 * (right) selects the entry in hands_, gripSpace_ and vibrating_ alike. Create must succeed before
 * Read or ApplyHaptics is called, since both use the session, actions and paths it stores.
 */
#include "xr_actions.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/core/log.h"

namespace rw::openxr {

namespace {

// The order fixes the hand index used throughout: 0 is left, 1 is right.
constexpr const char* kHandPaths[2] = {"/user/hand/left", "/user/hand/right"};

}  // namespace

const std::array<ProfileBindings, 5>& SuggestedProfiles() {
  // Entries are positional, in the field order of ProfileBindings. An empty string leaves that
  // control unbound, and one input may serve several fields: where a controller has the same
  // buttons on both sides, the left and right entries repeat.
  static const std::array<ProfileBindings, 5> profiles = {{
      {"/interaction_profiles/oculus/touch_controller", "input/thumbstick",
       "input/thumbstick/click", "input/x/click", "input/y/click", "input/a/click",
       "input/b/click", "input/trigger/value", "input/squeeze/value"},
      {"/interaction_profiles/valve/index_controller", "input/thumbstick",
       "input/thumbstick/click", "input/a/click", "input/b/click", "input/a/click",
       "input/b/click", "input/trigger/value", "input/squeeze/value"},
      {"/interaction_profiles/htc/vive_controller", "input/trackpad", "input/trackpad/click", "",
       "input/menu/click", "", "input/menu/click", "input/trigger/value", "input/squeeze/click"},
      {"/interaction_profiles/microsoft/motion_controller", "input/thumbstick",
       "input/thumbstick/click", "input/trackpad/click", "input/menu/click",
       "input/trackpad/click", "input/menu/click", "input/trigger/value", "input/squeeze/click"},
      {"/interaction_profiles/khr/simple_controller", "", "", "", "input/menu/click", "",
       "input/menu/click", "input/select/click", ""},
  }};
  return profiles;
}

// Needs instance_, set_ and hands_ filled in beforehand. A failure is recorded in lastError_
// instead of being returned, which lets Create make all its actions in a row and check once; a
// later failure replaces the text of an earlier one.
XrAction XrActions::Make(const char* name, const char* label, XrActionType type) {
  XrActionCreateInfo info;
  // Zeroing also clears the next pointer, which the runtime would otherwise follow as an extension
  // chain; type has to be set after it.
  std::memset(&info, 0, sizeof info);
  info.type = XR_TYPE_ACTION_CREATE_INFO;
  std::snprintf(info.actionName, sizeof info.actionName, "%s", name);
  std::snprintf(info.localizedActionName, sizeof info.localizedActionName, "%s", label);
  info.actionType = type;
  // Declaring both hands here is what allows the action to be queried, located and vibrated for
  // one hand at a time.
  info.countSubactionPaths = 2;
  info.subactionPaths = hands_;
  XrAction action = XR_NULL_HANDLE;
  const XrResult r = xrCreateAction(set_, &info, &action);
  if (XR_FAILED(r)) {
    lastError_ = std::string("cannot create the action \"") + name + "\": " +
                 ResultText(instance_, r);
    return XR_NULL_HANDLE;
  }
  return action;
}

// Turns one table row into full paths for both hands and submits them in a single call, because a
// new suggestion for a profile replaces the previous one. The simple controller, for example,
// yields five bindings per hand (button two, index trigger, grip, aim, haptic), ten in all.
// Returns true also when the profile is merely skipped.
bool XrActions::Suggest(const ProfileBindings& p, std::string& error) {
  std::vector<XrActionSuggestedBinding> bindings;
  auto add = [&](XrAction action, int hand, const char* component) {
    if (!component || !*component) return;
    XrPath path = XR_NULL_PATH;
    // Hand 0 with "input/x/click" gives "/user/hand/left/input/x/click".
    const std::string full = std::string(kHandPaths[hand]) + "/" + component;
    if (XR_SUCCEEDED(xrStringToPath(instance_, full.c_str(), &path)))
      bindings.push_back({action, path});
  };
  for (int hand = 0; hand < 2; ++hand) {
    add(thumbstick_, hand, p.thumbstick);
    add(thumbstickClick_, hand, p.thumbstickClick);
    add(buttonOne_, hand, hand == 0 ? p.buttonOneLeft : p.buttonOneRight);
    add(buttonTwo_, hand, hand == 0 ? p.buttonTwoLeft : p.buttonTwoRight);
    add(indexTrigger_, hand, p.indexTrigger);
    add(handTrigger_, hand, p.handTrigger);
    add(gripPose_, hand, "input/grip/pose");
    add(aimPose_, hand, "input/aim/pose");
    add(haptic_, hand, "output/haptic");
  }
  XrPath profile = XR_NULL_PATH;
  // A profile whose path cannot be converted is skipped and does not fail Create.
  if (XR_FAILED(xrStringToPath(instance_, p.profile, &profile))) return true;
  XrInteractionProfileSuggestedBinding suggested;
  std::memset(&suggested, 0, sizeof suggested);
  suggested.type = XR_TYPE_INTERACTION_PROFILE_SUGGESTED_BINDING;
  suggested.interactionProfile = profile;
  suggested.countSuggestedBindings = static_cast<uint32_t>(bindings.size());
  suggested.suggestedBindings = bindings.data();
  const XrResult r = xrSuggestInteractionProfileBindings(instance_, &suggested);
  // A runtime that does not know a profile refuses it; the others still apply.
  if (r == XR_ERROR_PATH_UNSUPPORTED) return true;
  if (XR_FAILED(r)) {
    error = std::string("the runtime refused the bindings for ") + p.profile + ": " +
            ResultText(instance_, r);
    return false;
  }
  return true;
}

bool XrActions::Create(XrInstance instance, XrSession session, std::string& error) {
  instance_ = instance;
  session_ = session;
  // The hand paths come first because Make passes them to each action it creates.
  for (int h = 0; h < 2; ++h)
    if (XR_FAILED(xrStringToPath(instance_, kHandPaths[h], &hands_[h]))) {
      error = "the runtime does not know the hand paths";
      return false;
    }
  XrActionSetCreateInfo setInfo;
  std::memset(&setInfo, 0, sizeof setInfo);
  setInfo.type = XR_TYPE_ACTION_SET_CREATE_INFO;
  std::snprintf(setInfo.actionSetName, sizeof setInfo.actionSetName, "gameplay");
  std::snprintf(setInfo.localizedActionSetName, sizeof setInfo.localizedActionSetName, "Gameplay");
  if (XrResult r = xrCreateActionSet(instance_, &setInfo, &set_); XR_FAILED(r)) {
    error = "cannot create the action set: " + ResultText(instance_, r);
    return false;
  }
  thumbstick_ = Make("thumbstick", "Thumbstick", XR_ACTION_TYPE_VECTOR2F_INPUT);
  thumbstickClick_ = Make("thumbstick_click", "Thumbstick press", XR_ACTION_TYPE_BOOLEAN_INPUT);
  buttonOne_ = Make("button_one", "A or X", XR_ACTION_TYPE_BOOLEAN_INPUT);
  buttonTwo_ = Make("button_two", "B or Y", XR_ACTION_TYPE_BOOLEAN_INPUT);
  indexTrigger_ = Make("index_trigger", "Index trigger", XR_ACTION_TYPE_FLOAT_INPUT);
  handTrigger_ = Make("hand_trigger", "Grip", XR_ACTION_TYPE_FLOAT_INPUT);
  gripPose_ = Make("grip_pose", "Hand pose", XR_ACTION_TYPE_POSE_INPUT);
  aimPose_ = Make("aim_pose", "Pointing pose", XR_ACTION_TYPE_POSE_INPUT);
  haptic_ = Make("haptic", "Vibration", XR_ACTION_TYPE_VIBRATION_OUTPUT);
  // Covers all the Make calls above; the text is that of the last one that failed.
  if (!lastError_.empty()) {
    error = lastError_;
    return false;
  }
  // Suggestions must precede the attach below: OpenXR refuses new ones once action sets are
  // attached to the session.
  for (const ProfileBindings& p : SuggestedProfiles())
    if (!Suggest(p, error)) return false;

  XrSessionActionSetsAttachInfo attach;
  std::memset(&attach, 0, sizeof attach);
  attach.type = XR_TYPE_SESSION_ACTION_SETS_ATTACH_INFO;
  attach.countActionSets = 1;
  attach.actionSets = &set_;
  if (XrResult r = xrAttachSessionActionSets(session_, &attach); XR_FAILED(r)) {
    error = "cannot attach the action set: " + ResultText(instance_, r);
    return false;
  }
  for (int h = 0; h < 2; ++h) {
    XrActionSpaceCreateInfo info;
    std::memset(&info, 0, sizeof info);
    info.type = XR_TYPE_ACTION_SPACE_CREATE_INFO;
    info.action = gripPose_;
    info.subactionPath = hands_[h];
    // No offset, so the space's origin is the grip pose itself.
    info.poseInActionSpace = IdentityPose();
    if (XrResult r = xrCreateActionSpace(session_, &info, &gripSpace_[h]); XR_FAILED(r)) {
      error = "cannot make the hands' spaces: " + ResultText(instance_, r);
      return false;
    }
  }
  return true;
}

// Spaces go before the action set they were made from. Handles are reset to null, so a second call
// does nothing.
void XrActions::Destroy() {
  for (XrSpace& s : gripSpace_)
    if (s != XR_NULL_HANDLE) {
      xrDestroySpace(s);
      s = XR_NULL_HANDLE;
    }
  // Destroying the set destroys its actions.
  if (set_ != XR_NULL_HANDLE) xrDestroyActionSet(set_);
  set_ = XR_NULL_HANDLE;
}

void XrActions::Read(XrSpace base, XrTime time, bool focused, vr::TrackedInputFrame& frame) {
  if (focused) {
    // The null subaction path syncs the set for both hands, not just one.
    XrActiveActionSet active{set_, XR_NULL_PATH};
    XrActionsSyncInfo sync;
    std::memset(&sync, 0, sizeof sync);
    sync.type = XR_TYPE_ACTIONS_SYNC_INFO;
    sync.countActiveActionSets = 1;
    sync.activeActionSets = &active;
    xrSyncActions(session_, &sync);
  }
  for (int h = 0; h < 2; ++h) {
    vr::ControllerFrame& c = frame.controller(h == 0 ? vr::Hand::Left : vr::Hand::Right);
    XrActionStateGetInfo get;
    std::memset(&get, 0, sizeof get);
    get.type = XR_TYPE_ACTION_STATE_GET_INFO;
    get.subactionPath = hands_[h];
    // The readers share `get` by reference: they replace only its action, and subactionPath keeps
    // selecting this hand. A failed query or an inactive action reads as not pressed, or 0 for the
    // floats.
    auto readBool = [&](XrAction a) {
      XrActionStateBoolean s;
      std::memset(&s, 0, sizeof s);
      s.type = XR_TYPE_ACTION_STATE_BOOLEAN;
      get.action = a;
      return XR_SUCCEEDED(xrGetActionStateBoolean(session_, &get, &s)) && s.isActive &&
             s.currentState;
    };
    auto readFloat = [&](XrAction a) {
      XrActionStateFloat s;
      std::memset(&s, 0, sizeof s);
      s.type = XR_TYPE_ACTION_STATE_FLOAT;
      get.action = a;
      return XR_SUCCEEDED(xrGetActionStateFloat(session_, &get, &s)) && s.isActive
                 ? s.currentState
                 : 0.0f;
    };
    XrActionStateVector2f stick;
    std::memset(&stick, 0, sizeof stick);
    stick.type = XR_TYPE_ACTION_STATE_VECTOR2F;
    get.action = thumbstick_;
    const bool stickOk = XR_SUCCEEDED(xrGetActionStateVector2f(session_, &get, &stick)) &&
                         stick.isActive;
    // An inactive stick gets a default vector, so an old deflection does not linger.
    c.thumbstick = stickOk ? Vector2(stick.currentState.x, stick.currentState.y) : Vector2();
    c.thumbstickClick = readBool(thumbstickClick_);
    c.buttonOne = readBool(buttonOne_);
    c.buttonTwo = readBool(buttonTwo_);
    c.indexTrigger = readFloat(indexTrigger_);
    c.handTrigger = readFloat(handTrigger_);

    XrActionStatePose pose;
    std::memset(&pose, 0, sizeof pose);
    pose.type = XR_TYPE_ACTION_STATE_POSE;
    get.action = gripPose_;
    const bool poseActive =
        XR_SUCCEEDED(xrGetActionStatePose(session_, &get, &pose)) && pose.isActive;
    XrSpaceLocation where;
    std::memset(&where, 0, sizeof where);
    where.type = XR_TYPE_SPACE_LOCATION;
    // Located whether or not the session has focus, so the pose can keep updating while
    // `connected` holds its earlier value.
    const bool located = XR_SUCCEEDED(xrLocateSpace(gripSpace_[h], base, time, &where));
    // Both flags are required, as the runtime leaves a pose component undefined when its flag is
    // missing.
    const bool valid = located && (where.locationFlags & XR_SPACE_LOCATION_POSITION_VALID_BIT) &&
                       (where.locationFlags & XR_SPACE_LOCATION_ORIENTATION_VALID_BIT);
    // Without input focus the runtime keeps the controllers: they stay where they were.
    if (focused) c.connected = poseActive;
    c.tracked = valid;
    // When tracking is lost the last good pose stays in the frame, and `tracked` tells the reader
    // that it is old.
    if (valid) c.pose = FromXr(where.pose);
  }
}

void XrActions::ApplyHaptics(const vr::Haptics& haptics, XrDuration framePeriod, bool focused) {
  // vibrating_ is left alone here, so a vibration still marked as running gets its stop or update
  // on the next call with focus.
  if (!focused) return;
  for (int h = 0; h < 2; ++h) {
    const vr::HapticsChannel& ch = haptics.channel(h == 0 ? vr::Hand::Left : vr::Hand::Right);
    XrHapticActionInfo info;
    std::memset(&info, 0, sizeof info);
    info.type = XR_TYPE_HAPTIC_ACTION_INFO;
    info.action = haptic_;
    info.subactionPath = hands_[h];
    // The second test catches a clip that ended within this frame: its last samples still have to
    // be felt.
    if (ch.isPlaying() || ch.playedThisFrame() > 0) {
      XrHapticVibration v;
      std::memset(&v, 0, sizeof v);
      // The duration is in nanoseconds. The sample count is widened to 64 bits and multiplied
      // before the division; dividing first would round anything under a second's worth of samples
      // down to zero.
      v.type = XR_TYPE_HAPTIC_VIBRATION;
      // The clip's left-over samples, plus a frame so that the next frame's refresh follows
      // without a gap.
      v.duration = static_cast<XrDuration>(ch.queuedSamples()) * 1000000000 /
                       vr::kHapticsSampleRateHz +
                   framePeriod;
      v.frequency = XR_FREQUENCY_UNSPECIFIED;
      // Scales the amplitude to OpenXR's 0 to 1: 255 becomes 1.0 and 51 becomes 0.2.
      v.amplitude = static_cast<float>(ch.frameAmplitude()) / 255.0f;
      // A silent stretch inside a clip is sent once, to end the running vibration, and then not
      // repeated. Frame amplitudes of 51, 0, 0 make two calls, with 0.2 and 0; the third frame
      // makes none.
      if (v.amplitude > 0 || vibrating_[h]) {
        xrApplyHapticFeedback(session_, &info, reinterpret_cast<const XrHapticBaseHeader*>(&v));
        vibrating_[h] = v.amplitude > 0;
      }
    } else if (vibrating_[h]) {
      // Sent once per vibration, since clearing the flag keeps later idle frames from calling the
      // runtime.
      xrStopHapticFeedback(session_, &info);
      vibrating_[h] = false;
    }
  }
}

}  // namespace rw::openxr
