#pragma once
// The computer's trackpad: the fingertip on the pad moves the on-screen arrow and a double tap
// (two touches within 0.5 s) clicks what the arrow is over. While the fingertip is on the pad
// the keyboard types nothing.
//
// Touch (the pointer enters): the keyboard is blocked; the touching hand's world X and Z are
// remembered; the tap count grows and a 0.5 s timer starts that sets it back to 0 (each tap
// starts its own, the handle keeps the latest). On the second tap: a light 0.2 s pulse, the
// latest timer stopped, the count back to 0, and the button under the arrow clicked by name.
// Drag (every physics step the pointer stays): the arrow moves `senPad` canvas units per metre of
// hand movement (x by -dX, y by +dZ, in the monitor's local plane) within
// x [-54.82, 54.84], y [-31.12, 34.8], with a light 0.05 s tick at most every 0.05 s while it
// moves. Release: the keyboard types again.
// A click-only button (`keyboardButton`) never moves the arrow and pulses on the first tap too.

#include "platform/core/world.h"

class CompKeyboardManager;
class WhatArrowIsCollidingWith;

class TrackPad : public rw::Behaviour {
 public:
  static constexpr float kDoubleTapSeconds = 0.5f;
  static constexpr float kMinX = -54.82f, kMaxX = 54.84f;
  static constexpr float kMinY = -31.12f, kMaxY = 34.8f;

  rw::Ref<rw::SceneObject> screenArrow;  // moved in the monitor's local plane
  rw::Ref<rw::SceneObject> handUsed;
  float changeInX = 0, changeInY = 0;
  float lastXPosition = 0, lastYPosition = 0;
  float senPad = 500;  // canvas units per metre of hand movement
  float timer = 1;
  float lastTriggerTime = 0;
  int clickCount = 0;
  rw::RoutineHandle waitForSecondClick;
  rw::Ref<CompKeyboardManager> compKeyboardManager;
  bool keyboardButton = false;

  void OnTriggerEnter(rw::Collider& other) override;
  void OnTriggerStay(rw::Collider& other) override;
  void OnTriggerExit(rw::Collider& other) override;
  void Validate(rw::Validator& v) const override;

 private:
  rw::Routine WaitForSecondClick();
  void Pulse(float seconds);
  // Clicks the on-screen button under the arrow.
  void Click();
  WhatArrowIsCollidingWith* Arrow() const;
};
