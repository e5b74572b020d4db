// The headset mode through the real OpenXR loader and its core validation layer, against our
// test runtime: the session's states, both eyes each frame, a controller that throws the
// Sandbox's ball, the pause when focus or the headset goes, vibrations, and a clean exit.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/backends/openxr.h"
#include "platform/core/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/vr/camera_rig.h"
#include "platform/vr/haptics.h"
#include "platform/vr/vr_device.h"
#include "scenes/register_scenes.h"
#include "scenes/sandbox/sandbox_scene.h"
#include "test_runtime_control.h"
#include "tests/support/test_world.h"

// Debian's OpenXR loader (1.0.20) keeps a small record of every instance creation that fails
// (no runtime, no headset) and never frees it, and SDL's X11 driver leaves a D-Bus buffer at exit:
// neither is ours to fix, so the leak checker is told.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libopenxr_loader.so\nleak:libdbus-1.so\n";
}

namespace {

using rw::Quaternion;
using rw::Vector3;

// The test runtime's control panel, from the same loaded copy the loader uses.
struct Control {
  decltype(&rwxr_reset) reset = nullptr;
  decltype(&rwxr_set_headset_present) setHeadsetPresent = nullptr;
  decltype(&rwxr_set_head) setHead = nullptr;
  decltype(&rwxr_set_controller) setController = nullptr;
  decltype(&rwxr_set_presence) setPresence = nullptr;
  decltype(&rwxr_set_display_period_ns) setDisplayPeriod = nullptr;
  decltype(&rwxr_request_exit) requestExit = nullptr;
  decltype(&rwxr_stats) stats = nullptr;

  bool Load() {
    void* lib = dlopen(REWIND_TEST_RUNTIME_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!lib) return false;
    reset = reinterpret_cast<decltype(reset)>(dlsym(lib, "rwxr_reset"));
    setHeadsetPresent =
        reinterpret_cast<decltype(setHeadsetPresent)>(dlsym(lib, "rwxr_set_headset_present"));
    setHead = reinterpret_cast<decltype(setHead)>(dlsym(lib, "rwxr_set_head"));
    setController = reinterpret_cast<decltype(setController)>(dlsym(lib, "rwxr_set_controller"));
    setPresence = reinterpret_cast<decltype(setPresence)>(dlsym(lib, "rwxr_set_presence"));
    setDisplayPeriod =
        reinterpret_cast<decltype(setDisplayPeriod)>(dlsym(lib, "rwxr_set_display_period_ns"));
    requestExit = reinterpret_cast<decltype(requestExit)>(dlsym(lib, "rwxr_request_exit"));
    stats = reinterpret_cast<decltype(stats)>(dlsym(lib, "rwxr_stats"));
    return reset && setHeadsetPresent && setHead && setController && setPresence &&
           setDisplayPeriod && requestExit && stats;
  }
  RwxrStats Stats() const {
    RwxrStats s{};
    stats(&s);
    return s;
  }
};

constexpr int kFocused = 5;  // the session state "focused"

// World (left-handed, +Z forward) -> the runtime's stage (right-handed, -Z forward).
RwxrPose ToStage(Vector3 p, Quaternion q) {
  return {{p.x, p.y, -p.z}, {-q.x, -q.y, q.z, q.w}};
}

class OpenXrBackend : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    ASSERT_TRUE(control.Load()) << dlerror();
    control.reset();
    validationFile = dataDir + "/validation.txt";
    setenv("XR_RUNTIME_JSON", REWIND_TEST_RUNTIME_JSON, 1);
    setenv("XR_ENABLE_API_LAYERS", "XR_APILAYER_LUNARG_core_validation", 1);
    setenv("XR_CORE_VALIDATION_EXPORT_TYPE", "text", 1);
    setenv("XR_CORE_VALIDATION_FILE_NAME", validationFile.c_str(), 1);
    setenv("XR_LOADER_DEBUG", "none", 1);
    // The validation layer knows the X11 (GLX) binding: the tests run on an X display (ctest
    // starts them under xvfb-run).
    setenv("SDL_VIDEODRIVER", "x11", 1);
    scenes::RegisterScenes(world());
    world().LoadSceneNow(scenes::kSandboxScene);
    options.mirrorWidth = 160;
    options.mirrorHeight = 90;
    // The player stands in the middle of the stage, looking ahead, hands low.
    const RwxrPose head = ToStage({0, 1.6f, 0}, Quaternion::identity());
    control.setHead(&head);
    for (int h = 0; h < 2; ++h) {
      hands[h] = RwxrController{};
      hands[h].active = 1;
      hands[h].grip = hands[h].aim = ToStage({h == 0 ? -0.3f : 0.3f, 0.9f, 0.1f}, {});
      control.setController(h, &hands[h]);
    }
  }

  // What the validation layer wrote (nothing when the backend used the API correctly).
  std::string ValidationReport() const {
    std::ifstream in(validationFile);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // The runtime-space pose that puts the right hand anchor at a world point.
  RwxrPose HandAt(Vector3 world) {
    rw::vr::CameraRig* rig = this->world().FindFirstOfKind<rw::vr::CameraRig>();
    Vector3 local = world;
    if (rig && rig->trackingSpace) local = rig->trackingSpace->InverseTransformPoint(world);
    return ToStage(local, Quaternion::identity());
  }

  Control control;
  RwxrController hands[2];
  rw::OpenXrOptions options;
  std::string validationFile;
};

