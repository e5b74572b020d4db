// The OpenXR backend's run: instance and system, a session on the desktop window's OpenGL
// context, a swapchain per eye, and the frame loop that follows the session's states.

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/backends/desktop.h"
#include "platform/backends/openxr.h"
#include "platform/core/log.h"
#include "platform/vr/haptics.h"
#include "platform/vr/vr_device.h"
#include "xr_actions.h"
#include "xr_common.h"

namespace rw {

namespace openxr {

// The runtime can name a result only through an instance. Before there is one, the results
// likeliest at startup are named here and others appear as a number, such as "XrResult -1".
std::string ResultText(XrInstance instance, XrResult result) {
  char text[XR_MAX_RESULT_STRING_SIZE] = {};
  if (instance != XR_NULL_HANDLE && XR_SUCCEEDED(xrResultToString(instance, result, text)))
    return text;
  switch (result) {
    case XR_ERROR_RUNTIME_UNAVAILABLE:
      return "XR_ERROR_RUNTIME_UNAVAILABLE";
    case XR_ERROR_RUNTIME_FAILURE:
      return "XR_ERROR_RUNTIME_FAILURE";
    case XR_ERROR_FORM_FACTOR_UNAVAILABLE:
      return "XR_ERROR_FORM_FACTOR_UNAVAILABLE";
    default:
      return "XrResult " + std::to_string(static_cast<int>(result));
  }
}

}  // namespace openxr

namespace {

using openxr::ResultText;

// The swapchain formats the renderer can draw into, best first: plain 8-bit colour keeps the
// picture as the desktop window shows it.
constexpr int64_t kGlRgba8 = 0x8058;
constexpr int64_t kGlSrgb8Alpha8 = 0x8C43;
// A frame time outside this range is the runtime's glitch, not a display.
constexpr double kMinFrameSeconds = 1.0 / 240.0;
constexpr double kMaxFrameSeconds = 1.0 / 20.0;
// While the session is not running the world goes on at this rate, shown nowhere.
constexpr double kIdleFrameSeconds = 1.0 / 72.0;
// After the end was asked for, how many frames the runtime gets to reach the exiting state.
constexpr int kEndingFrames = 600;

bool HasExtension(const std::vector<XrExtensionProperties>& offered, const char* name) {
  for (const XrExtensionProperties& e : offered)
    if (std::strcmp(e.extensionName, name) == 0) return true;
  return false;
}

// One eye's images. The struct does not free its handle: Teardown destroys those that reached
// eyes_. The images are GL textures that belong to the runtime.
struct EyeSwapchain {
  XrSwapchain handle = XR_NULL_HANDLE;
  int width = 0, height = 0;
  std::vector<XrSwapchainImageOpenGLKHR> images;
};

// One headset run from start to teardown. Start builds the OpenXR objects in the order they depend
// on each other, Loop polls events and either idles or runs a frame, and the destructor takes down
// whatever was built. State events set running_ and exiting_, which steer the loop.
class Run {
 public:
  Run(World& world, const OpenXrOptions& options) : world_(world), options_(options) {}
  ~Run() { Teardown(); }

  // The world is told of the quit only if the start succeeded; otherwise the result carries the
  // error and started is not set.
  OpenXrRunResult Go() {
    if (!Start()) return result_;
    result_.started = true;
    Loop();
    world_.NotifyQuit();
    return result_;
  }

 private:
  // Always returns false, so a failing step can record its message and leave in one statement.
  bool Fail(std::string message) {
    result_.error = std::move(message);
    return false;
  }

  // The order matters: the session binds the window's GL context, and spaces, actions and
  // swapchains all need the session. A failure returns at once and leaves the cleanup to the
  // destructor.
  bool Start() {
    // The runtime and the headset first: without them no window opens.
    if (!CreateInstance() || !FindSystem()) return false;
    DesktopOptions window;
    window.width = options_.mirrorWidth;
    window.height = options_.mirrorHeight;
    window.vsync = false;  // the runtime paces the frames
    window.title = "Rewind (headset view)";
    window.showHint = false;
    window.readInput = false;
    desktop_ = std::make_unique<DesktopBackend>(world_, window);
    std::string error;
    if (!desktop_->Open(error)) return Fail("cannot open the mirror window: " + error);
    graphics_ = desktop_->nativeGraphics();
    if (graphics_.kind == DesktopBackend::NativeGraphics::Kind::None)
      return Fail("the window's OpenGL context is neither GLX nor EGL: no runtime can share it");
    if (graphics_.kind == DesktopBackend::NativeGraphics::Kind::Egl && !eglOffered_)
      return Fail("the window runs on EGL and the OpenXR runtime takes only X11 (GLX) "
                  "contexts: start the game on an X11 display");
    // The model name is the device's from now on (the window set its own).
    world_.system<vr::VrDevice>().setModelName(result_.systemName);

    // CreateSession relies on the checks above: the context is GLX, or EGL with the extension
    // enabled.
    if (!CreateSession() || !CreateSpaces()) return false;
    if (!actions_.Create(instance_, session_, error)) return Fail(error);
    if (!CreateSwapchains()) return false;
    Log("OpenXR: \"", result_.systemName, "\", ", eyes_.size(), " views of ", eyes_[0].width, "x",
        eyes_[0].height, ", ", stage_ ? "floor-level (stage)" : "eye-level (local)",
        " tracking space");
    return true;
  }

