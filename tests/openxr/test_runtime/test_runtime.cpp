// A small OpenXR runtime for the OpenXR backend's tests: one instance, one head-mounted system
// with two views, OpenGL swapchains, actions bound through the application's suggestions, and a
// frame clock that advances by a fixed display period per xrWaitFrame instead of waiting for a
// display. It implements what the game's backend uses, checks the call order it relies on, and
// records what the application did for the test to read (test_runtime_control.h).

#include <epoxy/gl.h>

#define XR_USE_GRAPHICS_API_OPENGL
#define XR_USE_PLATFORM_EGL
#define XR_USE_PLATFORM_XLIB
#include <EGL/egl.h>
#include <GL/glx.h>
#include <openxr/openxr.h>
#include <openxr/openxr_platform.h>
#include <openxr/openxr_reflection.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "test_runtime_control.h"

// ---- the loader's side of the handshake (the loader's interface, version 1) ------------------

extern "C" {
// The numbers here and the layouts of the two structures below belong to the binary interface with
// the loader, which passes its own structures into this library. Changing a value, a field's type
// or the field order would make both sides read different memory.
enum RwxrLoaderInterfaceStructs {
  kLoaderStructUninitialised = 0,
  kLoaderStructLoaderInfo = 1,
  kLoaderStructApiLayerRequest = 2,
  kLoaderStructRuntimeRequest = 3,
};
// Filled in by the loader. Only structType and the interface version range are looked at during
// negotiation; the other fields are here to keep the layout.
struct RwxrNegotiateLoaderInfo {
  RwxrLoaderInterfaceStructs structType;
  uint32_t structVersion;
  size_t structSize;
  uint32_t minInterfaceVersion;
  uint32_t maxInterfaceVersion;
  XrVersion minApiVersion;
  XrVersion maxApiVersion;
};
// The loader sets structType before the call, and the runtime answers by writing the last three
// fields.
struct RwxrNegotiateRuntimeRequest {
  RwxrLoaderInterfaceStructs structType;
  uint32_t structVersion;
  size_t structSize;
  uint32_t runtimeInterfaceVersion;
  XrVersion runtimeApiVersion;
  PFN_xrGetInstanceProcAddr getInstanceProcAddr;
};
// Exported explicitly, because the loader looks this entry point up by name in the shared library.
// Every other OpenXR call is reached through the function pointer it hands back.
__attribute__((visibility("default"))) XrResult xrNegotiateLoaderRuntimeInterface(
    const RwxrNegotiateLoaderInfo* loaderInfo, RwxrNegotiateRuntimeRequest* runtimeRequest);
}

namespace {

constexpr const char* kSystemName = "Rewind Test Headset";
constexpr uint32_t kViewWidth = 320;
constexpr uint32_t kViewHeight = 320;
// Half the distance between the eyes in metres: LocateViews puts one eye 0.032 to the left of the
// head and the other 0.032 to the right, so they stand 0.064 apart.
constexpr float kHalfIpd = 0.032f;
constexpr float kHalfFov = 0.785398f;  // 45 degrees each way
constexpr int kImagesPerSwapchain = 3;

// ---- small pose maths (OpenXR conventions) ----

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
};
struct Vec {
  float x = 0, y = 0, z = 0;
};
struct Pose {
  Quat q;
  Vec p;
};

