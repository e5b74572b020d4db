#include <SDL.h>
#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "audio_output.h"
#include "camera_pictures.h"
#include "headset_simulator.h"
#include "native_graphics.h"
#include "overlay_renderer.h"
#include "platform/backends/desktop.h"
#include "platform/core/log.h"
#include "platform/interaction/grabbable.h"
#include "platform/interaction/grabber.h"
#include "platform/interaction/screen_fader.h"
#include "platform/media/camera.h"
#include "platform/media/media_system.h"
#include "platform/media/visuals.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/vr/camera_rig.h"
#include "platform/vr/haptics.h"
#include "platform/vr/vr_device.h"
#include "post_process.h"
#include "scene_pick.h"
#include "scene_renderer.h"
#include "sdl_input.h"
#include "video_decoders.h"

namespace rw {

namespace {

using desktop::HeadsetSimulator;

constexpr const char* kModelName = "Desktop Simulator";
// Scene lookups that found nothing are retried this often, not every frame.
constexpr int64_t kLookupRetryFrames = 30;
// How long a notice to the player stays up.
constexpr double kNoticeSeconds = 2.5;
constexpr double kGameNoticeSeconds = 6;
// The grip reads as closed from here (the grabbers' default begin threshold).
constexpr float kGripClosed = 0.55f;

// The cursor's colours: what the active hand would do now.
constexpr Color kAimColor{0.3f, 0.95f, 1, 1};       // cyan: nothing special
constexpr Color kInReachColor{0.35f, 1, 0.45f, 1};  // green: Space reaches it
constexpr Color kTooFarColor{1, 0.3f, 0.25f, 1};    // red: out of reach, walk closer
constexpr Color kTouchColor{1, 0.85f, 0.2f, 1};     // yellow: a grip takes it now
constexpr Color kHoldColor{0.4f, 1, 0.4f, 1};       // green: held

// What something under the cursor or the hand is, for the highlight: the object that can be
// taken (a grabbable) or pressed (a trigger volume, a button's), walking up from what was hit.
SceneObject* Handled(SceneObject* hit) {
  for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
    SceneObject& o = t->sceneObject();
    if (o.GetComponent<Grabbable>()) return &o;
    if (const Collider* c = o.GetComponent<Collider>(); c && c->isTrigger()) return &o;
  }
  return nullptr;
}

double Now() {
  using Clock = std::chrono::steady_clock;
  return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

// Submits the simulated headset's frame in the Input phase, before the device applies it, so
// it wins over any other source that submitted earlier in the frame.
class DesktopInputSystem final : public WorldSystem {
 public:
  explicit DesktopInputSystem(World& world) : device_(world.system<vr::VrDevice>()) {}
  int order() const override { return vr::kVrBackendOrder; }
  void Input(World&) override {
    if (frame_) device_.Submit(*frame_);
  }
  void setFrame(const vr::TrackedInputFrame* frame) { frame_ = frame; }

 private:
  vr::VrDevice& device_;
  const vr::TrackedInputFrame* frame_ = nullptr;
};

static_assert(desktop::AudioOutput::kLoopbackRate == DesktopBackend::kLoopbackSampleRate);

}  // namespace

Color Screenshot::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
  const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
  return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

bool SavePng(const Screenshot& shot, const std::string& path, std::string& error) {
  if (shot.empty()) {
    error = "there is no picture to save";
    return false;
  }
  if (!stbi_write_png(path.c_str(), shot.width, shot.height, 4, shot.rgba.data(), shot.width * 4)) {
    error = "cannot write \"" + path + "\"";
    return false;
  }
  return true;
}

struct DesktopBackend::Impl final : desktop::PokeProbe {
  World& world;
  DesktopOptions options;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  Uint32 sdlSystems = 0;
  bool open = false;
  bool closed = false;
  bool vsyncActive = false;
  bool simulatorReset = false;
  std::string rendererName;

  DesktopControls controls;
  desktop::SdlInput input;
  HeadsetSimulator simulator;
  std::unique_ptr<desktop::VideoDecoders> videos = std::make_unique<desktop::VideoDecoders>();
  std::unique_ptr<desktop::SceneRenderer> scene;
  std::unique_ptr<desktop::PostProcess> post;
  std::unique_ptr<desktop::CameraPictures> pictures;
  std::unique_ptr<desktop::OverlayRenderer> overlay;
  desktop::AudioOutput audio;
  MediaSystem* media = nullptr;
  DesktopInputSystem* inputSystem = nullptr;
  int sceneListener = 0;