  // Asks for the runtime's extensions, requires the OpenGL one, adds the EGL one where offered and
  // creates the instance. noRuntime sets a missing or failing runtime apart from one that refuses
  // the game.
  bool CreateInstance() {
    // OpenXR lists are read in two calls: the first, with capacity 0, gives the count, the second
    // fills the array.
    uint32_t count = 0;
    XrResult r = xrEnumerateInstanceExtensionProperties(nullptr, 0, &count, nullptr);
    if (r == XR_ERROR_RUNTIME_UNAVAILABLE || r == XR_ERROR_RUNTIME_FAILURE) {
      result_.noRuntime = true;
      return Fail("no OpenXR runtime is installed or running (" + ResultText(XR_NULL_HANDLE, r) +
                  ")");
    }
    std::vector<XrExtensionProperties> offered(count);
    for (XrExtensionProperties& e : offered) {
      // Each OpenXR structure needs its type set and a null next pointer; zeroing it first gives
      // the null, here and in the calls below.
      std::memset(&e, 0, sizeof e);
      e.type = XR_TYPE_EXTENSION_PROPERTIES;
    }
    if (count > 0) xrEnumerateInstanceExtensionProperties(nullptr, count, &count, offered.data());
    std::vector<const char*> wanted;
    if (!HasExtension(offered, XR_KHR_OPENGL_ENABLE_EXTENSION_NAME))
      return Fail("the OpenXR runtime does not draw OpenGL applications (no " +
                  std::string(XR_KHR_OPENGL_ENABLE_EXTENSION_NAME) + ")");
    wanted.push_back(XR_KHR_OPENGL_ENABLE_EXTENSION_NAME);
    // EGL contexts (SDL's offscreen and Wayland drivers) bind through this one, where offered.
    eglOffered_ = HasExtension(offered, XR_MNDX_EGL_ENABLE_EXTENSION_NAME);
    if (eglOffered_) wanted.push_back(XR_MNDX_EGL_ENABLE_EXTENSION_NAME);
    XrInstanceCreateInfo info;
    std::memset(&info, 0, sizeof info);
    info.type = XR_TYPE_INSTANCE_CREATE_INFO;
    std::snprintf(info.applicationInfo.applicationName, XR_MAX_APPLICATION_NAME_SIZE, "Rewind");
    info.applicationInfo.applicationVersion = 1;
    std::snprintf(info.applicationInfo.engineName, XR_MAX_ENGINE_NAME_SIZE, "Rewind engine");
    info.applicationInfo.engineVersion = 1;
    info.applicationInfo.apiVersion = XR_CURRENT_API_VERSION;
    // The create call reads these pointers, so wanted has to stay unchanged until it returns.
    info.enabledExtensionCount = static_cast<uint32_t>(wanted.size());
    info.enabledExtensionNames = wanted.data();
    r = xrCreateInstance(&info, &instance_);
    // A runtime can list its extensions and still fail here, so both results are reported as
    // above.
    if (r == XR_ERROR_RUNTIME_UNAVAILABLE || r == XR_ERROR_RUNTIME_FAILURE) {
      result_.noRuntime = true;
      return Fail("no OpenXR runtime is installed or running (" + ResultText(XR_NULL_HANDLE, r) +
                  ")");
    }
    if (XR_FAILED(r)) return Fail("the OpenXR runtime refused the game: " + ResultText(XR_NULL_HANDLE, r));
    return true;
  }