// Hamilton product: the result turns by b first and then by a, so swapping the arguments gives a
// different rotation.
Quat Mul(const Quat& a, const Quat& b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
// The conjugate undoes a rotation only for a unit quaternion, and nothing here normalises. Rotate
// and Inverse therefore rely on scripted and application poses being unit length already.
Quat Conj(const Quat& q) { return {-q.x, -q.y, -q.z, q.w}; }
// Treats the vector as a quaternion with w = 0 and computes q * v * conj(q); the vector part of
// the product is the turned vector.
Vec Rotate(const Quat& q, const Vec& v) {
  const Quat r = Mul(Mul(q, Quat{v.x, v.y, v.z, 0}), Conj(q));
  return {r.x, r.y, r.z};
}
// Turns b's position by a's rotation before adding a's position. For example, a head at (0, 1.6,
// 0) without rotation and an eye offset of (0.032, 0, 0) give an eye at (0.032, 1.6, 0).
Pose Compose(const Pose& a, const Pose& b) {  // b expressed in a
  const Vec rp = Rotate(a.q, b.p);
  return {Mul(a.q, b.q), {a.p.x + rp.x, a.p.y + rp.y, a.p.z + rp.z}};
}
// Built so that Compose(Inverse(a), a) is the identity. The position has to be turned by the
// inverse rotation before it is negated, since it is now expressed in a's own axes.
Pose Inverse(const Pose& a) {
  const Quat iq = Conj(a.q);
  const Vec ip = Rotate(iq, a.p);
  return {iq, {-ip.x, -ip.y, -ip.z}};
}
Pose FromXr(const XrPosef& x) {
  return {{x.orientation.x, x.orientation.y, x.orientation.z, x.orientation.w},
          {x.position.x, x.position.y, x.position.z}};
}
XrPosef ToXr(const Pose& p) {
  XrPosef x;
  x.orientation = {p.q.x, p.q.y, p.q.z, p.q.w};
  x.position = {p.p.x, p.p.y, p.p.z};
  return x;
}
// The control panel's orientation array is ordered x, y, z, w, with the scalar last as in
// XrQuaternionf.
Pose FromControl(const RwxrPose& c) {
  return {{c.orientation[0], c.orientation[1], c.orientation[2], c.orientation[3]},
          {c.position[0], c.position[1], c.position[2]}};
}

// ---- the runtime's objects ----

struct ActionRec;
// Once attached is set by AttachSessionActionSets, CreateAction and
// SuggestInteractionProfileBindings refuse the set, while SyncActions and ReadAction refuse it
// until then.
struct ActionSetRec {
  std::string name;
  bool attached = false;
};
// The set pointer does not own its target; the set lives in Runtime::actionSets. The subactions
// list limits which hand paths BindingsFor accepts as a filter for this action.
struct ActionRec {
  ActionSetRec* set = nullptr;
  std::string name;
  XrActionType type = XR_ACTION_TYPE_BOOLEAN_INPUT;
  std::vector<XrPath> subactions;
};
// One eye's or layer's ring of textures with its acquire, wait and release state. The ring
// advances through next, while acquired is -1 whenever the application holds no image.
struct SwapchainRec {
  std::vector<GLuint> images;
  uint32_t width = 0, height = 0;
  int acquired = -1;   // index acquired and not yet released
  bool waited = false;
  int next = 0;
  // Set by a release and cleared on every swapchain when a frame ends normally, so EndFrame can
  // tell a freshly drawn image from one left over from an earlier frame.
  bool releasedSinceEnd = false;
};
enum class SpaceKind { Reference, Action };
// A reference space uses the reference field and an action space uses action and subaction; offset
// applies to both. No pose is stored, because SpaceInStage works it out again at each query from
// the scripted head and controllers.
struct SpaceRec {
  SpaceKind kind = SpaceKind::Reference;
  XrReferenceSpaceType reference = XR_REFERENCE_SPACE_TYPE_STAGE;
  ActionRec* action = nullptr;
  XrPath subaction = XR_NULL_PATH;
  Pose offset;
};
// Ties an action to the full text of an input or output path, such as
// "/user/hand/left/input/trigger/value". The hand and the component are parsed from that text each
// time the binding is used.
struct BindingRec {
  ActionRec* action;
  std::string path;
};

// All state of the runtime in one object: what the application created, the session's progress,
// what the test scripted and what was recorded. Destroying the instance clears only part of it, so
// a test can still read the statistics after the run; rwxr_reset replaces the whole object.
struct Runtime {
  // The instance.
  bool instance = false;
  bool openglEnabled = false, eglEnabled = false;
  // Set by GetOpenGLGraphicsRequirements and cleared by CreateInstance. CreateSession refuses to
  // continue without it, which enforces the query that OpenXR demands before a session.
  bool requirementsQueried = false;
  std::vector<std::string> paths;  // XrPath n is paths[n - 1]
  // The records are held by pointer because their addresses serve as handles: growing the vector
  // moves the pointers but not the records, so handles already given out stay valid.
  std::vector<std::unique_ptr<ActionSetRec>> actionSets;
  std::vector<std::unique_ptr<ActionRec>> actions;
  std::map<std::string, std::vector<BindingRec>> suggested;  // profile -> bindings
  std::deque<XrEventDataBuffer> events;

  // The session.
  bool session = false;
  bool running = false;
  // Stops StepPresence from walking the session back towards focus during shutdown, and makes
  // EndSession go on from IDLE to EXITING. CreateSession clears it.
  bool exitRequested = false;
  XrSessionState state = XR_SESSION_STATE_UNKNOWN;
  std::string profile;  // chosen at attach
  std::vector<std::unique_ptr<SwapchainRec>> swapchains;
  std::vector<std::unique_ptr<SpaceRec>> spaces;
  // The two halves of the frame handshake: xrWaitFrame sets frameWaited, xrBeginFrame exchanges it
  // for frameBegun, and xrEndFrame clears that.
  bool frameWaited = false, frameBegun = false;
  // The simulated clock in nanoseconds. It moves only in WaitFrame, by one period per call, so a
  // run gives the same times however fast the machine is.
  XrTime now = 1000000000;

  // Scripted state.
  bool headsetPresent = true;
  int64_t period = 11111111;  // 90 Hz
  Pose head{{}, {0, 1.6f, 0}};
  // The test writes controllers at any moment, and SyncActions copies them into synced. Buttons,
  // triggers and sticks are read from synced, so they hold still between syncs, while poses are
  // read live from controllers.
  RwxrController controllers[2]{};
  RwxrController synced[2]{};
  bool syncedFocused = false;
  std::string preferredProfile = "/interaction_profiles/oculus/touch_controller";
  // What the scripted player does: 0 leads to a focused session, 1 to a visible one without focus,
  // and 2 to a synchronized one that shows nothing. StepPresence turns it into state changes.
  int presence = 0;
  RwxrStats stats{};
};

// The object is reached through a pointer that stays the same for the life of the process;
// rwxr_reset rebuilds the object at the same address.
Runtime& R() {
  static Runtime* runtime = new Runtime();  // lives for the process: the loader may call late
  return *runtime;
}

// Keeps the latest message only, and cuts it to the size of the fixed buffer in the statistics.
void SetError(const char* what) {
  std::snprintf(R().stats.lastError, sizeof R().stats.lastError, "%s", what);
}

// Records a misuse and yields the error to return, so a check can be written as a single return.
// The counter lets a test notice the mistake even if the application ignores the result.
XrResult CallOrder(const char* what) {
  ++R().stats.callOrderErrors;
  SetError(what);
  return XR_ERROR_CALL_ORDER_INVALID;
}

// Handles are the objects' addresses; the instance and the session are fixed tokens.
XrInstance InstanceHandle() { return reinterpret_cast<XrInstance>(uintptr_t{0x1001}); }
XrSession SessionHandle() { return reinterpret_cast<XrSession>(uintptr_t{0x2001}); }
constexpr XrSystemId kSystemId = 1;

// The token is the same for every instance, so the flag has to be tested too: after
// DestroyInstance the old handle compares equal but is refused.
bool ValidInstance(XrInstance i) { return R().instance && i == InstanceHandle(); }
bool ValidSession(XrSession s) { return R().session && s == SessionHandle(); }

// Compares the handle with each record's address and never dereferences it, so a null, destroyed
// or foreign handle normally ends in nullptr rather than in a read of bad memory. The callers turn
// that into XR_ERROR_HANDLE_INVALID.
template <class Rec, class Handle>
Rec* Find(const std::vector<std::unique_ptr<Rec>>& list, Handle h) {
  for (const auto& r : list)
    if (reinterpret_cast<Handle>(r.get()) == h) return r.get();
  return nullptr;
}

// Returns null for XR_NULL_PATH and for numbers not handed out yet. The pointer refers into the
// vector of paths, so it must not be kept across a call to Intern, which may move the strings.
const std::string* PathString(XrPath p) {
  if (p == XR_NULL_PATH || p > R().paths.size()) return nullptr;
  return &R().paths[p - 1];
}

// Gives equal strings the same number, as applications compare XrPath values directly. Numbering
// starts at 1 because 0 is XR_NULL_PATH: the first string is stored at index 0 and returned as 1.
XrPath Intern(const std::string& s) {
  auto& paths = R().paths;
  for (size_t i = 0; i < paths.size(); ++i)
    if (paths[i] == s) return i + 1;
  paths.push_back(s);
  return paths.size();
}

// The single place where the session's state changes, so the state, the statistics and the event
// the application will poll stay in step. Asking for the current state does nothing, which avoids
// duplicate events.
void QueueState(XrSessionState s) {
  Runtime& r = R();
  if (r.state == s) return;
  r.state = s;
  r.stats.sessionState = s;
  XrEventDataBuffer buffer{};
  auto* e = reinterpret_cast<XrEventDataSessionStateChanged*>(&buffer);
  e->type = XR_TYPE_EVENT_DATA_SESSION_STATE_CHANGED;
  e->session = SessionHandle();
  e->state = s;
  e->time = r.now;
  r.events.push_back(buffer);
}

// While running, one step per frame from where the session is towards what the player does.
void StepPresence() {
  Runtime& r = R();
  // Before xrBeginSession the session has to stay READY, and after an exit request only
  // BeginStopping and EndSession may move it.
  if (!r.running || r.exitRequested) return;
  // The target is SYNCHRONIZED at the lowest, index 1 in the order below, so a running session
  // never walks back to READY.
  const XrSessionState target = r.presence == 0   ? XR_SESSION_STATE_FOCUSED
                                : r.presence == 1 ? XR_SESSION_STATE_VISIBLE
                                                  : XR_SESSION_STATE_SYNCHRONIZED;
  const XrSessionState order[] = {XR_SESSION_STATE_READY, XR_SESSION_STATE_SYNCHRONIZED,
                                  XR_SESSION_STATE_VISIBLE, XR_SESSION_STATE_FOCUSED};
  int at = 0, want = 0;
  for (int i = 0; i < 4; ++i) {
    if (order[i] == r.state) at = i;
    if (order[i] == target) want = i;
  }
  // One neighbouring state per call, so no intermediate event is skipped. A new session ends its
  // first frame as SYNCHRONIZED, its second as VISIBLE and its third as FOCUSED; taking the
  // headset off a focused session then needs two frames, through VISIBLE to SYNCHRONIZED.
  if (at < want) QueueState(order[at + 1]);
  if (at > want && at > 1) QueueState(order[at - 1]);
}

// Shared by the application's own xrRequestExitSession and the test's rwxr_request_exit. Unlike
// StepPresence it queues the whole way down at once: from FOCUSED the application polls VISIBLE,
// SYNCHRONIZED and STOPPING, and is then expected to call xrEndSession.
void BeginStopping() {
  Runtime& r = R();
  r.exitRequested = true;
  // Without a running session there is nothing to stop, so just the request is remembered.
  if (!r.running) return;
  if (r.state == XR_SESSION_STATE_FOCUSED) QueueState(XR_SESSION_STATE_VISIBLE);
  if (r.state == XR_SESSION_STATE_VISIBLE) QueueState(XR_SESSION_STATE_SYNCHRONIZED);
  QueueState(XR_SESSION_STATE_STOPPING);
}

// ---- what a binding path reads from a controller ----

int HandOfPath(const std::string& path) {
  // Calling rfind with position 0 can match at the very start only, which makes it a prefix test.
  // The result doubles as the index into the controller and statistics arrays, and -1 means the
  // path belongs to neither hand.
  if (path.rfind("/user/hand/left", 0) == 0) return 0;
  if (path.rfind("/user/hand/right", 0) == 0) return 1;
  return -1;
}

// Returns what follows "/input/", whose length is the 7 added below:
// "/user/hand/left/input/trigger/value" gives "trigger/value". A path without that part, such as a
// haptic output, gives an empty string.
std::string Component(const std::string& path) {
  const size_t at = path.find("/input/");
  return at == std::string::npos ? std::string() : path.substr(at + 7);
}

// Maps the component names of different controller profiles onto one scripted controller, so
// a/click and x/click both read buttonOne. Analogue inputs read as clicks switch above 0.5, so a
// trigger at exactly 0.5 is not pressed, and an unknown component reads as 0.
float FloatOf(const RwxrController& c, const std::string& comp) {
  if (comp == "trigger/value" || comp == "trigger") return c.trigger;
  if (comp == "squeeze/value" || comp == "squeeze" || comp == "squeeze/force") return c.squeeze;
  if (comp == "thumbstick/x" || comp == "trackpad/x") return c.thumbstick[0];
  if (comp == "thumbstick/y" || comp == "trackpad/y") return c.thumbstick[1];
  if (comp == "trigger/click" || comp == "select/click") return c.trigger > 0.5f ? 1.f : 0.f;
  if (comp == "squeeze/click") return c.squeeze > 0.5f ? 1.f : 0.f;
  if (comp == "a/click" || comp == "x/click") return c.buttonOne ? 1.f : 0.f;
  if (comp == "b/click" || comp == "y/click") return c.buttonTwo ? 1.f : 0.f;
  if (comp == "thumbstick/click" || comp == "trackpad/click") return c.thumbstickClick ? 1.f : 0.f;
  return 0;
}

// Collects the chosen profile's bindings for an action, limited to one hand when a subaction is
// given; XR_NULL_PATH takes them all. False means that the profile has no suggestions or that the
// action did not declare the subaction, while true with an empty list means nothing is bound. The
// pointers refer into the suggestions and must be used before those change.
bool BindingsFor(const ActionRec* action, XrPath subaction, std::vector<const BindingRec*>& out) {
  Runtime& r = R();
  out.clear();
  auto it = r.suggested.find(r.profile);
  if (it == r.suggested.end()) return false;
  const std::string* sub = PathString(subaction);
  if (subaction != XR_NULL_PATH) {
    if (!sub) return false;
    if (std::find(action->subactions.begin(), action->subactions.end(), subaction) ==
        action->subactions.end())
      return false;
  }
  for (const BindingRec& b : it->second) {
    if (b.action != action) continue;
    // Bindings are stored as text, so the hand filter is a prefix match: the subaction
    // "/user/hand/left" keeps "/user/hand/left/input/squeeze/value" and drops its right-hand twin.
    if (sub && b.path.rfind(*sub, 0) != 0) continue;
    out.push_back(&b);
  }
  return true;
}

}  // namespace

// ---- the API -----------------------------------------------------------------------------------

