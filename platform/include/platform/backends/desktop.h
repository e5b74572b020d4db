#pragma once
// The desktop backend: a window (OpenGL 3.3), sound (OpenAL), video (FFmpeg) and a simulated
// headset driven by mouse, keyboard and gamepad, so the game can be played without a headset.
//
//   rw::DesktopOptions options;
//   const rw::DesktopRunResult r = rw::RunDesktop(world, options);
//   if (!r.opened) fprintf(stderr, "%s\n", r.error.c_str());
//
// One backend frame: window events -> the simulated headset submits its TrackedInputFrame ->
// World::RunFrame -> sound and video follow the new state -> the cameras that draw into textures
// draw (camera.h) -> the head camera's picture is drawn (scene, image effects, screen fader,
// hands, help) -> haptics go to the gamepad -> present.
// The controls are listed in docs/desktop.md and in the in-window help panel (F1).

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/maths.h"
#include "platform/core/world.h"
#include "platform/vr/controls.h"
#include "platform/vr/tracked_input_frame.h"

namespace rw {

class Texture;

struct DesktopOptions {
  int width = 1280;
  int height = 720;
  bool resizable = true;
  bool vsync = true;
  std::string title = "Rewind";
  // Real-clock frame times are capped at this, so a stall (a scene build, a debugger) advances
  // the game by one short step instead of a jump.
  double maxFrameSeconds = 1.0 / 15.0;
  // Without vsync the loop sleeps to stay at or below this rate (0: no limit).
  double maxFramesPerSecond = 240;
  // Above 0: every frame advances exactly this much (screenshots and tests repeat exactly).
  double fixedFrameSeconds = 0;
  // Stop after this many frames (0: no limit) or this much game time (negative: no limit).
  int64_t frames = 0;
  double seconds = -1;
  // Saved as a PNG after the last frame when not empty.
  std::string screenshotPath;
  // Device: the default sound device (none found is a logged note, the game runs silent).
  // Loopback: mixed into memory on request (MixSound), for tests and recordings. Off: no sound.
  enum class Sound : uint8_t { Device, Loopback, Off };
  Sound sound = Sound::Device;
  // Draw the gloves at the hand anchors and the "F1: controls" hint.
  bool drawHands = true;
  bool showHint = true;
  // False: the window's keyboard, mouse and gamepad are ignored and the controls stay as the
  // caller sets them (screenshots and benchmarks, where a stray cursor would move a hand).
  // Closing the window still ends the run.
  bool readInput = true;
  // Vertical field of view of the head camera, degrees.
  float verticalFovDegrees = 90;
};

// A captured picture: RGBA8, rows top to bottom.
struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  bool empty() const { return rgba.empty(); }
  Color PixelAt(int x, int y) const;
};

// Writes a PNG; false with `error` set when the file cannot be written.
bool SavePng(const Screenshot& shot, const std::string& path, std::string& error);

// What the simulated headset reads in one frame. The window's events fill it; tests (and
// scripted demos) may write it directly between frames, since no events arrive without a user.
// A key or button pressed and let go again between two frames reads held for one frame, so
// every tap counts as one press.
struct DesktopControls {
  vr::KeyboardFrame keys;  // keys held (the development keyboard sees them as well)
  Vector2 mouse;           // cursor, pixels from the top-left of the view
  Vector2 lookDelta;       // pixels the mouse moved while looking (right button), this frame
  Vector2 wristDelta;      // pixels the mouse moved while turning the wrist (Ctrl), this frame
  float wheel = 0;         // wheel notches this frame, away from the player positive
  bool leftButton = false;
  bool rightButton = false;
  bool middleButton = false;

  struct Gamepad {
    bool connected = false;
    Vector2 leftStick, rightStick;  // -1..1, y up (forward)
    float leftTrigger = 0, rightTrigger = 0;
    bool leftShoulder = false, rightShoulder = false;
    bool a = false, b = false, x = false, y = false;
    bool leftStickClick = false, rightStickClick = false;
  } gamepad;
};

struct DesktopRunResult {
  bool opened = false;  // false: no window could be opened; `error` says why
  std::string error;
  int64_t frames = 0;
  bool screenshotSaved = false;
};

class DesktopBackend {
 public:
  explicit DesktopBackend(World& world, DesktopOptions options = {});
  ~DesktopBackend();
  DesktopBackend(const DesktopBackend&) = delete;
  DesktopBackend& operator=(const DesktopBackend&) = delete;

  // Opens the window with its OpenGL context and the sound device. No sound device is a logged
  // note, not a failure. On failure returns false with `error` set; nothing else may be called
  // then but the destructor.
  bool Open(std::string& error);
  bool isOpen() const;

  // Runs one backend frame that advances the world by `frameSeconds`. Returns false once the
  // window was closed or the world asked to quit.
  bool Frame(double frameSeconds);

  // The picture of the last frame, as presented.
  bool Capture(Screenshot& out);
  // The last picture a camera drew into its target texture (camera.h); false before the first.
  bool CaptureTexture(const Texture& cameraTarget, Screenshot& out);