  // Finds the headset and its two views. noHeadset is set only when the runtime says that the form
  // factor is unavailable; other failures carry just the message.
  bool FindSystem() {
    XrSystemGetInfo info;
    std::memset(&info, 0, sizeof info);
    info.type = XR_TYPE_SYSTEM_GET_INFO;
    info.formFactor = XR_FORM_FACTOR_HEAD_MOUNTED_DISPLAY;
    const XrResult r = xrGetSystem(instance_, &info, &system_);
    if (r == XR_ERROR_FORM_FACTOR_UNAVAILABLE) {
      result_.noHeadset = true;
      return Fail("the OpenXR runtime reports no headset: connect and switch on the headset");
    }
    if (XR_FAILED(r)) return Fail("the OpenXR runtime has no headset: " + ResultText(instance_, r));
    XrSystemProperties props;
    std::memset(&props, 0, sizeof props);
    props.type = XR_TYPE_SYSTEM_PROPERTIES;
    // The name is only informative: if this call fails it stays as it was and the start goes on.
    if (XR_SUCCEEDED(xrGetSystemProperties(instance_, system_, &props)))
      result_.systemName = props.systemName;

    uint32_t count = 0;
    xrEnumerateViewConfigurationViews(instance_, system_, XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO,
                                      0, &count, nullptr);
    // RunFrame works with fixed arrays of two views and indexes eyes_ to match, so any other count
    // is refused here.
    if (count != 2) return Fail("the headset does not offer two eyes' views");
    views_.resize(count);
    for (XrViewConfigurationView& v : views_) {
      std::memset(&v, 0, sizeof v);
      v.type = XR_TYPE_VIEW_CONFIGURATION_VIEW;
    }
    xrEnumerateViewConfigurationViews(instance_, system_, XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO,
                                      count, &count, views_.data());
    return true;
  }

  // Binds the session to the mirror window's GL context, which has to exist already and must
  // outlive the session.
  bool CreateSession() {
    // An extension function, so it is looked up at run time. OpenXR also demands that the
    // requirements be queried before a session is created, even if the answer were not needed.
    PFN_xrGetOpenGLGraphicsRequirementsKHR requirementsFn = nullptr;
    xrGetInstanceProcAddr(instance_, "xrGetOpenGLGraphicsRequirementsKHR",
                          reinterpret_cast<PFN_xrVoidFunction*>(&requirementsFn));
    if (!requirementsFn) return Fail("the OpenXR runtime offers no OpenGL requirements");
    XrGraphicsRequirementsOpenGLKHR req;
    std::memset(&req, 0, sizeof req);
    req.type = XR_TYPE_GRAPHICS_REQUIREMENTS_OPENGL_KHR;
    if (XrResult r = requirementsFn(instance_, system_, &req); XR_FAILED(r))
      return Fail("the OpenXR runtime cannot say what OpenGL it needs: " + ResultText(instance_, r));
    // The major version sits in the highest bits, so packed versions compare in order: a minimum
    // of 3.2 or 3.3 passes, 4.0 is refused.
    if (req.minApiVersionSupported > XR_MAKE_VERSION(3, 3, 0))
      return Fail("the OpenXR runtime needs a newer OpenGL than the game's 3.3");

    // Both live at function scope because info.next points at one of them until xrCreateSession
    // returns.
    XrGraphicsBindingOpenGLXlibKHR glx;
    XrGraphicsBindingEGLMNDX egl;
    std::memset(&glx, 0, sizeof glx);
    std::memset(&egl, 0, sizeof egl);
    const void* binding = nullptr;
    if (graphics_.kind == DesktopBackend::NativeGraphics::Kind::Glx) {
      glx.type = XR_TYPE_GRAPHICS_BINDING_OPENGL_XLIB_KHR;
      glx.xDisplay = static_cast<Display*>(graphics_.display);
      glx.visualid = graphics_.visualId;
      glx.glxFBConfig = static_cast<GLXFBConfig>(graphics_.config);
      // A GLX drawable is an integer id carried in a pointer field, so it goes back through
      // uintptr_t.
      glx.glxDrawable = static_cast<GLXDrawable>(reinterpret_cast<uintptr_t>(graphics_.drawable));
      glx.glxContext = static_cast<GLXContext>(graphics_.context);
      binding = &glx;
    } else {
      egl.type = XR_TYPE_GRAPHICS_BINDING_EGL_MNDX;
      egl.getProcAddress = reinterpret_cast<PFNEGLGETPROCADDRESSPROC>(graphics_.getProcAddress);
      egl.display = graphics_.display;
      egl.config = graphics_.config;
      egl.context = graphics_.context;
      binding = &egl;
    }
    XrSessionCreateInfo info;
    std::memset(&info, 0, sizeof info);
    info.type = XR_TYPE_SESSION_CREATE_INFO;
    // The graphics binding travels in the next chain; without one the runtime has no context to
    // share its images with.
    info.next = binding;
    info.systemId = system_;
    if (XrResult r = xrCreateSession(instance_, &info, &session_); XR_FAILED(r))
      return Fail("the OpenXR runtime cannot start a session on this window's OpenGL: " +
                  ResultText(instance_, r));
    return true;
  }