extern "C" {

// Follows OpenXR's two-call pattern, as the other enumerating functions here do: count is written
// in any case, a capacity of 0 asks for nothing more, and a capacity that is too small fails
// before the array is touched.
static XrResult XRAPI_CALL EnumerateInstanceExtensionProperties(const char* layerName,
                                                                uint32_t capacity,
                                                                uint32_t* count,
                                                                XrExtensionProperties* props) {
  // A layer name asks for that layer's own extensions, and a runtime contains no layers.
  if (layerName) return XR_ERROR_API_LAYER_NOT_PRESENT;
  const char* names[] = {XR_KHR_OPENGL_ENABLE_EXTENSION_NAME, XR_MNDX_EGL_ENABLE_EXTENSION_NAME};
  *count = 2;
  if (capacity == 0) return XR_SUCCESS;
  if (capacity < 2) return XR_ERROR_SIZE_INSUFFICIENT;
  for (int i = 0; i < 2; ++i) {
    std::snprintf(props[i].extensionName, XR_MAX_EXTENSION_NAME_SIZE, "%s", names[i]);
    props[i].extensionVersion = 1;
  }
  return XR_SUCCESS;
}

// One instance at a time; a second is refused until the first is destroyed. Extension names are
// checked before any state is written, so a failed call leaves the runtime as it was.
static XrResult XRAPI_CALL CreateInstance(const XrInstanceCreateInfo* info, XrInstance* out) {
  Runtime& r = R();
  if (r.instance) return XR_ERROR_LIMIT_REACHED;
  bool gl = false, egl = false;
  for (uint32_t i = 0; i < info->enabledExtensionCount; ++i) {
    const std::string name = info->enabledExtensionNames[i];
    if (name == XR_KHR_OPENGL_ENABLE_EXTENSION_NAME)
      gl = true;
    else if (name == XR_MNDX_EGL_ENABLE_EXTENSION_NAME)
      egl = true;
    else
      return XR_ERROR_EXTENSION_NOT_PRESENT;
  }
  r.instance = true;
  r.openglEnabled = gl;
  r.eglEnabled = egl;
  r.requirementsQueried = false;
  r.stats.instanceAlive = 1;
  *out = InstanceHandle();
  return XR_SUCCESS;
}

// Drops the session and every record, which makes all handles given out so far invalid. The
// counters in the statistics and the scripted state survive; only the two alive flags go back to
// 0, and those are what the tests check for a clean exit.
static XrResult XRAPI_CALL DestroyInstance(XrInstance instance) {
  Runtime& r = R();
  if (!ValidInstance(instance)) return XR_ERROR_HANDLE_INVALID;
  r.instance = false;
  r.session = false;
  r.running = false;
  r.actions.clear();
  r.actionSets.clear();
  r.suggested.clear();
  r.events.clear();
  r.spaces.clear();
  r.swapchains.clear();
  r.stats.instanceAlive = 0;
  r.stats.sessionAlive = 0;
  return XR_SUCCESS;
}

static XrResult XRAPI_CALL GetInstanceProperties(XrInstance instance, XrInstanceProperties* p) {
  if (!ValidInstance(instance)) return XR_ERROR_HANDLE_INVALID;
  p->runtimeVersion = XR_MAKE_VERSION(0, 1, 0);
  std::snprintf(p->runtimeName, XR_MAX_RUNTIME_NAME_SIZE, "Rewind test runtime");
  return XR_SUCCESS;
}

static XrResult XRAPI_CALL PollEvent(XrInstance instance, XrEventDataBuffer* out) {
  Runtime& r = R();
  if (!ValidInstance(instance)) return XR_ERROR_HANDLE_INVALID;
  // XR_EVENT_UNAVAILABLE is a success code telling the application to stop polling; the output
  // buffer is left as it was. Otherwise events come out in the order they were queued.
  if (r.events.empty()) return XR_EVENT_UNAVAILABLE;
  *out = r.events.front();
  r.events.pop_front();
  return XR_SUCCESS;
}

static XrResult XRAPI_CALL ResultToString(XrInstance, XrResult value, char buffer[]) {
#define RWXR_RESULT_CASE(name, val) \
  case name:                       \
    std::snprintf(buffer, XR_MAX_RESULT_STRING_SIZE, "%s", #name); \
    return XR_SUCCESS;
  // The reflection header's list macro expands into one case per known result, each printing its
  // own name. Other values fall to the default and are printed with their number.
  switch (value) {
    XR_LIST_ENUM_XrResult(RWXR_RESULT_CASE) default:
        std::snprintf(buffer, XR_MAX_RESULT_STRING_SIZE, "XR_UNKNOWN_RESULT_%d", value);
  }
#undef RWXR_RESULT_CASE
  return XR_SUCCESS;
}

static XrResult XRAPI_CALL StructureTypeToString(XrInstance, XrStructureType value, char buffer[]) {
#define RWXR_TYPE_CASE(name, val) \
  case name:                     \
    std::snprintf(buffer, XR_MAX_STRUCTURE_NAME_SIZE, "%s", #name); \
    return XR_SUCCESS;
  switch (value) {
    XR_LIST_ENUM_XrStructureType(RWXR_TYPE_CASE) default:
        std::snprintf(buffer, XR_MAX_STRUCTURE_NAME_SIZE, "XR_UNKNOWN_STRUCTURE_TYPE_%d", value);
  }
#undef RWXR_TYPE_CASE
  return XR_SUCCESS;
}

static XrResult XRAPI_CALL GetSystem(XrInstance instance, const XrSystemGetInfo* info,
                                     XrSystemId* out) {
  if (!ValidInstance(instance)) return XR_ERROR_HANDLE_INVALID;
  // An absent headset is reported as an unavailable form factor, while the instance itself can
  // still be created. That lets the application tell a missing headset from a missing runtime.
  if (info->formFactor != XR_FORM_FACTOR_HEAD_MOUNTED_DISPLAY || !R().headsetPresent)
    return XR_ERROR_FORM_FACTOR_UNAVAILABLE;
  *out = kSystemId;
  return XR_SUCCESS;
}

static XrResult XRAPI_CALL GetSystemProperties(XrInstance instance, XrSystemId system,
                                               XrSystemProperties* p) {
  if (!ValidInstance(instance)) return XR_ERROR_HANDLE_INVALID;
  if (system != kSystemId) return XR_ERROR_SYSTEM_INVALID;
  p->systemId = kSystemId;
  p->vendorId = 0x7e57;
  std::snprintf(p->systemName, XR_MAX_SYSTEM_NAME_SIZE, "%s", kSystemName);
  p->graphicsProperties.maxSwapchainImageWidth = 2048;
  p->graphicsProperties.maxSwapchainImageHeight = 2048;
  p->graphicsProperties.maxLayerCount = 16;
  p->trackingProperties.orientationTracking = XR_TRUE;
  p->trackingProperties.positionTracking = XR_TRUE;
  return XR_SUCCESS;
}

static XrResult XRAPI_CALL EnumerateViewConfigurations(XrInstance instance, XrSystemId system,
                                                       uint32_t capacity, uint32_t* count,
                                                       XrViewConfigurationType* out) {
  if (!ValidInstance(instance)) return XR_ERROR_HANDLE_INVALID;
  if (system != kSystemId) return XR_ERROR_SYSTEM_INVALID;
  *count = 1;
  if (capacity == 0) return XR_SUCCESS;
  out[0] = XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO;
  return XR_SUCCESS;
}

static XrResult XRAPI_CALL GetViewConfigurationProperties(XrInstance instance, XrSystemId system,
                                                          XrViewConfigurationType type,
                                                          XrViewConfigurationProperties* p) {
  if (!ValidInstance(instance)) return XR_ERROR_HANDLE_INVALID;
  if (system != kSystemId) return XR_ERROR_SYSTEM_INVALID;
  if (type != XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO)
    return XR_ERROR_VIEW_CONFIGURATION_TYPE_UNSUPPORTED;
  p->viewConfigurationType = type;
  // Declares that the application may submit a field of view other than the one LocateViews
  // returned.
  p->fovMutable = XR_TRUE;
  return XR_SUCCESS;
}

static XrResult XRAPI_CALL EnumerateViewConfigurationViews(XrInstance instance, XrSystemId system,
                                                           XrViewConfigurationType type,
                                                           uint32_t capacity, uint32_t* count,
                                                           XrViewConfigurationView* views) {
  if (!ValidInstance(instance)) return XR_ERROR_HANDLE_INVALID;
  if (system != kSystemId) return XR_ERROR_SYSTEM_INVALID;
  if (type != XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO)
    return XR_ERROR_VIEW_CONFIGURATION_TYPE_UNSUPPORTED;
  *count = 2;
  if (capacity == 0) return XR_SUCCESS;
  if (capacity < 2) return XR_ERROR_SIZE_INSUFFICIENT;
  for (int i = 0; i < 2; ++i) {
    // The recommended size is kept small, while the maximum matches the limit that CreateSwapchain
    // enforces. A sample count of 1 offers no multisampled images, in line with the plain 2D
    // textures created there.
    views[i].recommendedImageRectWidth = kViewWidth;
    views[i].recommendedImageRectHeight = kViewHeight;
    views[i].maxImageRectWidth = 2048;
    views[i].maxImageRectHeight = 2048;
    views[i].recommendedSwapchainSampleCount = 1;
    views[i].maxSwapchainSampleCount = 1;
  }
  return XR_SUCCESS;
}

static XrResult XRAPI_CALL EnumerateEnvironmentBlendModes(XrInstance instance, XrSystemId system,
                                                          XrViewConfigurationType, uint32_t capacity,
                                                          uint32_t* count,
                                                          XrEnvironmentBlendMode* out) {
  if (!ValidInstance(instance)) return XR_ERROR_HANDLE_INVALID;
  if (system != kSystemId) return XR_ERROR_SYSTEM_INVALID;
  *count = 1;
  if (capacity > 0) out[0] = XR_ENVIRONMENT_BLEND_MODE_OPAQUE;
  return XR_SUCCESS;
}

static XrResult XRAPI_CALL GetOpenGLGraphicsRequirements(XrInstance instance, XrSystemId system,
                                                         XrGraphicsRequirementsOpenGLKHR* req) {
  if (!ValidInstance(instance)) return XR_ERROR_HANDLE_INVALID;
  if (system != kSystemId) return XR_ERROR_SYSTEM_INVALID;
  req->minApiVersionSupported = XR_MAKE_VERSION(3, 3, 0);
  req->maxApiVersionSupported = XR_MAKE_VERSION(4, 6, 0);
  // Remembered because CreateSession refuses to run until this query has been made on the current
  // instance.
  R().requirementsQueried = true;
  return XR_SUCCESS;
}

// Checks the system, that no session exists, the requirements query and the graphics binding
// before changing anything. On success the session is created but not running: the application has
// to poll the READY event and then call xrBeginSession.
static XrResult XRAPI_CALL CreateSession(XrInstance instance, const XrSessionCreateInfo* info,
                                         XrSession* out) {
  Runtime& r = R();
  if (!ValidInstance(instance)) return XR_ERROR_HANDLE_INVALID;
  if (info->systemId != kSystemId) return XR_ERROR_SYSTEM_INVALID;
  if (r.session) return XR_ERROR_LIMIT_REACHED;
  if (!r.requirementsQueried) return XR_ERROR_GRAPHICS_REQUIREMENTS_CALL_MISSING;
  bool binding = false;
  // The graphics binding arrives in the chain of extension structures. It counts only if its
  // extension was enabled on the instance and its display and context are set, plus the function
  // loader for EGL; unrelated structures are passed over.
  for (auto* at = static_cast<const XrBaseInStructure*>(info->next); at; at = at->next) {
    if (at->type == XR_TYPE_GRAPHICS_BINDING_OPENGL_XLIB_KHR && r.openglEnabled) {
      const auto* b = reinterpret_cast<const XrGraphicsBindingOpenGLXlibKHR*>(at);
      binding = b->xDisplay && b->glxContext;
    }
    if (at->type == XR_TYPE_GRAPHICS_BINDING_EGL_MNDX && r.eglEnabled) {
      const auto* b = reinterpret_cast<const XrGraphicsBindingEGLMNDX*>(at);
      binding = b->display && b->context && b->getProcAddress;
    }
  }
  if (!binding) return XR_ERROR_GRAPHICS_DEVICE_INVALID;
  r.session = true;
  r.running = false;
  r.exitRequested = false;
  // Needed before queueing, because QueueState ignores a state equal to the current one. A former
  // session that ended in IDLE would otherwise swallow this session's IDLE event.
  r.state = XR_SESSION_STATE_UNKNOWN;
  r.frameWaited = r.frameBegun = false;
  r.stats.sessionAlive = 1;
  QueueState(XR_SESSION_STATE_IDLE);
  QueueState(XR_SESSION_STATE_READY);
  *out = SessionHandle();
  return XR_SUCCESS;
}

// The textures are deleted through OpenGL, so the application's context must still be current on
// the calling thread. The images have to go before the records, which hold the only list of their
// names.
static XrResult XRAPI_CALL DestroySession(XrSession session) {
  Runtime& r = R();
  if (!ValidSession(session)) return XR_ERROR_HANDLE_INVALID;
  r.session = false;
  r.running = false;
  for (auto& s : r.swapchains) glDeleteTextures(static_cast<GLsizei>(s->images.size()), s->images.data());
  r.swapchains.clear();
  r.spaces.clear();
  r.stats.sessionAlive = 0;
  return XR_SUCCESS;
}

// The state stays READY here; the first completed frame moves it on through StepPresence. The
// application must therefore start its frame loop before it is told to show anything.
static XrResult XRAPI_CALL BeginSession(XrSession session, const XrSessionBeginInfo* info) {
  Runtime& r = R();
  if (!ValidSession(session)) return XR_ERROR_HANDLE_INVALID;
  if (r.running) return XR_ERROR_SESSION_RUNNING;
  if (r.state != XR_SESSION_STATE_READY) return XR_ERROR_SESSION_NOT_READY;
  if (info->primaryViewConfigurationType != XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO)
    return XR_ERROR_VIEW_CONFIGURATION_TYPE_UNSUPPORTED;
  r.running = true;
  ++r.stats.sessionsBegun;
  return XR_SUCCESS;
}

// Accepted only after the STOPPING event. Clearing the frame flags lets a session that begins
// later start with a fresh xrWaitFrame, even if this one stopped halfway through a frame.
static XrResult XRAPI_CALL EndSession(XrSession session) {
  Runtime& r = R();
  if (!ValidSession(session)) return XR_ERROR_HANDLE_INVALID;
  if (!r.running) return XR_ERROR_SESSION_NOT_RUNNING;
  if (r.state != XR_SESSION_STATE_STOPPING) return XR_ERROR_SESSION_NOT_STOPPING;
  r.running = false;
  r.frameWaited = r.frameBegun = false;
  ++r.stats.sessionsEnded;
  QueueState(XR_SESSION_STATE_IDLE);
  // EXITING tells the application to destroy the session and quit; without an exit request the
  // session rests in IDLE.
  if (r.exitRequested) QueueState(XR_SESSION_STATE_EXITING);
  return XR_SUCCESS;
}

static XrResult XRAPI_CALL RequestExitSession(XrSession session) {
  if (!ValidSession(session)) return XR_ERROR_HANDLE_INVALID;
  // The application can ask to leave only while the session runs; it still has to finish with
  // xrEndSession once it polls STOPPING.
  if (!R().running) return XR_ERROR_SESSION_NOT_RUNNING;
  BeginStopping();
  return XR_SUCCESS;
}

static XrResult XRAPI_CALL EnumerateReferenceSpaces(XrSession session, uint32_t capacity,
                                                    uint32_t* count, XrReferenceSpaceType* out) {
  if (!ValidSession(session)) return XR_ERROR_HANDLE_INVALID;
  const XrReferenceSpaceType types[] = {XR_REFERENCE_SPACE_TYPE_VIEW, XR_REFERENCE_SPACE_TYPE_LOCAL,
                                        XR_REFERENCE_SPACE_TYPE_STAGE};
  *count = 3;
  if (capacity == 0) return XR_SUCCESS;
  if (capacity < 3) return XR_ERROR_SIZE_INSUFFICIENT;
  std::copy(types, types + 3, out);
  return XR_SUCCESS;
}

static XrResult XRAPI_CALL CreateReferenceSpace(XrSession session,
                                                const XrReferenceSpaceCreateInfo* info,
                                                XrSpace* out) {
  Runtime& r = R();
  if (!ValidSession(session)) return XR_ERROR_HANDLE_INVALID;
  if (info->referenceSpaceType != XR_REFERENCE_SPACE_TYPE_VIEW &&
      info->referenceSpaceType != XR_REFERENCE_SPACE_TYPE_LOCAL &&
      info->referenceSpaceType != XR_REFERENCE_SPACE_TYPE_STAGE)
    return XR_ERROR_REFERENCE_SPACE_UNSUPPORTED;
  auto s = std::make_unique<SpaceRec>();
  s->kind = SpaceKind::Reference;
  s->reference = info->referenceSpaceType;
  // The offset is kept apart from the reference itself, so a VIEW space goes on following the
  // scripted head after it was created.
  s->offset = FromXr(info->poseInReferenceSpace);
  *out = reinterpret_cast<XrSpace>(s.get());
  r.spaces.push_back(std::move(s));
  return XR_SUCCESS;
}

static XrResult XRAPI_CALL CreateActionSpace(XrSession session, const XrActionSpaceCreateInfo* info,
                                             XrSpace* out) {
  Runtime& r = R();
  if (!ValidSession(session)) return XR_ERROR_HANDLE_INVALID;
  ActionRec* a = Find(r.actions, info->action);
  if (!a) return XR_ERROR_HANDLE_INVALID;
  // Only pose actions describe a place. The subaction is stored unchecked; one the action did not
  // declare shows up later as a space without a pose.
  if (a->type != XR_ACTION_TYPE_POSE_INPUT) return XR_ERROR_ACTION_TYPE_MISMATCH;
  auto s = std::make_unique<SpaceRec>();
  s->kind = SpaceKind::Action;
  s->action = a;
  s->subaction = info->subactionPath;
  s->offset = FromXr(info->poseInActionSpace);
  *out = reinterpret_cast<XrSpace>(s.get());
  r.spaces.push_back(std::move(s));
  return XR_SUCCESS;
}

static XrResult XRAPI_CALL DestroySpace(XrSpace space) {
  auto& list = R().spaces;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (reinterpret_cast<XrSpace>(it->get()) == space) {
      list.erase(it);
      return XR_SUCCESS;
    }
  return XR_ERROR_HANDLE_INVALID;
}

}  // extern "C"

namespace {
// Where a space is in the stage, or false when it has no pose now (an unbound controller).
bool SpaceInStage(const SpaceRec& s, Pose& out) {
  Runtime& r = R();
  // Starts as the identity, which is already right for STAGE, since every pose here is measured in
  // the stage. VIEW follows the head, and LOCAL sits at a fixed 1.6 m height that does not follow
  // it.
  Pose base;
  if (s.kind == SpaceKind::Reference) {
    if (s.reference == XR_REFERENCE_SPACE_TYPE_VIEW) base = r.head;
    if (s.reference == XR_REFERENCE_SPACE_TYPE_LOCAL) base = Pose{{}, {0, 1.6f, 0}};
  } else {
    std::vector<const BindingRec*> bindings;
    if (!BindingsFor(s.action, s.subaction, bindings) || bindings.empty()) return false;
    // With several matching bindings the first one suggested decides the pose, so a space created
    // without a subaction follows the hand bound first.
    const BindingRec& b = *bindings.front();
    const int hand = HandOfPath(b.path);
    if (hand < 0 || !r.controllers[hand].active) return false;
    const std::string comp = Component(b.path);
    // Any pose component other than "aim/pose" reads the grip pose.
    base = FromControl(comp == "aim/pose" ? r.controllers[hand].aim : r.controllers[hand].grip);
  }
  out = Compose(base, s.offset);
  return true;
}
}  // namespace

extern "C" {

// Places both spaces in the stage and expresses one in the other. The requested time is ignored,
// so the answer is the pose scripted at the moment of the call. With the default head, VIEW
// located in LOCAL is the origin: (0, 1.6, 0) seen from (0, 1.6, 0).
static XrResult XRAPI_CALL LocateSpace(XrSpace space, XrSpace baseSpace, XrTime,
                                       XrSpaceLocation* location) {
  Runtime& r = R();
  SpaceRec* s = Find(r.spaces, space);
  SpaceRec* b = Find(r.spaces, baseSpace);
  if (!s || !b) return XR_ERROR_HANDLE_INVALID;
  Pose ps, pb;
  if (!SpaceInStage(*s, ps) || !SpaceInStage(*b, pb)) {
    // A missing pose is not an error in OpenXR: the call succeeds and the cleared flags say the
    // pose must not be used. A switched-off controller is reported this way.
    location->locationFlags = 0;
    return XR_SUCCESS;
  }
  location->pose = ToXr(Compose(Inverse(pb), ps));
  location->locationFlags = XR_SPACE_LOCATION_ORIENTATION_VALID_BIT |
                            XR_SPACE_LOCATION_POSITION_VALID_BIT |
                            XR_SPACE_LOCATION_ORIENTATION_TRACKED_BIT |
                            XR_SPACE_LOCATION_POSITION_TRACKED_BIT;
  return XR_SUCCESS;
}

static XrResult XRAPI_CALL EnumerateSwapchainFormats(XrSession session, uint32_t capacity,
                                                     uint32_t* count, int64_t* formats) {
  if (!ValidSession(session)) return XR_ERROR_HANDLE_INVALID;
  // OpenXR lists formats in the runtime's order of preference, so sRGB comes first.
  // CreateSwapchain accepts exactly these two.
  const int64_t offered[] = {GL_SRGB8_ALPHA8, GL_RGBA8};
  *count = 2;
  if (capacity == 0) return XR_SUCCESS;
  if (capacity < 2) return XR_ERROR_SIZE_INSUFFICIENT;
  std::copy(offered, offered + 2, formats);
  return XR_SUCCESS;
}

// Creates real OpenGL textures, so the application's context must be current on the calling
// thread. Sizes of 0 or above 2048 are refused, the latter being the maximum the runtime reports.
static XrResult XRAPI_CALL CreateSwapchain(XrSession session, const XrSwapchainCreateInfo* info,
                                           XrSwapchain* out) {
  Runtime& r = R();
  if (!ValidSession(session)) return XR_ERROR_HANDLE_INVALID;
  if (info->format != GL_SRGB8_ALPHA8 && info->format != GL_RGBA8)
    return XR_ERROR_SWAPCHAIN_FORMAT_UNSUPPORTED;
  if (info->width == 0 || info->height == 0 || info->width > 2048 || info->height > 2048)
    return XR_ERROR_SIZE_INSUFFICIENT;
  auto s = std::make_unique<SwapchainRec>();
  s->width = info->width;
  s->height = info->height;
  s->images.resize(kImagesPerSwapchain);
  glGenTextures(kImagesPerSwapchain, s->images.data());
  for (GLuint t : s->images) {
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(info->format), static_cast<GLsizei>(info->width),
                 static_cast<GLsizei>(info->height), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Each texture has just its base level, and OpenGL's default minifying filter expects mipmaps.
    // Without this setting the texture would be incomplete and could not be sampled properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  *out = reinterpret_cast<XrSwapchain>(s.get());
  r.swapchains.push_back(std::move(s));
  return XR_SUCCESS;
}

static XrResult XRAPI_CALL DestroySwapchain(XrSwapchain swapchain) {
  auto& list = R().swapchains;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (reinterpret_cast<XrSwapchain>(it->get()) == swapchain) {
      // The texture names must be read before the record is erased, as it owns the array that
      // holds them.
      glDeleteTextures(static_cast<GLsizei>((*it)->images.size()), (*it)->images.data());
      list.erase(it);
      return XR_SUCCESS;
    }
  return XR_ERROR_HANDLE_INVALID;
}

static XrResult XRAPI_CALL EnumerateSwapchainImages(XrSwapchain swapchain, uint32_t capacity,
                                                    uint32_t* count,
                                                    XrSwapchainImageBaseHeader* images) {
  SwapchainRec* s = Find(R().swapchains, swapchain);
  if (!s) return XR_ERROR_HANDLE_INVALID;
  *count = static_cast<uint32_t>(s->images.size());
  if (capacity == 0) return XR_SUCCESS;
  if (capacity < s->images.size()) return XR_ERROR_SIZE_INSUFFICIENT;
  auto* gl = reinterpret_cast<XrSwapchainImageOpenGLKHR*>(images);
  for (size_t i = 0; i < s->images.size(); ++i) {
    // The caller must set the type of every element beforehand. This check guards the cast above,
    // since another graphics API's image structure has a different layout.
    if (gl[i].type != XR_TYPE_SWAPCHAIN_IMAGE_OPENGL_KHR) return XR_ERROR_VALIDATION_FAILURE;
    gl[i].image = s->images[i];
  }
  return XR_SUCCESS;
}

// Hands out the images in turn, 0, 1, 2 and then 0 again. Just one image per swapchain may be held
// at a time, and it has to pass through wait and release before the next acquire.
static XrResult XRAPI_CALL AcquireSwapchainImage(XrSwapchain swapchain,
                                                 const XrSwapchainImageAcquireInfo*,
                                                 uint32_t* index) {
  SwapchainRec* s = Find(R().swapchains, swapchain);
  if (!s) return XR_ERROR_HANDLE_INVALID;
  if (s->acquired >= 0) return CallOrder("an image was acquired twice without a release");
  s->acquired = s->next;
  s->next = (s->next + 1) % static_cast<int>(s->images.size());
  s->waited = false;
  *index = static_cast<uint32_t>(s->acquired);
  return XR_SUCCESS;
}

static XrResult XRAPI_CALL WaitSwapchainImage(XrSwapchain swapchain,
                                              const XrSwapchainImageWaitInfo*) {
  SwapchainRec* s = Find(R().swapchains, swapchain);
  if (!s) return XR_ERROR_HANDLE_INVALID;
  if (s->acquired < 0) return CallOrder("wait on a swapchain without an acquired image");
  // Nothing is really waited for; the flag exists so that ReleaseSwapchainImage can verify that
  // the application made this call.
  s->waited = true;
  return XR_SUCCESS;
}

static XrResult XRAPI_CALL ReleaseSwapchainImage(XrSwapchain swapchain,
                                                 const XrSwapchainImageReleaseInfo*) {
  SwapchainRec* s = Find(R().swapchains, swapchain);
  if (!s) return XR_ERROR_HANDLE_INVALID;
  if (s->acquired < 0 || !s->waited) return CallOrder("release of an image not acquired and waited");
  s->acquired = -1;
  s->waited = false;
  // EndFrame reads this to decide whether the eye was drawn for the current frame.
  s->releasedSinceEnd = true;
  return XR_SUCCESS;
}

// Advances the simulated clock and returns at once. With the starting time 1000000000 and period
// 11111111, the first call moves now to 1011111111 and predicts display at 1022222222, one period
// later.
static XrResult XRAPI_CALL WaitFrame(XrSession session, const XrFrameWaitInfo*, XrFrameState* st) {
  Runtime& r = R();
  if (!ValidSession(session)) return XR_ERROR_HANDLE_INVALID;
  if (!r.running) return XR_ERROR_SESSION_NOT_RUNNING;
  if (r.frameWaited) return CallOrder("xrWaitFrame twice without xrBeginFrame");
  r.now += r.period;
  r.frameWaited = true;
  ++r.stats.framesWaited;
  st->predictedDisplayTime = r.now + r.period;
  st->predictedDisplayPeriod = r.period;
  // Pictures are wanted in VISIBLE and FOCUSED only, so an application that obeys this submits no
  // layers while the session starts up or the headset is off.
  st->shouldRender = r.state == XR_SESSION_STATE_VISIBLE || r.state == XR_SESSION_STATE_FOCUSED;
  return XR_SUCCESS;
}

static XrResult XRAPI_CALL BeginFrame(XrSession session, const XrFrameBeginInfo*) {
  Runtime& r = R();
  if (!ValidSession(session)) return XR_ERROR_HANDLE_INVALID;
  if (!r.running) return XR_ERROR_SESSION_NOT_RUNNING;
  if (!r.frameWaited) return CallOrder("xrBeginFrame without xrWaitFrame");
  // A frame begun earlier and never ended is dropped in favour of this one. XR_FRAME_DISCARDED is
  // a success code, so the new frame is open and can be ended as usual.
  const bool discarded = r.frameBegun;
  r.frameWaited = false;
  r.frameBegun = true;
  return discarded ? XR_FRAME_DISCARDED : XR_SUCCESS;
}

// Closes the frame, checks the submitted projection layers, counts a picture for both eyes and
// lets the session take its next step. A frame without layers is valid and counted separately;
// layers of other types are skipped.
static XrResult XRAPI_CALL EndFrame(XrSession session, const XrFrameEndInfo* info) {
  Runtime& r = R();
  if (!ValidSession(session)) return XR_ERROR_HANDLE_INVALID;
  if (!r.running) return XR_ERROR_SESSION_NOT_RUNNING;
  if (!r.frameBegun) return CallOrder("xrEndFrame without xrBeginFrame");
  if (info->environmentBlendMode != XR_ENVIRONMENT_BLEND_MODE_OPAQUE)
    return XR_ERROR_ENVIRONMENT_BLEND_MODE_UNSUPPORTED;
  r.frameBegun = false;
  ++r.stats.framesEnded;
  if (info->layerCount == 0) ++r.stats.framesEndedWithoutLayers;
  for (uint32_t i = 0; i < info->layerCount; ++i) {
    if (info->layers[i]->type != XR_TYPE_COMPOSITION_LAYER_PROJECTION) continue;
    const auto* layer = reinterpret_cast<const XrCompositionLayerProjection*>(info->layers[i]);
    if (!Find(r.spaces, layer->space)) return XR_ERROR_HANDLE_INVALID;
    if (layer->viewCount != 2) return XR_ERROR_VALIDATION_FAILURE;
    bool both = true;
    for (uint32_t v = 0; v < 2; ++v) {
      SwapchainRec* s = Find(r.swapchains, layer->views[v].subImage.swapchain);
      if (!s) return XR_ERROR_HANDLE_INVALID;
      // An image still held by the application may be half drawn, so submitting its swapchain
      // counts as a call order error.
      if (s->acquired >= 0) return CallOrder("a layer uses a swapchain whose image is not released");
      // Both views must point at swapchains released since the previous frame ended; one stale eye
      // is enough for the frame not to be counted.
      both = both && s->releasedSinceEnd;
    }
    if (both) ++r.stats.framesWithBothEyes;
  }
  for (auto& s : r.swapchains) s->releasedSinceEnd = false;
  // The state moves after the frame is complete, so shouldRender stays true to what the
  // application was told for this frame, and the change takes effect from the next xrWaitFrame.
  StepPresence();
  return XR_SUCCESS;
}

static XrResult XRAPI_CALL LocateViews(XrSession session, const XrViewLocateInfo* info,
                                       XrViewState* state, uint32_t capacity, uint32_t* count,
                                       XrView* views) {
  Runtime& r = R();
  if (!ValidSession(session)) return XR_ERROR_HANDLE_INVALID;
  SpaceRec* base = Find(r.spaces, info->space);
  if (!base) return XR_ERROR_HANDLE_INVALID;
  *count = 2;
  if (capacity == 0) return XR_SUCCESS;
  if (capacity < 2) return XR_ERROR_SIZE_INSUFFICIENT;
  Pose pb;
  SpaceInStage(*base, pb);
  for (int i = 0; i < 2; ++i) {
    // The eyes are offset along the head's own x axis, so they turn with the head. View 0 is the
    // left eye: the default head gives it (-0.032, 1.6, 0) in the stage.
    const Pose eye = Compose(r.head, Pose{{}, {i == 0 ? -kHalfIpd : kHalfIpd, 0, 0}});
    views[i].pose = ToXr(Compose(Inverse(pb), eye));
    // The order is left, right, up, down, with left and down negative: a symmetric view of 45
    // degrees to each side.
    views[i].fov = {-kHalfFov, kHalfFov, kHalfFov, -kHalfFov};
  }
  state->viewStateFlags = XR_VIEW_STATE_ORIENTATION_VALID_BIT | XR_VIEW_STATE_POSITION_VALID_BIT |
                          XR_VIEW_STATE_ORIENTATION_TRACKED_BIT | XR_VIEW_STATE_POSITION_TRACKED_BIT;
  return XR_SUCCESS;
}

static XrResult XRAPI_CALL StringToPath(XrInstance instance, const char* s, XrPath* out) {
  if (!ValidInstance(instance)) return XR_ERROR_HANDLE_INVALID;
  // Checks no more than the leading slash; a path that names nothing real still gets a number, and
  // unusable ones are rejected when bindings are suggested.
  if (!s || s[0] != '/') return XR_ERROR_PATH_FORMAT_INVALID;
  *out = Intern(s);
  return XR_SUCCESS;
}

static XrResult XRAPI_CALL PathToString(XrInstance instance, XrPath path, uint32_t capacity,
                                        uint32_t* count, char* buffer) {
  if (!ValidInstance(instance)) return XR_ERROR_HANDLE_INVALID;
  const std::string* s = PathString(path);
  if (!s) return XR_ERROR_PATH_INVALID;
  *count = static_cast<uint32_t>(s->size() + 1);
  if (capacity == 0) return XR_SUCCESS;
  if (capacity < *count) return XR_ERROR_SIZE_INSUFFICIENT;
  std::memcpy(buffer, s->c_str(), *count);
  return XR_SUCCESS;
}

static XrResult XRAPI_CALL CreateActionSet(XrInstance instance, const XrActionSetCreateInfo* info,
                                           XrActionSet* out) {
  if (!ValidInstance(instance)) return XR_ERROR_HANDLE_INVALID;
  auto set = std::make_unique<ActionSetRec>();
  set->name = info->actionSetName;
  *out = reinterpret_cast<XrActionSet>(set.get());
  R().actionSets.push_back(std::move(set));
  return XR_SUCCESS;
}

static XrResult XRAPI_CALL DestroyActionSet(XrActionSet set) {
  auto& list = R().actionSets;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (reinterpret_cast<XrActionSet>(it->get()) == set) {
      list.erase(it);
      return XR_SUCCESS;
    }
  return XR_ERROR_HANDLE_INVALID;
}

static XrResult XRAPI_CALL CreateAction(XrActionSet set, const XrActionCreateInfo* info,
                                        XrAction* out) {
  Runtime& r = R();
  ActionSetRec* s = Find(r.actionSets, set);
  if (!s) return XR_ERROR_HANDLE_INVALID;
  // OpenXR freezes a set once it is attached to a session, so all actions must be created before
  // that.
  if (s->attached) return XR_ERROR_ACTIONSETS_ALREADY_ATTACHED;
  auto a = std::make_unique<ActionRec>();
  a->set = s;
  a->name = info->actionName;
  a->type = info->actionType;
  // Copies the paths, since the caller's array need not outlive the call. Without any, a later
  // query that names a hand is refused by BindingsFor.
  a->subactions.assign(info->subactionPaths, info->subactionPaths + info->countSubactionPaths);
  *out = reinterpret_cast<XrAction>(a.get());
  r.actions.push_back(std::move(a));
  return XR_SUCCESS;
}

static XrResult XRAPI_CALL DestroyAction(XrAction action) {
  auto& list = R().actions;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (reinterpret_cast<XrAction>(it->get()) == action) {
      list.erase(it);
      return XR_SUCCESS;
    }
  return XR_ERROR_HANDLE_INVALID;
}

// Stores the bindings that the application proposes for one controller profile. They are gathered
// in a local list first, so a bad entry leaves earlier suggestions untouched, and a successful
// call replaces the former list for that profile instead of adding to it.
static XrResult XRAPI_CALL SuggestInteractionProfileBindings(
    XrInstance instance, const XrInteractionProfileSuggestedBinding* info) {
  Runtime& r = R();
  if (!ValidInstance(instance)) return XR_ERROR_HANDLE_INVALID;
  const std::string* profile = PathString(info->interactionProfile);
  if (!profile || profile->rfind("/interaction_profiles/", 0) != 0)
    return XR_ERROR_PATH_UNSUPPORTED;
  std::vector<BindingRec> bindings;
  for (uint32_t i = 0; i < info->countSuggestedBindings; ++i) {
    ActionRec* a = Find(r.actions, info->suggestedBindings[i].action);
    const std::string* path = PathString(info->suggestedBindings[i].binding);
    if (!a) return XR_ERROR_HANDLE_INVALID;
    // Paths outside the two hands are refused here, so the stored bindings always yield a hand
    // index of 0 or 1.
    if (!path || HandOfPath(*path) < 0) return XR_ERROR_PATH_UNSUPPORTED;
    if (a->set->attached) return XR_ERROR_ACTIONSETS_ALREADY_ATTACHED;
    bindings.push_back({a, *path});
  }
  r.suggested[*profile] = std::move(bindings);
  return XR_SUCCESS;
}

static XrResult XRAPI_CALL AttachSessionActionSets(XrSession session,
                                                   const XrSessionActionSetsAttachInfo* info) {
  Runtime& r = R();
  if (!ValidSession(session)) return XR_ERROR_HANDLE_INVALID;
  if (!r.profile.empty()) return XR_ERROR_ACTIONSETS_ALREADY_ATTACHED;
  for (uint32_t i = 0; i < info->countActionSets; ++i) {
    ActionSetRec* s = Find(r.actionSets, info->actionSets[i]);
    if (!s) return XR_ERROR_HANDLE_INVALID;
    s->attached = true;
  }
  // The preferred profile wins if the application suggested bindings for it. Otherwise the first
  // by name is taken, as the map is sorted, which keeps the choice the same from run to run.
  if (r.suggested.count(r.preferredProfile))
    r.profile = r.preferredProfile;
  else if (!r.suggested.empty())
    r.profile = r.suggested.begin()->first;
  std::snprintf(r.stats.interactionProfile, sizeof r.stats.interactionProfile, "%s",
                r.profile.c_str());
  // Tells the application to ask for the current profile again; without any suggestions there is
  // no profile to announce.
  if (!r.profile.empty()) {
    XrEventDataBuffer buffer{};
    auto* e = reinterpret_cast<XrEventDataInteractionProfileChanged*>(&buffer);
    e->type = XR_TYPE_EVENT_DATA_INTERACTION_PROFILE_CHANGED;
    e->session = SessionHandle();
    r.events.push_back(buffer);
  }
  return XR_SUCCESS;
}

static XrResult XRAPI_CALL GetCurrentInteractionProfile(XrSession session, XrPath topLevelUserPath,
                                                        XrInteractionProfileState* out) {
  Runtime& r = R();
  if (!ValidSession(session)) return XR_ERROR_HANDLE_INVALID;
  if (!PathString(topLevelUserPath)) return XR_ERROR_PATH_INVALID;
  // Both hands share one profile, so the user path is checked but does not affect the answer.
  // Interning returns the number the application got if it already asked for the same string.
  out->interactionProfile = r.profile.empty() ? XR_NULL_PATH : Intern(r.profile);
  return XR_SUCCESS;
}

// Takes the snapshot that the action queries read until the next sync. Every listed set is checked
// before anything is copied.
static XrResult XRAPI_CALL SyncActions(XrSession session, const XrActionsSyncInfo* info) {
  Runtime& r = R();
  if (!ValidSession(session)) return XR_ERROR_HANDLE_INVALID;
  for (uint32_t i = 0; i < info->countActiveActionSets; ++i) {
    ActionSetRec* s = Find(r.actionSets, info->activeActionSets[i].actionSet);
    if (!s) return XR_ERROR_HANDLE_INVALID;
    if (!s->attached) return XR_ERROR_ACTIONSET_NOT_ATTACHED;
  }
  ++r.stats.syncs;
  r.syncedFocused = r.state == XR_SESSION_STATE_FOCUSED;
  // A success code rather than a failure. The old snapshot stays in place, but with syncedFocused
  // false ReadAction reports every action as inactive, so a held button reads as released when
  // focus goes.
  if (!r.syncedFocused) return XR_SESSION_NOT_FOCUSED;
  r.synced[0] = r.controllers[0];
  r.synced[1] = r.controllers[1];
  return XR_SUCCESS;
}

}  // extern "C"

namespace {
// Common part of the four state queries: it validates the action, then calls read once per binding
// on an active hand, and the caller's function merges the values. The active flag turns true if at
// least one such hand was found.
template <class Fn>
XrResult ReadAction(XrSession session, const XrActionStateGetInfo* info, XrActionType type,
                    bool& active, Fn&& read) {
  Runtime& r = R();
  if (!ValidSession(session)) return XR_ERROR_HANDLE_INVALID;
  ActionRec* a = Find(r.actions, info->action);
  if (!a) return XR_ERROR_HANDLE_INVALID;
  if (a->type != type) return XR_ERROR_ACTION_TYPE_MISMATCH;
  if (!a->set->attached) return XR_ERROR_ACTIONSET_NOT_ATTACHED;
  std::vector<const BindingRec*> bindings;
  // A hand that the action did not declare is an error. A query without a hand that finds no
  // suggestions is just inactive.
  if (!BindingsFor(a, info->subactionPath, bindings) && info->subactionPath != XR_NULL_PATH)
    return XR_ERROR_PATH_UNSUPPORTED;
  active = false;
  for (const BindingRec* b : bindings) {
    const int hand = HandOfPath(b->path);
    if (hand < 0 || !r.syncedFocused || !r.synced[hand].active) continue;
    active = true;
    read(r.synced[hand], Component(b->path));
  }
  return XR_SUCCESS;
}
}  // namespace

extern "C" {

static XrResult XRAPI_CALL GetActionStateBoolean(XrSession session, const XrActionStateGetInfo* info,
                                                 XrActionStateBoolean* out) {
  bool value = false;
  bool active = false;
  const XrResult res = ReadAction(session, info, XR_ACTION_TYPE_BOOLEAN_INPUT, active,
                                  [&](const RwxrController& c, const std::string& comp) {
                                    // Pressed if at least one bound input is pressed.
                                    value = value || FloatOf(c, comp) > 0.5f;
                                  });
  // Passes a failed check on before the output is written.
  if (XR_FAILED(res)) return res;
  out->isActive = active;
  out->currentState = out->isActive && value;
  out->changedSinceLastSync = XR_FALSE;
  out->lastChangeTime = 0;
  return XR_SUCCESS;
}

static XrResult XRAPI_CALL GetActionStateFloat(XrSession session, const XrActionStateGetInfo* info,
                                               XrActionStateFloat* out) {
  float value = 0;
  bool active = false;
  const XrResult res = ReadAction(session, info, XR_ACTION_TYPE_FLOAT_INPUT, active,
                                  [&](const RwxrController& c, const std::string& comp) {
                                    // The largest bound value wins: a left trigger at 0.2 and a
                                    // right one at 0.7, queried without a hand, read as 0.7.
                                    value = std::max(value, FloatOf(c, comp));
                                  });
  if (XR_FAILED(res)) return res;
  out->isActive = active;
  out->currentState = out->isActive ? value : 0;
  out->changedSinceLastSync = XR_FALSE;
  out->lastChangeTime = 0;
  return XR_SUCCESS;
}

static XrResult XRAPI_CALL GetActionStateVector2f(XrSession session,
                                                  const XrActionStateGetInfo* info,
                                                  XrActionStateVector2f* out) {
  float x = 0, y = 0;
  bool active = false;
  const XrResult res = ReadAction(session, info, XR_ACTION_TYPE_VECTOR2F_INPUT, active,
                                  [&](const RwxrController& c, const std::string& comp) {
                                    if (comp != "thumbstick" && comp != "trackpad") return;
                                    // The stick pushed furthest wins as a whole, so x and y are
                                    // not mixed from two hands. Squared lengths suffice for
                                    // comparing: (0.3, 0.4) gives 0.25 and loses to (0.6, 0) with
                                    // 0.36.
                                    if (c.thumbstick[0] * c.thumbstick[0] +
                                            c.thumbstick[1] * c.thumbstick[1] >
                                        x * x + y * y) {
                                      x = c.thumbstick[0];
                                      y = c.thumbstick[1];
                                    }
                                  });
  if (XR_FAILED(res)) return res;
  out->isActive = active;
  out->currentState = {out->isActive ? x : 0, out->isActive ? y : 0};
  out->changedSinceLastSync = XR_FALSE;
  out->lastChangeTime = 0;
  return XR_SUCCESS;
}

static XrResult XRAPI_CALL GetActionStatePose(XrSession session, const XrActionStateGetInfo* info,
                                              XrActionStatePose* out) {
  bool active = false;
  const XrResult res = ReadAction(session, info, XR_ACTION_TYPE_POSE_INPUT, active,
                                  [](const RwxrController&, const std::string&) {});
  if (XR_FAILED(res)) return res;
  out->isActive = active;
  return XR_SUCCESS;
}

// Vibrates nothing but records the strength and duration per hand for the test. Without focus it
// records nothing and returns a success code; without a matching binding it succeeds and records
// nothing either.
static XrResult XRAPI_CALL ApplyHapticFeedback(XrSession session, const XrHapticActionInfo* info,
                                               const XrHapticBaseHeader* feedback) {
  Runtime& r = R();
  if (!ValidSession(session)) return XR_ERROR_HANDLE_INVALID;
  ActionRec* a = Find(r.actions, info->action);
  if (!a) return XR_ERROR_HANDLE_INVALID;
  if (a->type != XR_ACTION_TYPE_VIBRATION_OUTPUT) return XR_ERROR_ACTION_TYPE_MISMATCH;
  if (feedback->type != XR_TYPE_HAPTIC_VIBRATION) return XR_ERROR_VALIDATION_FAILURE;
  const auto* v = reinterpret_cast<const XrHapticVibration*>(feedback);
  std::vector<const BindingRec*> bindings;
  BindingsFor(a, info->subactionPath, bindings);
  if (r.state != XR_SESSION_STATE_FOCUSED) return XR_SESSION_NOT_FOCUSED;
  for (const BindingRec* b : bindings) {
    const int hand = HandOfPath(b->path);
    if (hand < 0) continue;
    // Counted per binding, so a request without a subaction reaches each hand that the action is
    // bound to.
    ++r.stats.hapticsApplied[hand];
    r.stats.lastAmplitude[hand] = v->amplitude;
    r.stats.lastDurationNs[hand] = v->duration;
  }
  return XR_SUCCESS;
}

static XrResult XRAPI_CALL StopHapticFeedback(XrSession session, const XrHapticActionInfo* info) {
  Runtime& r = R();
  if (!ValidSession(session)) return XR_ERROR_HANDLE_INVALID;
  ActionRec* a = Find(r.actions, info->action);
  if (!a) return XR_ERROR_HANDLE_INVALID;
  std::vector<const BindingRec*> bindings;
  BindingsFor(a, info->subactionPath, bindings);
  if (r.state != XR_SESSION_STATE_FOCUSED) return XR_SESSION_NOT_FOCUSED;
  for (const BindingRec* b : bindings) {
    const int hand = HandOfPath(b->path);
    // Counts the explicit stop calls; a vibration that would run out by its own duration does not
    // show here.
    if (hand >= 0) ++r.stats.hapticsStopped[hand];
  }
  return XR_SUCCESS;
}

// The only way from the loader to the functions above, which are static and not exported. A
// function added to the runtime stays unreachable until it has a row in this table.
static XrResult XRAPI_CALL GetInstanceProcAddr(XrInstance instance, const char* name,
                                               PFN_xrVoidFunction* function) {
  struct Entry {
    const char* name;
    PFN_xrVoidFunction fn;
    // Marks the functions that may be looked up with a null instance, which are those needed
    // before an instance can exist.
    bool beforeInstance;
  };
#define RWXR_FN(api, impl, early) {#api, reinterpret_cast<PFN_xrVoidFunction>(impl), early}
  static const Entry table[] = {
      RWXR_FN(xrGetInstanceProcAddr, GetInstanceProcAddr, true),
      RWXR_FN(xrEnumerateInstanceExtensionProperties, EnumerateInstanceExtensionProperties, true),
      RWXR_FN(xrCreateInstance, CreateInstance, true),
      RWXR_FN(xrDestroyInstance, DestroyInstance, false),
      RWXR_FN(xrGetInstanceProperties, GetInstanceProperties, false),
      RWXR_FN(xrPollEvent, PollEvent, false),
      RWXR_FN(xrResultToString, ResultToString, false),
      RWXR_FN(xrStructureTypeToString, StructureTypeToString, false),
      RWXR_FN(xrGetSystem, GetSystem, false),
      RWXR_FN(xrGetSystemProperties, GetSystemProperties, false),
      RWXR_FN(xrEnumerateViewConfigurations, EnumerateViewConfigurations, false),
      RWXR_FN(xrGetViewConfigurationProperties, GetViewConfigurationProperties, false),
      RWXR_FN(xrEnumerateViewConfigurationViews, EnumerateViewConfigurationViews, false),
      RWXR_FN(xrEnumerateEnvironmentBlendModes, EnumerateEnvironmentBlendModes, false),
      RWXR_FN(xrGetOpenGLGraphicsRequirementsKHR, GetOpenGLGraphicsRequirements, false),
      RWXR_FN(xrCreateSession, CreateSession, false),
      RWXR_FN(xrDestroySession, DestroySession, false),
      RWXR_FN(xrBeginSession, BeginSession, false),
      RWXR_FN(xrEndSession, EndSession, false),
      RWXR_FN(xrRequestExitSession, RequestExitSession, false),
      RWXR_FN(xrEnumerateReferenceSpaces, EnumerateReferenceSpaces, false),
      RWXR_FN(xrCreateReferenceSpace, CreateReferenceSpace, false),
      RWXR_FN(xrCreateActionSpace, CreateActionSpace, false),
      RWXR_FN(xrDestroySpace, DestroySpace, false),
      RWXR_FN(xrLocateSpace, LocateSpace, false),
      RWXR_FN(xrEnumerateSwapchainFormats, EnumerateSwapchainFormats, false),
      RWXR_FN(xrCreateSwapchain, CreateSwapchain, false),
      RWXR_FN(xrDestroySwapchain, DestroySwapchain, false),
      RWXR_FN(xrEnumerateSwapchainImages, EnumerateSwapchainImages, false),
      RWXR_FN(xrAcquireSwapchainImage, AcquireSwapchainImage, false),
      RWXR_FN(xrWaitSwapchainImage, WaitSwapchainImage, false),
      RWXR_FN(xrReleaseSwapchainImage, ReleaseSwapchainImage, false),
      RWXR_FN(xrWaitFrame, WaitFrame, false),
      RWXR_FN(xrBeginFrame, BeginFrame, false),
      RWXR_FN(xrEndFrame, EndFrame, false),
      RWXR_FN(xrLocateViews, LocateViews, false),
      RWXR_FN(xrStringToPath, StringToPath, false),
      RWXR_FN(xrPathToString, PathToString, false),
      RWXR_FN(xrCreateActionSet, CreateActionSet, false),
      RWXR_FN(xrDestroyActionSet, DestroyActionSet, false),
      RWXR_FN(xrCreateAction, CreateAction, false),
      RWXR_FN(xrDestroyAction, DestroyAction, false),
      RWXR_FN(xrSuggestInteractionProfileBindings, SuggestInteractionProfileBindings, false),
      RWXR_FN(xrAttachSessionActionSets, AttachSessionActionSets, false),
      RWXR_FN(xrGetCurrentInteractionProfile, GetCurrentInteractionProfile, false),
      RWXR_FN(xrSyncActions, SyncActions, false),
      RWXR_FN(xrGetActionStateBoolean, GetActionStateBoolean, false),
      RWXR_FN(xrGetActionStateFloat, GetActionStateFloat, false),
      RWXR_FN(xrGetActionStateVector2f, GetActionStateVector2f, false),
      RWXR_FN(xrGetActionStatePose, GetActionStatePose, false),
      RWXR_FN(xrApplyHapticFeedback, ApplyHapticFeedback, false),
      RWXR_FN(xrStopHapticFeedback, StopHapticFeedback, false),
  };
#undef RWXR_FN
  *function = nullptr;
  for (const Entry& e : table) {
    if (std::strcmp(e.name, name) != 0) continue;
    if (instance == XR_NULL_HANDLE && !e.beforeInstance) return XR_ERROR_HANDLE_INVALID;
    // A handle that is given must be the live instance, even for functions that can do without
    // one.
    if (instance != XR_NULL_HANDLE && !ValidInstance(instance)) return XR_ERROR_HANDLE_INVALID;
    *function = e.fn;
    return XR_SUCCESS;
  }
  return XR_ERROR_FUNCTION_UNSUPPORTED;
}

// Both structures must carry the expected type tags before any other field is believed. Version 1
// has to lie within the loader's range: 1 to 1 is accepted, while a minimum of 2 is refused.
XrResult xrNegotiateLoaderRuntimeInterface(const RwxrNegotiateLoaderInfo* loaderInfo,
                                           RwxrNegotiateRuntimeRequest* request) {
  if (!loaderInfo || !request || loaderInfo->structType != kLoaderStructLoaderInfo ||
      request->structType != kLoaderStructRuntimeRequest)
    return XR_ERROR_INITIALIZATION_FAILED;
  if (loaderInfo->minInterfaceVersion > 1 || loaderInfo->maxInterfaceVersion < 1)
    return XR_ERROR_INITIALIZATION_FAILED;
  request->runtimeInterfaceVersion = 1;
  request->runtimeApiVersion = XR_CURRENT_API_VERSION;
  request->getInstanceProcAddr = GetInstanceProcAddr;
  return XR_SUCCESS;
}

// ---- the control panel ----

__attribute__((visibility("default"))) void rwxr_reset(void) {
  Runtime& r = R();
  // Destroys and rebuilds the object in place, so the pointer in R() stays valid and every field
  // returns to its initial value. Handles from before are void, and anything the test scripts has
  // to be set after this call.
  r.~Runtime();
  new (&r) Runtime();
}
// Read by GetSystem only, so it must be set before the application looks for a system; a session
// already running is not affected.
__attribute__((visibility("default"))) void rwxr_set_headset_present(int present) {
  R().headsetPresent = present != 0;
}
__attribute__((visibility("default"))) void rwxr_set_display_period_ns(int64_t period) {
  // Zero and negative values are ignored, because the simulated clock has to move forward.
  if (period > 0) R().period = period;
}
__attribute__((visibility("default"))) void rwxr_set_head(const RwxrPose* pose) {
  R().head = FromControl(*pose);
}
__attribute__((visibility("default"))) void rwxr_set_controller(int hand, const RwxrController* c) {
  // Other indices are ignored. The copy affects poses at once, but buttons and sticks only after
  // the next focused xrSyncActions.
  if (hand == 0 || hand == 1) R().controllers[hand] = *c;
}
__attribute__((visibility("default"))) void rwxr_prefer_profile(const char* profilePath) {
  // Null clears the preference. An empty name matches no suggested profile, so
  // AttachSessionActionSets then takes the first by name.
  R().preferredProfile = profilePath ? profilePath : "";
}
__attribute__((visibility("default"))) void rwxr_set_presence(int presence) {
  // Values outside the range fall to the nearest end. The session follows one state per finished
  // frame, so a test has to let some frames pass before it checks the effect.
  R().presence = std::clamp(presence, 0, 2);
}
__attribute__((visibility("default"))) void rwxr_request_exit(void) { BeginStopping(); }
__attribute__((visibility("default"))) void rwxr_recenter(void) {
  Runtime& r = R();
  // Sends the notice alone: the scripted poses are left as they are. Without a session there is
  // nobody to receive it.
  if (!r.session) return;
  XrEventDataBuffer buffer{};
  auto* e = reinterpret_cast<XrEventDataReferenceSpaceChangePending*>(&buffer);
  e->type = XR_TYPE_EVENT_DATA_REFERENCE_SPACE_CHANGE_PENDING;
  e->session = SessionHandle();
  e->referenceSpaceType = XR_REFERENCE_SPACE_TYPE_STAGE;
  e->changeTime = r.now;
  r.events.push_back(buffer);
}
// Copies the record, so the caller's values do not change while the run goes on; a fresh call is
// needed for newer ones.
__attribute__((visibility("default"))) void rwxr_stats(RwxrStats* out) { *out = R().stats; }

}  // extern "C"
