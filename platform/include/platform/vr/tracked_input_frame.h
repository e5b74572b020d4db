#pragma once
// What a backend (the headless driver, the desktop simulator, OpenXR) reports about the headset,
// the controllers and the development keyboard: one plain value per frame, submitted to
// VrDevice::Submit before (or during, from a system ordered before kVrDeviceOrder) the Input
// phase of the frame it belongs to. The last submitted frame stays in force until the next one,
// so a backend that reports only on change, or a script that holds a button, needs no resubmit.
//
// Poses are in tracking-space coordinates (metres, the world's left-handed axes): the runtime's
// own space, before the application's recentring. Values are raw: the platform clamps sticks and
// triggers to their ranges, replaces non-finite numbers and derives buttons from analogue values.

#include <bitset>
#include <cstdint>

#include "platform/core/maths.h"
#include "platform/vr/controls.h"

namespace rw::vr {

struct Pose {
  Vector3 position;
  Quaternion rotation;
};

struct ControllerFrame {
  bool connected = true;  // false: every button reads released and every axis zero
  bool tracked = true;    // false: the hand anchor keeps its last pose
  Pose pose;
  // The controller's own two face buttons: A and B on the right controller, X and Y on the left.
  bool buttonOne = false;
  bool buttonTwo = false;
  bool thumbstickClick = false;
  Vector2 thumbstick;      // each axis -1..1
  float indexTrigger = 0;  // 0..1
  float handTrigger = 0;   // 0..1 (the grip)
};

struct KeyboardFrame {
  std::bitset<kKeyCount> held;

  bool Held(Key k) const { return held.test(static_cast<size_t>(k)); }
  void Set(Key k, bool down) { held.set(static_cast<size_t>(k), down); }
};

struct TrackedInputFrame {
  // The headset is on the player's head (its proximity sensor).
  bool headsetMounted = true;
  // The runtime shows this application. VR focus as the game reads it is this and mounted.
  bool visible = true;
  // No system overlay holds the controllers. While false, controllers read as released.
  bool inputFocus = true;
  bool headTracked = true;
  Pose head;
  ControllerFrame left;
  ControllerFrame right;
  KeyboardFrame keyboard;
  // Bumped by the backend each time the runtime itself recentred (the player's long press of the
  // system button): the poses of this frame already reflect it. The platform raises its
  // recentred notification and drops its own recentre offset.
  uint32_t runtimeRecenterCount = 0;

  ControllerFrame& controller(Hand h) { return h == Hand::Left ? left : right; }
  const ControllerFrame& controller(Hand h) const { return h == Hand::Left ? left : right; }
};

}  // namespace rw::vr