  DesktopControls& controls();
  // The frame the simulated headset submitted last (tracking-space poses).
  const vr::TrackedInputFrame& simulatedFrame() const;
  vr::Hand activeHand() const;
  bool helpShown() const;
  // F2 gave the keyboard to the game: every key but F1 and F2 reaches the game's development
  // keyboard and none drives the simulator. Otherwise the simulator's keys (walking, reaching,
  // the hands' buttons, ...) drive it and only the other keys reach the game.
  bool gameKeyboard() const;
  // What the active hand is on, as the cursor's colour shows it: nothing; a surface a reach
  // (Space) lands on, within 1.2 m (green, a marker where it lands); one beyond that (red);
  // a grabbable a grip takes now (yellow, highlighted); something held (green, highlighted).
  // A grabbable or button under the cursor is highlighted too.
  enum class HandAim : uint8_t { Nothing, InReach, TooFar, Touching, Holding };
  HandAim handAim() const;
  // The notice shown to the player (a reach too far, a grip on nothing), or null.
  const char* notice() const;
  // The object the highlight is on, or null.
  SceneObject* highlightedObject() const;
  // The view in pixels, as drawn.
  int viewWidth() const;
  int viewHeight() const;
  // Loopback sound only: mixes the next frames of sound into `stereo` (interleaved left, right
  // floats at kLoopbackSampleRate) and returns the frames mixed; 0 for other sound options.
  int MixSound(std::span<float> stereo);
  static constexpr int kLoopbackSampleRate = 44100;
  // Sound sources currently heard (OpenAL sources playing).
  int playingSounds() const;

  // The OpenGL renderer's name (e.g. "llvmpipe (LLVM 15.0.6, 256 bits)").
  const std::string& rendererName() const;

  // The floor every frame stands on, for benchmarks: clears the window to its background colour
  // and presents it; no world frame, no scene, no overlay.
  void ClearAndSwap();
  // Seconds of the last frame spent in World::RunFrame, and in drawing (CPU side).
  double lastSimulationSeconds() const;
  double lastRenderSeconds() const;

  // ---- backend side: a real headset drawn through this window's renderer (OpenXR) ----

  // The window's OpenGL context as the headset runtime's graphics binding needs it. On X11 it
  // is a GLX context; with SDL's EGL drivers (offscreen, Wayland) an EGL one. Handles are the
  // native ones, cast to void*.
  struct NativeGraphics {
    enum class Kind : uint8_t { None, Glx, Egl } kind = Kind::None;
    void* display = nullptr;   // Display* or EGLDisplay
    void* context = nullptr;   // GLXContext or EGLContext
    void* drawable = nullptr;  // GLXDrawable (as an integer) or EGLSurface
    void* config = nullptr;    // GLXFBConfig or EGLConfig
    uint32_t visualId = 0;     // X visual (GLX)
    void* (*getProcAddress)(const char*) = nullptr;  // eglGetProcAddress (EGL)
  };
  NativeGraphics nativeGraphics() const;

  // One view of the headset for HeadsetFrame: where the eye is and what it sees (raw tracking
  // space, as the input frame's head), and the runtime's image to draw it into.
  struct HeadsetView {
    vr::Pose eye;
    // The edges of the view as tangents of their angles from straight ahead: left and down
    // negative.
    float tanLeft = -1, tanRight = 1, tanUp = 1, tanDown = -1;
    uint32_t colorTexture = 0;  // an OpenGL 2D texture of the runtime's swapchain
    int width = 0, height = 0;
  };
  // A headset frame: `input` (the runtime's head, controllers and focus) is the frame's input
  // instead of the simulator's; the world advances by `frameSeconds`; each view is drawn as the
  // player's view (scene, image effects, screen fader) into its texture; the first view is
  // mirrored to the window. No views: the world advances and nothing is drawn (the runtime does
  // not show the application). Returns false once the window was closed or the world asked to
  // quit.
  bool HeadsetFrame(double frameSeconds, const vr::TrackedInputFrame& input,
                    std::span<const HeadsetView> views);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// Opens a backend, runs frames until the window closes, the world quits or the options' frame
// or time limit is reached, saves the screenshot if asked, and notifies quit.
DesktopRunResult RunDesktop(World& world, const DesktopOptions& options);

// Post-process shaders for image effects, by material shader name: a GLSL 330 fragment shader
// body that reads `uniform sampler2D _MainTex;`, `in vec2 uv;` and writes `out vec4 fragColor;`.
// Every float and vector parameter of the material is set as a uniform of the same name
// (float or vec4) and the material's colour as `_Color`. A material whose shader has no entry
// is drawn as a copy tinted by its colour.
void RegisterImageEffectShader(std::string shaderName, std::string fragmentSource);
// The same, keeping a shader already registered under that name.
void RegisterImageEffectShaderIfAbsent(std::string shaderName, std::string fragmentSource);

}  // namespace rw