  // Makes the two spaces used for poses: base_, in which everything is located, and head_, which
  // moves with the headset and is located in base_ each frame.
  bool CreateSpaces() {
    uint32_t count = 0;
    xrEnumerateReferenceSpaces(session_, 0, &count, nullptr);
    std::vector<XrReferenceSpaceType> types(count);
    if (count > 0) xrEnumerateReferenceSpaces(session_, count, &count, types.data());
    stage_ = std::find(types.begin(), types.end(), XR_REFERENCE_SPACE_TYPE_STAGE) != types.end();
    auto make = [this](XrReferenceSpaceType type, XrSpace& out) {
      XrReferenceSpaceCreateInfo info;
      std::memset(&info, 0, sizeof info);
      info.type = XR_TYPE_REFERENCE_SPACE_CREATE_INFO;
      info.referenceSpaceType = type;
      // An identity pose keeps the runtime's own origin, with no offset or turn.
      info.poseInReferenceSpace = openxr::IdentityPose();
      return XR_SUCCEEDED(xrCreateReferenceSpace(session_, &info, &out));
    };
    // The rig stands on a floor-level origin: the stage where the runtime has one; the local
    // space (eye level) otherwise, which the device then treats as such.
    if (!make(stage_ ? XR_REFERENCE_SPACE_TYPE_STAGE : XR_REFERENCE_SPACE_TYPE_LOCAL, base_) ||
        !make(XR_REFERENCE_SPACE_TYPE_VIEW, head_))
      return Fail("the OpenXR runtime gives no tracking space");
    // Has to match the space chosen above, since the origin is at the floor in one case and at eye
    // level in the other.
    world_.system<vr::VrDevice>().setTrackingOriginType(stage_ ? vr::TrackingOrigin::FloorLevel
                                                               : vr::TrackingOrigin::EyeLevel);
    return true;
  }

  // Picks one colour format for both eyes, then makes a swapchain per view at the size the runtime
  // recommends and fetches its GL textures.
  bool CreateSwapchains() {
    uint32_t count = 0;
    xrEnumerateSwapchainFormats(session_, 0, &count, nullptr);
    std::vector<int64_t> formats(count);
    if (count > 0) xrEnumerateSwapchainFormats(session_, count, &count, formats.data());
    int64_t format = 0;
    // The renderer's preference decides, not the runtime's order: if the runtime lists sRGB first
    // and plain RGBA second, plain is still taken, because format is already set when sRGB comes
    // up.
    for (int64_t wanted : {kGlRgba8, kGlSrgb8Alpha8})
      if (!format && std::find(formats.begin(), formats.end(), wanted) != formats.end())
        format = wanted;
    if (!format) return Fail("the OpenXR runtime offers no colour format the renderer draws");
    for (const XrViewConfigurationView& v : views_) {
      EyeSwapchain eye;
      eye.width = static_cast<int>(v.recommendedImageRectWidth);
      eye.height = static_cast<int>(v.recommendedImageRectHeight);
      XrSwapchainCreateInfo info;
      std::memset(&info, 0, sizeof info);
      info.type = XR_TYPE_SWAPCHAIN_CREATE_INFO;
      // Allows both rendering into the image and copying into it.
      info.usageFlags = XR_SWAPCHAIN_USAGE_COLOR_ATTACHMENT_BIT | XR_SWAPCHAIN_USAGE_TRANSFER_DST_BIT;
      info.format = format;
      info.sampleCount = 1;
      info.width = v.recommendedImageRectWidth;
      info.height = v.recommendedImageRectHeight;
      info.faceCount = 1;
      info.arraySize = 1;
      info.mipCount = 1;
      if (XrResult r = xrCreateSwapchain(session_, &info, &eye.handle); XR_FAILED(r))
        return Fail("cannot make the eyes' images: " + ResultText(instance_, r));
      uint32_t images = 0;
      xrEnumerateSwapchainImages(eye.handle, 0, &images, nullptr);
      eye.images.resize(images);
      for (XrSwapchainImageOpenGLKHR& img : eye.images) {
        std::memset(&img, 0, sizeof img);
        img.type = XR_TYPE_SWAPCHAIN_IMAGE_OPENGL_KHR;
      }
      // The call takes the base header type; the type field set above tells the runtime which
      // structure it is really filling.
      xrEnumerateSwapchainImages(eye.handle, images, &images,
                                 reinterpret_cast<XrSwapchainImageBaseHeader*>(eye.images.data()));
      // Added in the order of views_, so eyes_[i] belongs to view i when RunFrame locates the
      // views.
      eyes_.push_back(std::move(eye));
    }
    return true;
  }