TEST_F(OpenXrBackend, TheSessionWalksToFocusedAndBothEyesAreSubmittedEveryFrame) {
  int focusedFrames = 0;
  options.frames = 90;
  options.everyFrame = [&](rw::World& w) {
    if (w.system<rw::vr::VrDevice>().hasInputFocus() &&
        control.Stats().sessionState == kFocused)
      ++focusedFrames;
  };
  const rw::OpenXrRunResult r = rw::RunOpenXr(world(), options);
  ASSERT_TRUE(r.started) << r.error << "\n" << ValidationReport();
  EXPECT_EQ(r.systemName, "Rewind Test Headset");
  EXPECT_EQ(world().system<rw::vr::VrDevice>().modelName(), "Rewind Test Headset");
  EXPECT_GE(r.frames, 90);
  const RwxrStats s = control.Stats();
  EXPECT_EQ(s.sessionsBegun, 1);
  EXPECT_EQ(s.sessionsEnded, 1);
  EXPECT_EQ(s.callOrderErrors, 0) << s.lastError;
  // The frames before the session is shown (ready, synchronized) and the one in which it ends
  // carry no picture; every other frame carries both eyes.
  EXPECT_GE(s.framesWithBothEyes, s.framesEnded - 3);
  EXPECT_GT(focusedFrames, 80);
  EXPECT_EQ(s.instanceAlive, 0);
  EXPECT_EQ(s.sessionAlive, 0);
  EXPECT_STREQ(s.interactionProfile, "/interaction_profiles/oculus/touch_controller");
  EXPECT_EQ(ValidationReport(), "");
}

TEST_F(OpenXrBackend, AScriptedControllerGripsAndThrowsTheSandboxBall) {
  rw::SceneObject* ball = world().Find("Ball");
  ASSERT_NE(ball, nullptr);
  const Vector3 start = ball->transform().position();
  int frame = 0;
  Vector3 hand;
  options.frames = 260;
  options.everyFrame = [&](rw::World&) {
    ++frame;
    if (frame == 30) hand = ball->transform().position();
    if (frame >= 30 && frame < 60) {
      // Reach the ball with the grip's centre a little above it, then squeeze.
      hands[1].grip = hands[1].aim = HandAt(hand + Vector3(0, 0.02f, -0.02f));
      hands[1].squeeze = frame >= 45 ? 1.0f : 0.0f;
    } else if (frame >= 60 && frame < 72) {
      // Swing forward and up at about 3 m/s, letting go on the last frame of the swing.
      hand = hand + Vector3(0, 0.01f, 0.035f);
      hands[1].grip = hands[1].aim = HandAt(hand);
      hands[1].squeeze = frame < 71 ? 1.0f : 0.0f;
    }
    control.setController(1, &hands[1]);
  };
  const rw::OpenXrRunResult r = rw::RunOpenXr(world(), options);
  ASSERT_TRUE(r.started) << r.error << "\n" << ValidationReport();
  const Vector3 end = ball->transform().position();
  EXPECT_GT(end.z - start.z, 0.5f) << "the ball went from z " << start.z << " to " << end.z;
  EXPECT_EQ(ValidationReport(), "");
}

