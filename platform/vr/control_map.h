#pragma once
// How a game-facing control asked of a Controller reaches one physical control of one hand (the
// table in controls.h). Shared by the input queries and the headless driver.

#include <cstdint>

#include "platform/vr/controls.h"

namespace rw::vr::detail {

// Digital controls of one physical controller, as bits.
enum PhysicalControl : uint8_t {
  kButtonOne = 1 << 0,
  kButtonTwo = 1 << 1,
  kStickClick = 1 << 2,
  kIndexTrigger = 1 << 3,
  kHandTrigger = 1 << 4,
  kStickLeft = 1 << 5,
  kStickRight = 1 << 6,
};

struct ControlTarget {
  int hand = -1;  // -1: the control does not exist on that controller
  uint8_t control = 0;
  bool exists() const { return hand >= 0; }
};

// Which hand a primary or secondary control names on the controller asked of.
inline int SideHand(bool secondary, Controller c) {
  switch (c) {
    case Controller::LTouch:
      return secondary ? -1 : 0;
    case Controller::RTouch:
      return secondary ? -1 : 1;
    case Controller::Touch:
      return secondary ? 1 : 0;
  }
  return -1;
}

inline ControlTarget Resolve(Button b, Controller c) {
  const bool pair = c == Controller::Touch;
  const int own = c == Controller::LTouch ? 0 : 1;
  switch (b) {
    case Button::One:
      return {pair ? 1 : own, kButtonOne};
    case Button::Two:
      return {pair ? 1 : own, kButtonTwo};
    case Button::Three:
      return pair ? ControlTarget{0, kButtonOne} : ControlTarget{};
    case Button::Four:
      return pair ? ControlTarget{0, kButtonTwo} : ControlTarget{};
    case Button::PrimaryThumbstick:
      return {SideHand(false, c), kStickClick};
    case Button::SecondaryThumbstick:
      return {SideHand(true, c), kStickClick};
    case Button::PrimaryIndexTrigger:
      return {SideHand(false, c), kIndexTrigger};
    case Button::SecondaryIndexTrigger:
      return {SideHand(true, c), kIndexTrigger};
    case Button::PrimaryHandTrigger:
      return {SideHand(false, c), kHandTrigger};
    case Button::SecondaryHandTrigger:
      return {SideHand(true, c), kHandTrigger};
    case Button::PrimaryThumbstickLeft:
      return {SideHand(false, c), kStickLeft};
    case Button::PrimaryThumbstickRight:
      return {SideHand(false, c), kStickRight};
    case Button::SecondaryThumbstickLeft:
      return {SideHand(true, c), kStickLeft};
    case Button::SecondaryThumbstickRight:
      return {SideHand(true, c), kStickRight};
  }
  return {};
}

inline bool IsSecondary(Axis1D a) {
  return a == Axis1D::SecondaryIndexTrigger || a == Axis1D::SecondaryHandTrigger;
}
inline bool IsIndex(Axis1D a) {
  return a == Axis1D::PrimaryIndexTrigger || a == Axis1D::SecondaryIndexTrigger;
}

}  // namespace rw::vr::detail