  // ---- events and states ----

  void PollEvents() {
    // Drains the queue. An empty queue gives XR_EVENT_UNAVAILABLE, which is a success code, so the
    // test is against XR_SUCCESS; testing for failure would loop without end.
    for (;;) {
      XrEventDataBuffer event;
      std::memset(&event, 0, sizeof event);
      // Set again for each poll, because the runtime overwrites it with the type of the event it
      // delivers.
      event.type = XR_TYPE_EVENT_DATA_BUFFER;
      if (xrPollEvent(instance_, &event) != XR_SUCCESS) return;
      switch (event.type) {
        case XR_TYPE_EVENT_DATA_SESSION_STATE_CHANGED:
          OnState(reinterpret_cast<const XrEventDataSessionStateChanged&>(event).state);
          break;
        case XR_TYPE_EVENT_DATA_REFERENCE_SPACE_CHANGE_PENDING:
          // The player recentred through the runtime: the poses already follow it.
          ++runtimeRecenters_;
          break;
        case XR_TYPE_EVENT_DATA_INSTANCE_LOSS_PENDING:
          Log("OpenXR: the runtime is going away");
          exiting_ = true;
          break;
        default:
          break;
      }
    }
  }

  // Records the state and answers those that demand it. A session may begin only in READY and end
  // only in STOPPING, and frames may be submitted only in between, which is the span running_
  // marks.
  void OnState(XrSessionState state) {
    state_ = state;
    switch (state) {
      case XR_SESSION_STATE_READY: {
        XrSessionBeginInfo begin;
        std::memset(&begin, 0, sizeof begin);
        begin.type = XR_TYPE_SESSION_BEGIN_INFO;
        begin.primaryViewConfigurationType = XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO;
        if (XrResult r = xrBeginSession(session_, &begin); XR_FAILED(r)) {
          LogError("OpenXR: the session does not begin: ", ResultText(instance_, r));
          exiting_ = true;
        } else {
          running_ = true;
        }
        break;
      }
      case XR_SESSION_STATE_STOPPING:
        xrEndSession(session_);
        // The loop falls back to idling. The runtime may later send READY again, which resumes
        // frames, or EXITING, which ends the run.
        running_ = false;
        break;
      case XR_SESSION_STATE_LOSS_PENDING:
      case XR_SESSION_STATE_EXITING:
        exiting_ = true;
        break;
      default:
        break;
    }
  }

  // FOCUSED counts too: it is the visible state with input added.
  bool Visible() const {
    return state_ == XR_SESSION_STATE_VISIBLE || state_ == XR_SESSION_STATE_FOCUSED;
  }
  bool Focused() const { return state_ == XR_SESSION_STATE_FOCUSED; }

  // Ends the run in the way the session's state allows; repeated calls do nothing. A running
  // session is asked to exit, and the runtime then sends STOPPING and EXITING through PollEvents.
  // A session that is not running cannot take that request, so the loop is stopped directly.
  void AskToEnd() {
    if (endAsked_) return;
    endAsked_ = true;
    if (running_) {
      xrRequestExitSession(session_);
    } else {
      exiting_ = true;
    }
  }

  // ---- the frame ----

  void FillState(vr::TrackedInputFrame& frame) const {
    // Not shown is the headset taken off; shown without focus is a system overlay.
    frame.visible = Visible();
    frame.headsetMounted = Visible();
    frame.inputFocus = Focused();
    frame.runtimeRecenterCount = runtimeRecenters_;
  }