  // Scene objects the backend follows, found by kind or name and kept, not searched per frame.
  Ref<vr::CameraRig> rig;
  Ref<ScreenFader> fader;
  Ref<Transform> pointers[vr::kHandCount];
  Ref<Grabber> grabbers[vr::kHandCount];
  bool gameDrawsHand[vr::kHandCount] = {false, false};
  bool sceneChanged = true;
  int64_t nextLookupFrame = 0;
  int64_t frameIndex = 0;

  // What the active hand aims at, touches or holds, worked out after each frame.
  desktop::HandFocus focus;
  Ref<SceneObject> focusTarget;
  std::vector<Renderer*> highlighted;
  const char* notice = nullptr;
  double noticeSecondsLeft = 0;
  // The game's own notices to the player (log::NotifyPlayer), shown longer than the simulator's.
  std::string gameNotice;
  uint64_t seenGameNotice = log::LatestPlayerNotice().serial;
  uint32_t seenReachSerial = 0;
  bool gripWasClosed = false;

  desktop::CameraView camera;
  desktop::GloveDraw gloves[vr::kHandCount];
  desktop::OverlayState overlayState;
  // Whether the player's view was drawn since the window opened, and whether the last one went
  // straight to the window (no image effects) rather than through the view's image chain.
  bool viewDrawn = false, viewInWindow = false;
  int width = 0, height = 0;
  double simulationSeconds = 0, renderSeconds = 0;

  Impl(World& w, DesktopOptions o) : world(w), options(std::move(o)) {}

  ~Impl() override {
    if (media && media->imageEffectBackend() == post.get()) media->setImageEffectBackend(nullptr);
    if (inputSystem) inputSystem->setFrame(nullptr);
    if (sceneListener) world.RemoveSceneLoadedListener(sceneListener);
    // GL objects go while their context still exists.
    ReleaseHeadsetTargets();
    overlay.reset();
    scene.reset();
    pictures.reset();
    post.reset();
    videos.reset();
    input.Stop();
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (sdlSystems) SDL_QuitSubSystem(sdlSystems);
  }

  bool Open(std::string& error) {
    const Uint32 wanted = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
    if (SDL_InitSubSystem(wanted) != 0) {
      error = std::string("cannot start SDL's video: ") + SDL_GetError();
      return false;
    }
    sdlSystems = wanted;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) sdlSystems |= SDL_INIT_GAMECONTROLLER;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The view is drawn straight into the window when no image effect needs it as an image.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              std::max(options.width, 16), std::max(options.height, 16), flags);
    if (!window) {
      error = std::string("cannot open a window: ") + SDL_GetError();
      return false;
    }
    context = SDL_GL_CreateContext(window);
    if (!context) {
      error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
      return false;
    }
    SDL_GL_MakeCurrent(window, context);
    if (epoxy_gl_version() < 33) {
      error = "the OpenGL driver offers version " + std::to_string(epoxy_gl_version()) +
              ", 3.3 is needed";
      return false;
    }
    vsyncActive = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    rendererName = name ? name : "?";

    post = std::make_unique<desktop::PostProcess>();
    pictures = std::make_unique<desktop::CameraPictures>(*post);
    scene = std::make_unique<desktop::SceneRenderer>(*videos, *pictures);
    overlay = std::make_unique<desktop::OverlayRenderer>();
    if (!scene->Init(REWIND_DEFAULT_FONT, error) || !post->Init(error)) return false;
    if (!overlay->Init()) {
      error = "the overlay shader does not build on this OpenGL driver";
      return false;
    }
    input.Start(window);

    if (options.sound != DesktopOptions::Sound::Off)
      audio.Open(options.sound == DesktopOptions::Sound::Loopback
                     ? desktop::AudioOutput::Device::Loopback
                     : desktop::AudioOutput::Device::Default);

