/*
 * Turns each tracked frame into button bits, stick and trigger values per hand plus a set of held
 * keys, and answers polled queries from that state. Apply keeps the buttons and keys of the call
 * before beside the new ones, and the down and up queries compare the two. An edge therefore lasts
 * from one Apply to the next, however often it is asked for, and a second Apply within a frame
 * would end it early.
 */
#include "platform/vr/vr_input.h"

#include <cmath>

#include "control_map.h"
#include "platform/vr/tracked_input_frame.h"

namespace rw::vr {

namespace {

// NaN fails ordered comparisons and could slip through a clamp, so it becomes 0 first; infinity
// also reads as rest, not as full deflection.
float Finite(float v) {
  return std::isfinite(v) ? v : 0.0f;
}

// A button read from an analogue value, with the dead band of controls.h.
bool Crossed(bool wasHeld, float value, float press, float release) {
  // With press 0.6 and release 0.4, say, a value of 0.5 keeps whichever state the button had, so
  // jitter there makes no extra edges.
  return wasHeld ? value >= release : value >= press;
}

}  // namespace

VrInput::VrInput(World&) {
  // Until a frame arrives the controllers count as connected and at rest, as on a worn headset.
  live_[0] = live_[1] = true;
}

void VrInput::Apply(const TrackedInputFrame& frame) {
  for (int h = 0; h < kHandCount; ++h) {
    const ControllerFrame& c = frame.controller(static_cast<Hand>(h));
    // Saved before the focus check, so a lost controller still yields an up edge for what it held.
    previous_[h] = held_[h];
    live_[h] = c.connected && frame.inputFocus;
    if (!live_[h]) {
      // An overlay holding the controllers (or a controller gone) reads as everything let go,
      // so a button held across the loss goes up now and down again when input comes back.
      held_[h] = 0;
      stick_[h] = Vector2::zero();
      indexTrigger_[h] = handTrigger_[h] = 0;
      continue;
    }
    Vector2 stick{math::Clamp(Finite(c.thumbstick.x), -1.0f, 1.0f),
                  math::Clamp(Finite(c.thumbstick.y), -1.0f, 1.0f)};
    // Limits a diagonal to the unit circle: (1, 1) becomes about (0.71, 0.71), and the stick
    // directions below are tested on that shortened value.
    if (stick.sqrMagnitude() > 1.0f) stick = stick.normalized();
    stick_[h] = stick;
    indexTrigger_[h] = math::Clamp01(Finite(c.indexTrigger));
    handTrigger_[h] = math::Clamp01(Finite(c.handTrigger));

    const uint8_t was = previous_[h];
    uint8_t now = 0;
    if (c.buttonOne) now |= detail::kButtonOne;
    if (c.buttonTwo) now |= detail::kButtonTwo;
    if (c.thumbstickClick) now |= detail::kStickClick;
    if (Crossed(was & detail::kIndexTrigger, indexTrigger_[h], kTriggerPressThreshold,
                kTriggerReleaseThreshold))
      now |= detail::kIndexTrigger;
    if (Crossed(was & detail::kHandTrigger, handTrigger_[h], kTriggerPressThreshold,
                kTriggerReleaseThreshold))
      now |= detail::kHandTrigger;
    if (Crossed(was & detail::kStickLeft, -stick.x, kStickPushThreshold, kStickReleaseThreshold))
      now |= detail::kStickLeft;
    if (Crossed(was & detail::kStickRight, stick.x, kStickPushThreshold, kStickReleaseThreshold))
      now |= detail::kStickRight;
    held_[h] = now;
  }
  // Keys are taken over whatever the controllers' connection or input focus.
  previousKeys_ = keys_;
  keys_ = frame.keyboard.held;
}

bool VrInput::Get(Button button, Controller controller) const {
  const detail::ControlTarget t = detail::Resolve(button, controller);
  // exists() is tested first, so a button with no target reads as not held and its hand never
  // indexes the array.
  return t.exists() && (held_[t.hand] & t.control) != 0;
}

bool VrInput::GetDown(Button button, Controller controller) const {
  const detail::ControlTarget t = detail::Resolve(button, controller);
  return t.exists() && (held_[t.hand] & t.control) != 0 && (previous_[t.hand] & t.control) == 0;
}

bool VrInput::GetUp(Button button, Controller controller) const {
  const detail::ControlTarget t = detail::Resolve(button, controller);
  return t.exists() && (held_[t.hand] & t.control) == 0 && (previous_[t.hand] & t.control) != 0;
}

float VrInput::GetAxis1D(Axis1D axis, Controller controller) const {
  const int hand = detail::SideHand(detail::IsSecondary(axis), controller);
  // A negative hand means no match for this controller, which reads as an axis at rest.
  if (hand < 0) return 0;
  return detail::IsIndex(axis) ? indexTrigger_[hand] : handTrigger_[hand];
}

Vector2 VrInput::GetAxis2D(Axis2D axis, Controller controller) const {
  const int hand = detail::SideHand(axis == Axis2D::SecondaryThumbstick, controller);
  return hand < 0 ? Vector2::zero() : stick_[hand];
}

bool VrInput::GetKeyDown(Key key) const {
  const size_t k = static_cast<size_t>(key);
  return keys_.test(k) && !previousKeys_.test(k);
}

bool VrInput::GetKeyUp(Key key) const {
  const size_t k = static_cast<size_t>(key);
  return !keys_.test(k) && previousKeys_.test(k);
}

}  // namespace rw::vr