  // Each pass calls the hook, handles events, checks the limits and then idles or runs one frame.
  // It ends on exiting_ or when the runtime takes too long to finish.
  void Loop() {
    int endingFrames = 0;
    while (!exiting_) {
      if (options_.everyFrame) options_.everyFrame(world_);
      PollEvents();
      // Checked straight after polling, so a session just reported lost gets no further frame.
      if (exiting_) break;
      // A frame limit of 0 and a negative time limit both mean none, while a time limit of 0 ends
      // at once. Frames count when the runtime accepts them, so idle passes do not add to the
      // total.
      const bool limitReached =
          (options_.frames > 0 && result_.frames >= options_.frames) ||
          (options_.seconds >= 0 && world_.time().unscaledTime >= options_.seconds);
      if (limitReached || world_.quitRequested()) AskToEnd();
      // Counts passes after the request, idle ones included: 600 are allowed and the next one
      // leaves.
      if (endAsked_ && ++endingFrames > kEndingFrames) {
        LogWarning("OpenXR: the runtime did not end the session in time; leaving anyway");
        break;
      }
      if (!running_) {
        FillState(frame_);
        desktop_->HeadsetFrame(kIdleFrameSeconds, frame_, {});
        // No xrWaitFrame paces this branch, so the sleep keeps it from spinning. It is shorter
        // while ending, to notice the exit state sooner.
        std::this_thread::sleep_for(std::chrono::milliseconds(endAsked_ ? 1 : 5));
        continue;
      }
      RunFrame();
    }
  }