    media = &world.system<MediaSystem>();
    media->setImageEffectBackend(post.get());
    world.system<vr::VrDevice>().setModelName(kModelName);
    inputSystem = &world.system<DesktopInputSystem>();
    inputSystem->setFrame(&simulator.frame());
    sceneListener =
        world.AddSceneLoadedListener([this](const std::string&) { sceneChanged = true; });
    UpdateViewSize();
    // Until the mouse moves, the active (right) hand rests low on the right.
    controls.mouse = {static_cast<float>(width) * 0.62f, static_cast<float>(height) * 0.72f};
    Log("Desktop: ", width, "x", height, " window on \"", rendererName, "\"",
        vsyncActive ? ", vsync on" : "");
    open = true;
    return true;
  }

  void UpdateViewSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    width = std::max(w, 1);
    height = std::max(h, 1);
  }

  // ---- what the scene offers the simulator ----

  void RefreshLookups() {
    const bool complete = rig && fader && pointers[0] && pointers[1];
    if (complete && !sceneChanged) return;
    if (!sceneChanged && frameIndex < nextLookupFrame) return;
    sceneChanged = false;
    nextLookupFrame = frameIndex + kLookupRetryFrames;
    if (!rig) rig = world.FindFirstOfKind<vr::CameraRig>();
    if (!fader) {
      if (rig && rig->centerEyeAnchor)
        fader = rig->centerEyeAnchor->sceneObject().GetComponentInChildren<ScreenFader>();
      if (!fader) fader = world.FindFirstOfKind<ScreenFader>();
    }
    if (!grabbers[0] || !grabbers[1])
      for (Grabber* g : world.FindAllOfKind<Grabber>())
        if (!grabbers[static_cast<int>(g->hand)]) grabbers[static_cast<int>(g->hand)] = g;
    for (int h = 0; h < vr::kHandCount; ++h) {
      Transform* anchor = rig ? rig->handAnchor(static_cast<vr::Hand>(h)) : nullptr;
      if (!pointers[h] && rig) pointers[h] = rig->fingertip(static_cast<vr::Hand>(h));
      // A rig whose hands carry renderers draws its own hands: the glove would double them.
      gameDrawsHand[h] = anchor && anchor->sceneObject().GetComponentInChildren<Renderer>();
    }
  }

  vr::CameraRig* ActiveRig() const {
    vr::CameraRig* r = rig.get();
    return r && r->isActiveAndEnabled() && r->centerEyeAnchor ? r : nullptr;
  }

  Transform* Pointer(vr::Hand hand) const {
    Transform* p = pointers[static_cast<int>(hand)].get();
    return p && p->sceneObject().activeInHierarchy() ? p : nullptr;
  }

  Vector3 FingertipOffset(vr::Hand hand) override {
    vr::CameraRig* r = ActiveRig();
    Transform* anchor = r ? r->handAnchor(hand) : nullptr;
    Transform* pointer = Pointer(hand);
    if (anchor && pointer && pointer->IsChildOf(anchor))
      return anchor->InverseTransformPoint(pointer->position());
    return desktop::DefaultFingertipOffset(hand);
  }

  bool IsHand(const Transform& t) const {
    vr::CameraRig* r = ActiveRig();
    if (!r) return false;
    const Transform* left = r->leftHandAnchor.get();
    const Transform* right = r->rightHandAnchor.get();
    return (left && t.IsChildOf(left)) || (right && t.IsChildOf(right));
  }

  bool Hit(Vector3 direction, Vector3& point) override {
    SceneObject* object = nullptr;
    if (!HitWorld((camera.rotation * direction).normalized(), point, object)) return false;
    point = Quaternion::Inverse(camera.rotation) * (point - camera.eye);
    return true;
  }

  // The nearest of the physics ray (colliders, as the game's own queries see them) and the
  // drawn shapes (renderers' boxes: what the player sees), the hands excluded from both; the
  // point in world space and the object hit.
  bool HitWorld(Vector3 worldDir, Vector3& point, SceneObject*& object) {
    const float reach = HeadsetSimulator::kPokeMaxDistance * 4;
    const Transform* exclude[vr::kHandCount] = {nullptr, nullptr};
    if (vr::CameraRig* r = ActiveRig()) {
      exclude[0] = r->leftHandAnchor.get();
      exclude[1] = r->rightHandAnchor.get();
    }
    bool found = false;
    float best = reach;
    Vector3 bestPoint;
    object = nullptr;
    desktop::PickHit pick;
    if (desktop::PickRenderer(*media, scene->meshes(), camera.eye, worldDir, reach, exclude,
                              pick)) {
      found = true;
      best = pick.distance;
      bestPoint = pick.point;
      object = pick.renderer ? &pick.renderer->sceneObject() : nullptr;
    }
    if (PhysicsWorld* physics = world.findSystem<PhysicsWorld>()) {
      Vector3 origin = camera.eye;
      float travelled = 0;
      // A ray that meets a hand's own collider starts again just behind it.
      for (int attempt = 0; attempt < 4 && travelled < best; ++attempt) {
        RaycastHit hit;
        if (!physics->Raycast(origin, worldDir, hit, best - travelled)) break;
        if (hit.collider && IsHand(hit.collider->transform())) {
          travelled += hit.distance + 0.005f;
          origin = camera.eye + worldDir * travelled;
          continue;
        }
        found = true;
        best = travelled + hit.distance;
        bestPoint = hit.point;
        object = hit.collider ? &hit.collider->sceneObject() : nullptr;
        break;
      }
    }
    if (!found) return false;
    point = bestPoint;
    return true;
  }

  // What the active hand holds, touches, or would reach: the cursor's colour, the marker where a
  // reach would land, the highlighted object, and the notices when a reach or a grip finds
  // nothing.
  void UpdateFocus(double frameSeconds) {
    const vr::Hand hand = simulator.activeHand();
    Grabber* grabber = grabbers[static_cast<int>(hand)].get();
    if (grabber && !grabber->isActiveAndEnabled()) grabber = nullptr;
    focus = {};
    SceneObject* target = nullptr;
    if (Grabbable* held = grabber ? grabber->grabbedObject() : nullptr) {
      focus.kind = desktop::HandFocus::Kind::Holding;
      target = &held->sceneObject();
    } else if (Grabbable* touched = grabber ? grabber->TouchedGrabbable() : nullptr) {
      focus.kind = desktop::HandFocus::Kind::Touching;
      target = &touched->sceneObject();
    } else if (ActiveRig() || !rig) {
      const HeadsetSimulator::View view{width, height, options.verticalFovDegrees};
      const Vector3 dir =
          (camera.rotation * HeadsetSimulator::ViewRay(controls.mouse, view)).normalized();
      SceneObject* hitObject = nullptr;
      Vector3 point;
      if (HitWorld(dir, point, hitObject)) {
        focus.hasPoint = true;
        focus.point = point;
        const bool near = Vector3::Distance(point, camera.eye) <= HeadsetSimulator::kMaxReach;
        focus.kind = near ? desktop::HandFocus::Kind::InReach : desktop::HandFocus::Kind::TooFar;
        target = Handled(hitObject);
      }
    }
    focusTarget = target;
    highlighted.clear();
    if (target) target->GetComponentsInChildren<Renderer>(highlighted);

    // A reach that found nothing to land on, or a grip that closed on nothing, says why.
    if (simulator.reachSerial() != seenReachSerial) {
      seenReachSerial = simulator.reachSerial();
      if (simulator.reachOutcome() == HeadsetSimulator::ReachOutcome::TooFar)
        Notice("Too far: walk closer (W A S D). The hand reaches 1.2 m.");
      else if (simulator.reachOutcome() == HeadsetSimulator::ReachOutcome::NothingThere)
        Notice("Nothing under the cursor to reach.");
    }
    const bool closed = simulator.frame().controller(hand).handTrigger >= kGripClosed;
    if (closed && !gripWasClosed && grabber && !grabber->grabbedObject())
      Notice(focus.kind == desktop::HandFocus::Kind::TooFar
                 ? "Too far to grip: walk closer, then Space to reach."
                 : "Nothing in the hand to grip: point at it, Space to reach, then grip.");
    gripWasClosed = closed;
    if (const log::PlayerNotice& n = log::LatestPlayerNotice(); n.serial != seenGameNotice) {
      seenGameNotice = n.serial;
      gameNotice = n.text;
      notice = gameNotice.c_str();
      noticeSecondsLeft = kGameNoticeSeconds;
    }
    noticeSecondsLeft -= frameSeconds;
    if (noticeSecondsLeft <= 0) notice = nullptr;
  }

  void Notice(const char* text) {
    notice = text;
    noticeSecondsLeft = kNoticeSeconds;
  }

  Color CursorColor() const {
    switch (focus.kind) {
      case desktop::HandFocus::Kind::Holding:
        return kHoldColor;
      case desktop::HandFocus::Kind::Touching:
        return kTouchColor;
      case desktop::HandFocus::Kind::InReach:
        return kInReachColor;
      case desktop::HandFocus::Kind::TooFar:
        return kTooFarColor;
      case desktop::HandFocus::Kind::Nothing:
        break;
    }
    return kAimColor;
  }

  // ---- the frame ----

  void UpdateCamera() {
    camera.width = width;
    camera.height = height;
    camera.verticalFovDegrees = options.verticalFovDegrees;
    camera.cullingMask = Camera::kEverything;
    camera.background = desktop::CameraView{}.background;
    if (vr::CameraRig* r = ActiveRig()) {
      camera.eye = r->centerEyeAnchor->position();
      camera.rotation = r->centerEyeAnchor->rotation();
      // A camera on the eye that draws into no texture says what the player's view shows.
      const Camera* own = r->centerEyeAnchor->sceneObject().GetComponent<Camera>();
      if (own && own->isActiveAndEnabled() && !own->targetTexture) {
        camera.cullingMask = own->cullingMask;
        camera.background = own->backgroundColor;
      }
    } else {
      // Without a rig the tracking space is the world.
      camera.eye = CurrentFrame().head.position;
      camera.rotation = CurrentFrame().head.rotation;
    }
    camera.Update();
  }

  // The input frame the world is given: the simulator's, or the headset runtime's.
  const vr::TrackedInputFrame& CurrentFrame() const {
    return headsetMode ? headsetFrame : simulator.frame();
  }

  void UpdateGloves() {
    vr::CameraRig* r = ActiveRig();
    for (int h = 0; h < vr::kHandCount; ++h) {
      const vr::Hand hand = static_cast<vr::Hand>(h);
      desktop::GloveDraw& g = gloves[h];
      const vr::ControllerFrame& c = CurrentFrame().controller(hand);
      g.left = hand == vr::Hand::Left;
      g.active = simulator.activeHand() == hand;
      g.grip = c.handTrigger;
      g.trigger = c.indexTrigger;
      g.thumbDown = c.buttonOne || c.buttonTwo;
      Transform* anchor = r ? r->handAnchor(hand) : nullptr;
      g.visible =
          options.drawHands && (!r || (anchor && anchor->sceneObject().activeInHierarchy()));
      g.pointerOnly = gameDrawsHand[h];
      // While the active hand aims (holds nothing), it is see-through over its target.
      g.translucent = g.active && focus.kind != desktop::HandFocus::Kind::Holding;
      g.pointerColor = g.active ? CursorColor() : kAimColor;
      if (anchor) {
        g.position = anchor->position();
        g.rotation = anchor->rotation();
      } else {
        g.position = c.pose.position;
        g.rotation = c.pose.rotation;
      }
      Transform* pointer = Pointer(hand);
      g.pointer = pointer ? pointer->position()
                          : g.position + g.rotation * desktop::DefaultFingertipOffset(hand);
    }
  }

  // ---- headset mode ----

  bool headsetMode = false;
  vr::TrackedInputFrame headsetFrame;
  std::vector<int> eyeChains;
  struct EyeTarget {
    uint32_t texture = 0;
    GLuint fbo = 0;
  };
  std::vector<EyeTarget> eyeTargets;  // framebuffers around the runtime's textures, kept

  GLuint TargetFor(uint32_t texture) {
    for (const EyeTarget& t : eyeTargets)
      if (t.texture == texture) return t.fbo;
    EyeTarget t;
    t.texture = texture;
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    eyeTargets.push_back(t);
    return t.fbo;
  }

  void ReleaseHeadsetTargets() {
    for (const EyeTarget& t : eyeTargets) glDeleteFramebuffers(1, &t.fbo);
    eyeTargets.clear();
    for (int chain : eyeChains)
      if (post) post->FreeChain(chain);
    eyeChains.clear();
  }

  bool HeadsetFrame(double frameSeconds, const vr::TrackedInputFrame& input,
                    std::span<const HeadsetView> views) {
    if (!open || closed) return false;
    if (!headsetMode) {
      headsetMode = true;
      inputSystem->setFrame(&headsetFrame);
    }
    headsetFrame = input;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT ||
          (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE))
        closed = true;
    }
    if (closed) {
      world.Quit();
      return false;
    }
    RefreshLookups();
    const double simStart = Now();
    world.RunFrame(SecondsToTicks(frameSeconds));
    simulationSeconds = Now() - simStart;
    ++frameIndex;

    const double drawStart = Now();
    RefreshLookups();
    UpdateViewSize();
    UpdateCamera();
    UpdateGloves();
    videos->Sync(*media);
    audio.Sync(*media, camera.eye, camera.rotation, true);
    if (views.empty()) {
      renderSeconds = Now() - drawStart;
      return !world.quitRequested();
    }
    pictures->Draw(*media, *scene);
    while (eyeChains.size() < views.size()) eyeChains.push_back(post->NewChain());
    vr::CameraRig* r = ActiveRig();
    // Each eye sits where the head camera is, offset as the runtime's eye is from its head: the
    // application's recentring moves both alike.
    const vr::Pose& head = headsetFrame.head;
    const Quaternion headInverse = Quaternion::Inverse(head.rotation);
    desktop::OverlayState fade;
    fade.showHint = false;
    if (ScreenFader* f = fader.get(); f && f->isActiveAndEnabled()) {
      fade.fadeAlpha = f->currentAlpha();
      fade.fadeColor = f->fadeColor;
    }
    for (size_t i = 0; i < views.size(); ++i) {
      const HeadsetView& v = views[i];
      if (v.width <= 0 || v.height <= 0 || v.colorTexture == 0) continue;
      desktop::CameraView eye = camera;
      const Vector3 offset = headInverse * (v.eye.position - head.position);
      eye.eye = camera.eye + camera.rotation * offset;
      eye.rotation = camera.rotation * (headInverse * v.eye.rotation);
      eye.width = v.width;
      eye.height = v.height;
      eye.asymmetric = true;
      eye.tanLeft = v.tanLeft;
      eye.tanRight = v.tanRight;
      eye.tanUp = v.tanUp;
      eye.tanDown = v.tanDown;
      eye.Update();
      post->BeginScene(eyeChains[i], v.width, v.height);
      scene->Draw(*media, eye, gloves, vr::kHandCount);
      post->Finish(eyeChains[i], r ? &r->centerEyeAnchor->sceneObject() : nullptr);
      overlay->Draw(fade, scene->font(), v.width, v.height);
      post->CopyTo(eyeChains[i], TargetFor(v.colorTexture), v.width, v.height);
    }
    // The window mirrors the first eye.
    post->CopyTo(eyeChains[0], 0, width, height);
    scene->Collect();
    pictures->Collect();
    renderSeconds = Now() - drawStart;
    SDL_GL_SwapWindow(window);
    return !world.quitRequested();
  }

  void UpdateOverlayState() {
    desktop::OverlayState& state = overlayState;
    state = desktop::OverlayState{};
    if (ScreenFader* f = fader.get(); f && f->isActiveAndEnabled()) {
      state.fadeAlpha = f->currentAlpha();
      state.fadeColor = f->fadeColor;
    }
    state.showHint = options.showHint;
    state.help = simulator.helpShown();
    state.gameKeyboard = simulator.gameKeyboard();
    state.systemMenu = simulator.overlayOpen();
    state.headsetOff = !simulator.frame().headsetMounted;
    state.activeHand = simulator.activeHand();
    state.gripLatched[0] = simulator.gripLatched(vr::Hand::Left);
    state.gripLatched[1] = simulator.gripLatched(vr::Hand::Right);
    state.gamepad = controls.gamepad.connected;
    state.notice = notice;
    vr::Haptics* haptics = world.findSystem<vr::Haptics>();
    for (int h = 0; h < vr::kHandCount; ++h) {
      state.grip[h] = simulator.frame().controller(static_cast<vr::Hand>(h)).handTrigger;
      state.haptic[h] =
          haptics ? haptics->channel(static_cast<vr::Hand>(h)).frameAmplitude() / 255.0f : 0;
    }
  }

  // The player's view from the frame's camera, gloves, focus and overlay state: the scene, the
  // highlight and the reach marker, the image effects of the eye's object, then the overlay.
  // Without an enabled image effect it is drawn straight into the window's back buffer, as
  // copying a finished image there would cost a full-view pass of its own; with one, or when
  // `forCapture`, it goes through the view's image chain (which Capture reads), copied to the
  // window unless for a capture.
  void DrawView(bool forCapture) {
    vr::CameraRig* r = ActiveRig();
    SceneObject* eye = r ? &r->centerEyeAnchor->sceneObject() : nullptr;
    const bool inWindow = !forCapture && !post->HasImageEffects(eye);
    if (inWindow) {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glViewport(0, 0, width, height);
    } else {
      post->BeginScene(desktop::PostProcess::kView, width, height);
    }
    scene->Draw(*media, camera, gloves, vr::kHandCount);
    if (options.drawHands) {
      // The highlight pulses gently, so it reads as a hint rather than the object's colour.
      const float pulse =
          0.16f + 0.06f * std::sin(static_cast<float>(frameIndex) * 0.12f);
      const Color c = CursorColor();
      scene->DrawHighlights(highlighted, {c.r * pulse, c.g * pulse, c.b * pulse, 1});
      // A constant size on screen, near or far.
      if (focus.hasPoint)
        scene->DrawMarker(focus.point, 0.012f * Vector3::Distance(focus.point, camera.eye),
                          CursorColor());
    }
    if (!inWindow) post->Finish(desktop::PostProcess::kView, eye);
    overlay->Draw(overlayState, scene->font(), width, height);
    if (!inWindow && !forCapture) post->Present();
    if (!forCapture) {
      viewDrawn = true;
      viewInWindow = inWindow;
    }
  }

  // The last frame's picture: read from the view's chain, drawn into it again first when the
  // frame went straight to the window (the same state draws the same pixels).
  bool CaptureView(Screenshot& out) {
    if (!viewDrawn) return false;
    if (viewInWindow) {
      DrawView(true);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    return post->Capture(desktop::PostProcess::kView, out.width, out.height, out.rgba);
  }

  bool Frame(double frameSeconds) {
    if (!open || closed) return false;
    const double start = Now();
    if (!simulatorReset) {
      // The player stands: the head starts at the profile's eye height above the tracking
      // origin, as the headless player's does, since the game's rigs stand on the floor.
      simulator.Reset(world.system<vr::VrDevice>().userProfile().eyeHeight);
      simulatorReset = true;
    }
    int windowW = 1, windowH = 1;
    SDL_GetWindowSize(window, &windowW, &windowH);
    UpdateViewSize();
    const float sx = static_cast<float>(width) / static_cast<float>(std::max(windowW, 1));
    const float sy = static_cast<float>(height) / static_cast<float>(std::max(windowH, 1));
    if (options.readInput)
      input.SetHandState(controls, simulator.gripping(), !simulator.gameKeyboard());
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      const bool quit = event.type == SDL_QUIT || (event.type == SDL_WINDOWEVENT &&
                                                   event.window.event == SDL_WINDOWEVENT_CLOSE);
      if (quit || (options.readInput && !input.Handle(event, controls, sx, sy))) closed = true;
    }
    if (options.readInput) input.ReadGamepad(controls);
    if (closed) {
      world.Quit();
      return false;
    }

    RefreshLookups();
    const HeadsetSimulator::View view{width, height, options.verticalFovDegrees};
    simulator.Update(controls, static_cast<float>(frameSeconds), view, *this);
    input.EndFrame(controls);

    const double simStart = Now();
    world.RunFrame(SecondsToTicks(frameSeconds));
    simulationSeconds = Now() - simStart;
    ++frameIndex;

    const double drawStart = Now();
    RefreshLookups();
    UpdateCamera();
    UpdateFocus(frameSeconds);
    UpdateGloves();
    videos->Sync(*media);
    audio.Sync(*media, camera.eye, camera.rotation, options.fixedFrameSeconds <= 0);

    pictures->Draw(*media, *scene);
    UpdateOverlayState();
    DrawView(false);
    scene->Collect();
    pictures->Collect();

    if (vr::Haptics* haptics = world.findSystem<vr::Haptics>())
      input.Rumble(haptics->channel(vr::Hand::Left).frameAmplitude() / 255.0f,
                   haptics->channel(vr::Hand::Right).frameAmplitude() / 255.0f);
    renderSeconds = Now() - drawStart;
    SDL_GL_SwapWindow(window);

    if (options.fixedFrameSeconds <= 0 && !vsyncActive && options.maxFramesPerSecond > 0) {
      const double wait = 1.0 / options.maxFramesPerSecond - (Now() - start);
      if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
    return !world.quitRequested();
  }
};

