#pragma once
// The test runtime's control panel: a small OpenXR runtime of our own, for tests only, that the
// OpenXR loader loads through XR_RUNTIME_JSON. A test reaches the same loaded copy with
// dlopen(path, RTLD_NOLOAD) and these functions: it scripts the head and the controllers, the
// display period and the session's visibility, injects runtime events, and reads back what the
// application did (frames ended, eye images submitted, vibrations).
//
// Poses here are in the runtime's stage space with OpenXR's own conventions (right-handed, -Z
// forward, metres), as a real runtime reports them.

#include <cstdint>

extern "C" {

struct RwxrPose {
  float position[3];
  float orientation[4];  // x, y, z, w
};

struct RwxrController {
  int active;  // the controller is on and bound
  RwxrPose grip;
  RwxrPose aim;
  float thumbstick[2];
  int thumbstickClick;
  int buttonOne;  // A on the right, X on the left
  int buttonTwo;  // B on the right, Y on the left
  float trigger;
  float squeeze;
};

// What the runtime saw the application do.
struct RwxrStats {
  int instanceAlive;
  int sessionAlive;
  int sessionState;       // XrSessionState
  int sessionsBegun;
  int sessionsEnded;
  int64_t framesWaited;
  int64_t framesEnded;
  // Ended frames whose projection layer carried both eyes, each from a swapchain image the
  // application acquired, waited for and released in that frame.
  int64_t framesWithBothEyes;
  int64_t framesEndedWithoutLayers;
  int64_t syncs;
  int hapticsApplied[2];  // by hand, 0 left, 1 right
  int hapticsStopped[2];
  float lastAmplitude[2];
  int64_t lastDurationNs[2];
  int callOrderErrors;  // misuse the runtime itself caught (begin without wait, ...)
  char interactionProfile[128];  // the profile the runtime chose from the suggestions
  char lastError[256];
};

// Back to a fresh state: no instance, default poses, focus on, a headset present.
void rwxr_reset(void);
// False: xrGetSystem reports no headset (XR_ERROR_FORM_FACTOR_UNAVAILABLE).
void rwxr_set_headset_present(int present);
void rwxr_set_display_period_ns(int64_t period);
void rwxr_set_head(const RwxrPose* pose);
void rwxr_set_controller(int hand, const RwxrController* state);
// The profile the runtime picks when the application suggested it (default Oculus Touch).
void rwxr_prefer_profile(const char* profilePath);
// How the session is shown: 0 focused, 1 visible without input focus (a system overlay),
// 2 not visible (the headset taken off). Applied as state events at the next frames.
void rwxr_set_presence(int presence);
// The runtime asks the application to end: the session goes to stopping.
void rwxr_request_exit(void);
// A recentre of the stage by the player: a reference space change pending event.
void rwxr_recenter(void);
void rwxr_stats(RwxrStats* out);
}