  // Runs one OpenXR frame: wait, begin, read poses, acquire images, step and draw, release, end.
  // Once xrBeginFrame has succeeded there must be no early return, because the frame has to be
  // closed by xrEndFrame; later failures only turn it into a frame without a picture.
  void RunFrame() {
    XrFrameWaitInfo waitInfo;
    std::memset(&waitInfo, 0, sizeof waitInfo);
    waitInfo.type = XR_TYPE_FRAME_WAIT_INFO;
    XrFrameState fs;
    std::memset(&fs, 0, sizeof fs);
    fs.type = XR_TYPE_FRAME_STATE;
    // Blocks until the runtime wants the next frame, which is what paces the loop while the
    // session runs.
    if (XR_FAILED(xrWaitFrame(session_, &waitInfo, &fs))) return;
    XrFrameBeginInfo beginInfo;
    std::memset(&beginInfo, 0, sizeof beginInfo);
    beginInfo.type = XR_TYPE_FRAME_BEGIN_INFO;
    if (XR_FAILED(xrBeginFrame(session_, &beginInfo))) return;

    FillState(frame_);
    // Poses are asked for the moment the picture will be seen, not for now, and the same time goes
    // back in xrEndFrame.
    const XrTime when = fs.predictedDisplayTime;
    XrSpaceLocation head;
    std::memset(&head, 0, sizeof head);
    head.type = XR_TYPE_SPACE_LOCATION;
    // A valid orientation is enough; position is not required. When it is missing, headTracked
    // turns false and this step leaves the previous head pose in frame_.
    const bool headOk = XR_SUCCEEDED(xrLocateSpace(head_, base_, when, &head)) &&
                        (head.locationFlags & XR_SPACE_LOCATION_ORIENTATION_VALID_BIT);
    frame_.headTracked = headOk;
    if (headOk) frame_.head = openxr::FromXr(head.pose);
    actions_.Read(base_, when, Focused(), frame_);

    // The runtime may ask for no picture. The frame is then still stepped and ended, with no
    // layer.
    const bool render = fs.shouldRender && Visible();
    XrView located[2];
    uint32_t viewCount = 0;
    DesktopBackend::HeadsetView views[2];
    // Kept per eye, because one acquire can fail while the other succeeds, and an acquired image
    // has to be released whether it was drawn or not.
    bool acquired[2] = {false, false};
    if (render) {
      std::memset(located, 0, sizeof located);
      for (XrView& v : located) v.type = XR_TYPE_VIEW;
      XrViewLocateInfo locate;
      std::memset(&locate, 0, sizeof locate);
      locate.type = XR_TYPE_VIEW_LOCATE_INFO;
      locate.viewConfigurationType = XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO;
      locate.displayTime = when;
      locate.space = base_;
      XrViewState viewState;
      std::memset(&viewState, 0, sizeof viewState);
      viewState.type = XR_TYPE_VIEW_STATE;
      if (XR_FAILED(xrLocateViews(session_, &locate, &viewState, 2, &viewCount, located)) ||
          viewCount != 2)
        viewCount = 0;
      for (uint32_t i = 0; i < viewCount; ++i) {
        EyeSwapchain& eye = eyes_[i];
        uint32_t index = 0;
        XrSwapchainImageAcquireInfo acquire;
        std::memset(&acquire, 0, sizeof acquire);
        acquire.type = XR_TYPE_SWAPCHAIN_IMAGE_ACQUIRE_INFO;
        if (XR_FAILED(xrAcquireSwapchainImage(eye.handle, &acquire, &index))) continue;
        acquired[i] = true;
        XrSwapchainImageWaitInfo wait;
        std::memset(&wait, 0, sizeof wait);
        wait.type = XR_TYPE_SWAPCHAIN_IMAGE_WAIT_INFO;
        wait.timeout = XR_INFINITE_DURATION;
        // An acquired image may still be read by the compositor; it must not be drawn into until
        // this wait is over.
        xrWaitSwapchainImage(eye.handle, &wait);
        DesktopBackend::HeadsetView& v = views[i];
        v.eye = openxr::FromXr(located[i].pose);
        // The angles are signed and differ per side, so the projection is usually off-centre: -45
        // degrees on the left gives -1.0, 40 degrees on the right about 0.84.
        v.tanLeft = std::tan(located[i].fov.angleLeft);
        v.tanRight = std::tan(located[i].fov.angleRight);
        v.tanUp = std::tan(located[i].fov.angleUp);
        v.tanDown = std::tan(located[i].fov.angleDown);
        // The runtime chooses which image comes next, so the texture is looked up by the index it
        // returned.
        v.colorTexture = eye.images[index].image;
        v.width = eye.width;
        v.height = eye.height;
      }
    }
    // From nanoseconds: 11,111,111 becomes about 0.0111 s, a 90 Hz display. A period of 0 is
    // raised to 1/240 s, and 100 ms is cut to 1/20 s.
    const double period = static_cast<double>(fs.predictedDisplayPeriod) * 1e-9;
    const double seconds = std::clamp(period, kMinFrameSeconds, kMaxFrameSeconds);
    // Both eyes or none: with one image missing, no picture is submitted.
    const bool drawn = render && viewCount == 2 && acquired[0] && acquired[1];
    // Called without views too, so the world goes on while nothing can be shown.
    desktop_->HeadsetFrame(seconds, frame_,
                           drawn ? std::span<const DesktopBackend::HeadsetView>(views, 2)
                                 : std::span<const DesktopBackend::HeadsetView>());
    // Release follows drawing and precedes xrEndFrame, because a layer may refer only to released
    // images.
    for (uint32_t i = 0; i < 2; ++i)
      if (acquired[i]) {
        XrSwapchainImageReleaseInfo release;
        std::memset(&release, 0, sizeof release);
        release.type = XR_TYPE_SWAPCHAIN_IMAGE_RELEASE_INFO;
        xrReleaseSwapchainImage(eyes_[i].handle, &release);
      }
    // The world may have no haptics system, hence the null check.
    if (const vr::Haptics* haptics = world_.findSystem<vr::Haptics>())
      actions_.ApplyHaptics(*haptics, fs.predictedDisplayPeriod, Focused());

    // Declared outside the branch because end points into them until xrEndFrame has read them.
    XrCompositionLayerProjectionView layerViews[2];
    XrCompositionLayerProjection layer;
    const XrCompositionLayerBaseHeader* layers[1] = {
        reinterpret_cast<const XrCompositionLayerBaseHeader*>(&layer)};
    XrFrameEndInfo end;
    std::memset(&end, 0, sizeof end);
    end.type = XR_TYPE_FRAME_END_INFO;
    end.displayTime = fs.predictedDisplayTime;
    end.environmentBlendMode = XR_ENVIRONMENT_BLEND_MODE_OPAQUE;
    // Otherwise layerCount keeps the 0 from the memset, which is a valid frame with nothing of the
    // game in it.
    if (drawn) {
      std::memset(layerViews, 0, sizeof layerViews);
      for (int i = 0; i < 2; ++i) {
        layerViews[i].type = XR_TYPE_COMPOSITION_LAYER_PROJECTION_VIEW;
        // Pose and field of view must be the ones the eye was drawn with: the compositor uses them
        // to correct the picture for head movement since then.
        layerViews[i].pose = located[i].pose;
        layerViews[i].fov = located[i].fov;
        layerViews[i].subImage.swapchain = eyes_[static_cast<size_t>(i)].handle;
        layerViews[i].subImage.imageRect.offset = {0, 0};
        layerViews[i].subImage.imageRect.extent = {eyes_[static_cast<size_t>(i)].width,
                                                   eyes_[static_cast<size_t>(i)].height};
        layerViews[i].subImage.imageArrayIndex = 0;
      }
      std::memset(&layer, 0, sizeof layer);
      layer.type = XR_TYPE_COMPOSITION_LAYER_PROJECTION;
      layer.space = base_;
      layer.viewCount = 2;
      layer.views = layerViews;
      end.layerCount = 1;
      end.layers = layers;
    }
    // Counts accepted frames, those without a layer included; a refused frame is logged and the
    // loop carries on.
    if (XrResult r = xrEndFrame(session_, &end); XR_FAILED(r))
      LogError("OpenXR: the frame was refused: ", ResultText(instance_, r));
    else
      ++result_.frames;
  }