DesktopBackend::DesktopBackend(World& world, DesktopOptions options)
    : impl_(std::make_unique<Impl>(world, std::move(options))) {}

DesktopBackend::~DesktopBackend() = default;

bool DesktopBackend::Open(std::string& error) {
  return impl_->Open(error);
}
bool DesktopBackend::isOpen() const {
  return impl_->open && !impl_->closed;
}
bool DesktopBackend::Frame(double frameSeconds) {
  return impl_->Frame(frameSeconds);
}
bool DesktopBackend::HeadsetFrame(double frameSeconds, const vr::TrackedInputFrame& input,
                                  std::span<const HeadsetView> views) {
  return impl_->HeadsetFrame(frameSeconds, input, views);
}
DesktopBackend::NativeGraphics DesktopBackend::nativeGraphics() const {
  if (!impl_->open) return {};
  return desktop::NativeGraphicsOf(impl_->window);
}
bool DesktopBackend::Capture(Screenshot& out) {
  if (!impl_->open) return false;
  return impl_->CaptureView(out);
}
bool DesktopBackend::CaptureTexture(const Texture& cameraTarget, Screenshot& out) {
  if (!impl_->open) return false;
  return impl_->pictures->Capture(cameraTarget, out.width, out.height, out.rgba);
}
int DesktopBackend::MixSound(std::span<float> stereo) {
  return impl_->audio.Render(stereo);
}
int DesktopBackend::playingSounds() const {
  return impl_->audio.playingVoices();
}
DesktopControls& DesktopBackend::controls() {
  return impl_->controls;
}
const vr::TrackedInputFrame& DesktopBackend::simulatedFrame() const {
  return impl_->simulator.frame();
}
vr::Hand DesktopBackend::activeHand() const {
  return impl_->simulator.activeHand();
}
bool DesktopBackend::helpShown() const {
  return impl_->simulator.helpShown();
}
DesktopBackend::HandAim DesktopBackend::handAim() const {
  return static_cast<HandAim>(impl_->focus.kind);
}
const char* DesktopBackend::notice() const {
  return impl_->notice;
}
SceneObject* DesktopBackend::highlightedObject() const {
  return impl_->focusTarget.get();
}
bool DesktopBackend::gameKeyboard() const {
  return impl_->simulator.gameKeyboard();
}
int DesktopBackend::viewWidth() const {
  return impl_->width;
}
int DesktopBackend::viewHeight() const {
  return impl_->height;
}
const std::string& DesktopBackend::rendererName() const {
  return impl_->rendererName;
}
void DesktopBackend::ClearAndSwap() {
  if (!impl_->open) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, impl_->width, impl_->height);
  const Color& sky = impl_->camera.background;
  glClearColor(sky.r, sky.g, sky.b, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(impl_->window);
}
double DesktopBackend::lastSimulationSeconds() const {
  return impl_->simulationSeconds;
}
double DesktopBackend::lastRenderSeconds() const {
  return impl_->renderSeconds;
}

