#pragma once
// The names of the player's controls: the two hands, the controllers as the game addresses
// them, the game-facing buttons and axes, and the development keyboard's keys.
//
// How a game-facing button reaches a physical one depends on the controller it is asked of:
//
// | asked of              | One | Two | Three | Four | Primary...      | Secondary...     |
// |-----------------------|-----|-----|-------|------|-----------------|------------------|
// | LTouch (left)         |  X  |  Y  |   -   |  -   | left controller | -                |
// | RTouch (right)        |  A  |  B  |   -   |  -   | right controller| -                |
// | Touch / Active (both) |  A  |  B  |   X   |  Y   | left controller | right controller |
//
// "-" reads as never held (and zero for an axis). So "the active controller's primary thumbstick"
// is the left stick, "button Three or Four held" is X or Y, and "the right controller's primary
// index trigger" is the right index trigger.

#include <cstdint>

namespace rw::vr {

enum class Hand : uint8_t { Left = 0, Right = 1 };
inline constexpr int kHandCount = 2;

enum class Controller : uint8_t {
  LTouch,          // the left controller on its own
  RTouch,          // the right controller on its own
  Touch,           // both controllers as one pad (the table above)
  Active = Touch,  // the controllers in use: on this headset always the pair
};

enum class Button : uint8_t {
  One,                // A (right) / X (left)
  Two,                // B (right) / Y (left)
  Three,              // X, only through Touch/Active
  Four,               // Y, only through Touch/Active
  PrimaryThumbstick,  // stick click
  SecondaryThumbstick,
  PrimaryIndexTrigger,  // index trigger past kTriggerPressThreshold
  SecondaryIndexTrigger,
  PrimaryHandTrigger,  // grip past kTriggerPressThreshold
  SecondaryHandTrigger,
  PrimaryThumbstickLeft,  // stick pushed past kStickPushThreshold to the left
  PrimaryThumbstickRight,
  SecondaryThumbstickLeft,
  SecondaryThumbstickRight,
};
inline constexpr int kButtonCount = 14;

enum class Axis1D : uint8_t {
  PrimaryIndexTrigger,  // 0..1
  SecondaryIndexTrigger,
  PrimaryHandTrigger,
  SecondaryHandTrigger,
};

enum class Axis2D : uint8_t {
  PrimaryThumbstick,  // each axis -1..1, x right, y forward (up)
  SecondaryThumbstick,
};

// Analogue controls read as buttons with a dead band, so a value resting near one threshold
// cannot give a new "went down" every frame: a trigger goes down at 0.55 and comes up below 0.35;
// a stick direction goes down at 0.5 along that direction and comes up below 0.35.
inline constexpr float kTriggerPressThreshold = 0.55f;
inline constexpr float kTriggerReleaseThreshold = 0.35f;
inline constexpr float kStickPushThreshold = 0.5f;
inline constexpr float kStickReleaseThreshold = 0.35f;

// Keys of the development keyboard (a desktop keyboard; never present on the headset).
// clang-format off
enum class Key : uint8_t {
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Space, Return, Escape, Backspace, Tab,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};
// clang-format on
inline constexpr int kKeyCount = static_cast<int>(Key::F12) + 1;

}  // namespace rw::vr