  // Takes things down in reverse of Start: swapchains, actions and spaces before their session,
  // the session before the instance, and the window last, since the session uses its GL context.
  // Null checks cover a start that stopped halfway.
  void Teardown() {
    for (EyeSwapchain& eye : eyes_)
      if (eye.handle != XR_NULL_HANDLE) xrDestroySwapchain(eye.handle);
    eyes_.clear();
    actions_.Destroy();
    if (head_ != XR_NULL_HANDLE) xrDestroySpace(head_);
    if (base_ != XR_NULL_HANDLE) xrDestroySpace(base_);
    head_ = base_ = XR_NULL_HANDLE;
    if (session_ != XR_NULL_HANDLE) xrDestroySession(session_);
    session_ = XR_NULL_HANDLE;
    if (instance_ != XR_NULL_HANDLE) xrDestroyInstance(instance_);
    instance_ = XR_NULL_HANDLE;
    desktop_.reset();
  }

  World& world_;
  OpenXrOptions options_;
  OpenXrRunResult result_;
  std::unique_ptr<DesktopBackend> desktop_;
  // Handles that belong to desktop_, usable only while it lives.
  DesktopBackend::NativeGraphics graphics_;
  XrInstance instance_ = XR_NULL_HANDLE;
  XrSystemId system_ = XR_NULL_SYSTEM_ID;
  XrSession session_ = XR_NULL_HANDLE;
  XrSpace base_ = XR_NULL_HANDLE;
  XrSpace head_ = XR_NULL_HANDLE;
  bool stage_ = false;
  bool eglOffered_ = false;
  std::vector<XrViewConfigurationView> views_;
  std::vector<EyeSwapchain> eyes_;
  openxr::XrActions actions_;
  // The last state the runtime reported; visibility and focus are derived from it.
  XrSessionState state_ = XR_SESSION_STATE_UNKNOWN;
  // True between a successful xrBeginSession and STOPPING.
  bool running_ = false;
  bool exiting_ = false;
  bool endAsked_ = false;
  uint32_t runtimeRecenters_ = 0;
  // A member, not a local, so values a frame does not refresh carry over from the one before.
  vr::TrackedInputFrame frame_;
};

}  // namespace

// Blocks until the run ends. The result is copied out before run is destroyed, and the window and
// session close with it.
OpenXrRunResult RunOpenXr(World& world, const OpenXrOptions& options) {
  Run run(world, options);
  return run.Go();
}

// Probes with a short-lived instance, without extensions, session or window. Any failure, a
// missing runtime included, reads as no headset.
bool OpenXrHeadsetAvailable() {
  XrInstanceCreateInfo info;
  std::memset(&info, 0, sizeof info);
  info.type = XR_TYPE_INSTANCE_CREATE_INFO;
  std::snprintf(info.applicationInfo.applicationName, XR_MAX_APPLICATION_NAME_SIZE, "Rewind");
  info.applicationInfo.apiVersion = XR_CURRENT_API_VERSION;
  XrInstance instance = XR_NULL_HANDLE;
  if (XR_FAILED(xrCreateInstance(&info, &instance))) return false;
  XrSystemGetInfo get;
  std::memset(&get, 0, sizeof get);
  get.type = XR_TYPE_SYSTEM_GET_INFO;
  get.formFactor = XR_FORM_FACTOR_HEAD_MOUNTED_DISPLAY;
  XrSystemId system = XR_NULL_SYSTEM_ID;
  const bool found = XR_SUCCEEDED(xrGetSystem(instance, &get, &system));
  // Destroyed before returning, so the probe leaves no instance behind when a real run creates its
  // own.
  xrDestroyInstance(instance);
  return found;
}

}  // namespace rw
