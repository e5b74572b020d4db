#pragma once
// Controller and keyboard input for behaviours:
//
//   auto& input = world.system<rw::vr::VrInput>();
//   if (input.GetDown(Button::One, Controller::RTouch)) ...
//   Vector2 stick = input.GetAxis2D(Axis2D::PrimaryThumbstick, Controller::LTouch);
//
// The state is fixed for the whole frame: VrDevice applies the latest TrackedInputFrame in the
// Input phase (step 1), and every query during the frame (fixed steps included) sees it.
// Get is "held now"; GetDown is "held now and not in the previous frame", GetUp the reverse, so
// each is true in exactly one frame per press, whatever the time scale. A frame with no new
// submission keeps the last state: a held button stays held and gives no second GetDown.
// Controls.h tells how buttons map to the physical controls for each Controller value.

#include <bitset>
#include <cstdint>

#include "platform/core/maths.h"
#include "platform/core/world.h"
#include "platform/vr/controls.h"

namespace rw::vr {

struct TrackedInputFrame;

class VrInput : public WorldSystem {
 public:
  explicit VrInput(World& world);

  bool Get(Button button, Controller controller = Controller::Active) const;
  bool GetDown(Button button, Controller controller = Controller::Active) const;
  bool GetUp(Button button, Controller controller = Controller::Active) const;
  // Zero when the control does not exist on the controller asked of.
  float GetAxis1D(Axis1D axis, Controller controller = Controller::Active) const;
  Vector2 GetAxis2D(Axis2D axis, Controller controller = Controller::Active) const;

  // The controller is connected and the application has input focus.
  bool IsConnected(Hand hand) const { return live_[Index(hand)]; }

  // The development keyboard (not gated by input focus).
  bool GetKey(Key key) const { return keys_.test(static_cast<size_t>(key)); }
  bool GetKeyDown(Key key) const;
  bool GetKeyUp(Key key) const;

 private:
  friend class VrDevice;
  static constexpr int Index(Hand h) { return static_cast<int>(h); }
  // Replaces this frame's state; called once per frame in the Input phase.
  void Apply(const TrackedInputFrame& frame);

  uint8_t held_[kHandCount] = {0, 0};  // bits of detail::PhysicalControl
  uint8_t previous_[kHandCount] = {0, 0};
  bool live_[kHandCount] = {false, false};
  Vector2 stick_[kHandCount];
  float indexTrigger_[kHandCount] = {0, 0};
  float handTrigger_[kHandCount] = {0, 0};
  std::bitset<kKeyCount> keys_;
  std::bitset<kKeyCount> previousKeys_;
};

}  // namespace rw::vr