DesktopRunResult RunDesktop(World& world, const DesktopOptions& options) {
  DesktopRunResult result;
  DesktopBackend backend(world, options);
  if (!backend.Open(result.error)) return result;
  result.opened = true;
  const bool fixed = options.fixedFrameSeconds > 0;
  const int64_t endTicks = options.seconds >= 0 ? SecondsToTicks(options.seconds) : -1;
  int64_t elapsed = 0;
  double last = Now();
  double frameSeconds = fixed ? options.fixedFrameSeconds : 1.0 / 60.0;
  for (;;) {
    if (options.frames > 0 && result.frames >= options.frames) break;
    if (endTicks >= 0 && elapsed >= endTicks) break;
    const int64_t before = world.time().frameCount;
    const bool more = backend.Frame(frameSeconds);
    // A frame that found the window closed ran nothing.
    if (world.time().frameCount != before) {
      ++result.frames;
      elapsed += SecondsToTicks(frameSeconds);
    }
    if (!more) break;
    if (!fixed) {
      const double now = Now();
      frameSeconds = std::clamp(now - last, 1e-4, options.maxFrameSeconds);
      last = now;
    }
  }
  if (!options.screenshotPath.empty()) {
    Screenshot shot;
    std::string error;
    if (backend.Capture(shot) && SavePng(shot, options.screenshotPath, error)) {
      result.screenshotSaved = true;
      Log("Desktop: saved the picture to ", options.screenshotPath);
    } else {
      result.error = error.empty() ? "no picture was drawn" : error;
      LogError("Desktop: ", result.error);
    }
  }
  world.NotifyQuit();
  return result;
}

}  // namespace rw