TEST_F(OpenXrBackend, LosingFocusOrTakingTheHeadsetOffPausesTheGameAndComingBackResumes) {
  struct Seen {
    bool pausedByOverlay = false, pausedByHeadset = false, resumed = false;
  } seen;
  // A 30 Hz display, so the pauser's five seconds of arming pass in 150 frames.
  control.setDisplayPeriod(33333333);
  int frame = 0;
  options.frames = 340;
  options.everyFrame = [&](rw::World& w) {
    ++frame;
    const auto& device = w.system<rw::vr::VrDevice>();
    if (frame == 170) control.setPresence(1);  // a system overlay
    if (frame == 200 && !device.hasInputFocus() && w.timeScale() == 0) seen.pausedByOverlay = true;
    if (frame == 210) control.setPresence(0);
    if (frame == 250) control.setPresence(2);  // off the head
    if (frame == 280 && !device.isHeadsetMounted() && w.timeScale() == 0)
      seen.pausedByHeadset = true;
    if (frame == 290) control.setPresence(0);
    if (frame == 330 && device.hasVrFocus() && device.hasInputFocus() && w.timeScale() == 1)
      seen.resumed = true;
  };
  const rw::OpenXrRunResult r = rw::RunOpenXr(world(), options);
  ASSERT_TRUE(r.started) << r.error << "\n" << ValidationReport();
  EXPECT_TRUE(seen.pausedByOverlay);
  EXPECT_TRUE(seen.pausedByHeadset);
  EXPECT_TRUE(seen.resumed);
  EXPECT_EQ(ValidationReport(), "");
}

TEST_F(OpenXrBackend, AHapticClipOfTheGameReachesTheRuntimeAsAVibrationAndItsEndStopsIt) {
  int frame = 0;
  options.frames = 120;
  options.everyFrame = [&](rw::World& w) {
    if (++frame != 40) return;
    // What a button's press pulse queues: a fifth of a second at a light strength.
    std::vector<uint8_t> samples(64, 90);
    rw::vr::HapticsClip clip;
    clip.Reset(samples);
    w.system<rw::vr::Haptics>().channel(rw::vr::Hand::Left).Queue(clip);
  };
  const rw::OpenXrRunResult r = rw::RunOpenXr(world(), options);
  ASSERT_TRUE(r.started) << r.error << "\n" << ValidationReport();
  const RwxrStats s = control.Stats();
  EXPECT_GT(s.hapticsApplied[0], 0);
  EXPECT_NEAR(s.lastAmplitude[0], 90.0f / 255.0f, 0.01f);
  EXPECT_EQ(s.hapticsStopped[0], 1);
  EXPECT_EQ(s.hapticsApplied[1], 0);
  EXPECT_EQ(ValidationReport(), "");
}

TEST_F(OpenXrBackend, TheRuntimeEndingTheSessionEndsTheRunCleanlyAsAQuit) {
  int frame = 0;
  bool quitNotified = false;
  world().AddQuitHook([&] { quitNotified = true; });
  options.everyFrame = [&](rw::World&) {
    if (++frame == 50) control.requestExit();
  };
  const rw::OpenXrRunResult r = rw::RunOpenXr(world(), options);
  ASSERT_TRUE(r.started) << r.error << "\n" << ValidationReport();
  EXPECT_LT(frame, 120);
  EXPECT_TRUE(quitNotified);
  const RwxrStats s = control.Stats();
  EXPECT_EQ(s.sessionsEnded, 1);
  EXPECT_EQ(s.instanceAlive, 0);
  EXPECT_EQ(ValidationReport(), "");
}

TEST_F(OpenXrBackend, NoHeadsetOrNoRuntimeIsOneClearLineAndNoSession) {
  control.setHeadsetPresent(0);
  rw::OpenXrRunResult r = rw::RunOpenXr(world(), options);
  EXPECT_FALSE(r.started);
  EXPECT_TRUE(r.noHeadset);
  EXPECT_NE(r.error.find("no headset"), std::string::npos) << r.error;
  EXPECT_EQ(r.error.find('\n'), std::string::npos);
  EXPECT_FALSE(rw::OpenXrHeadsetAvailable());

  setenv("XR_RUNTIME_JSON", (dataDir + "/no-such-runtime.json").c_str(), 1);
  r = rw::RunOpenXr(world(), options);
  EXPECT_FALSE(r.started);
  EXPECT_TRUE(r.noRuntime) << r.error;
  EXPECT_NE(r.error.find("no OpenXR runtime"), std::string::npos) << r.error;
}

}  // namespace
