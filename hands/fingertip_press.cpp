/*
 * Decides whether a contact counts as a press, finds the hand behind it and pulses that hand. The
 * self-debounced path clears the button's flag and then goes through the plain one; a manager's
 * group splits the same work between taking the press and re-arming on leave.
 */
#include "hands/fingertip_press.h"

#include "hands/oculus_haptic.h"
#include "hands/rig_names.h"
#include "hands/which_hand.h"
#include "platform/physics/collider.h"

namespace fingertip {

bool IsPointer(const rw::Collider& other, PointerBy by) {
  const rw::SceneObject& o = other.sceneObject();
  return by == PointerBy::Tag ? o.tag() == rig_names::kFingerTag
                              : o.name() == rig_names::kPointer;
}

rw::SceneObject* HandOf(const rw::Collider& pointer) {
  const WhichHand* which = pointer.GetComponent<WhichHand>();
  return which ? which->handObject.get() : nullptr;
}

void Pulse(rw::SceneObject* hand, float seconds, VibrationForce force) {
  if (!hand) return;
  if (OculusHaptic* haptic = hand->GetComponent<OculusHaptic>())
    haptic->VibrateTimeFunction(force, seconds);
}

Press TakePress(const rw::Collider& other, const PressRule& rule) {
  if (!IsPointer(other, rule.pointerBy)) return {};
  Press press{true, HandOf(other)};
  if (rule.pulse) Pulse(press.hand, rule.pulseSeconds, rule.force);
  return press;
}

Press TakePress(const rw::Collider& other, bool& canPress, const PressRule& rule) {
  // Both tests come before the flag is cleared, so a palm touching the button does not use up its
  // press.
  if (!canPress || !IsPointer(other, rule.pointerBy)) return {};
  canPress = false;
  // Picks the overload without a flag, as the second argument is a rule; the pointer test repeats
  // with the same result.
  return TakePress(other, rule);
}

rw::Routine Rearm(bool& flag, float seconds) {
  co_await rw::Wait(seconds);
  flag = true;
}

bool TakeManagerPress(bool& canPressButton, rw::SceneObject* hand, float seconds) {
  if (!canPressButton) return false;
  canPressButton = false;
  Pulse(hand, seconds, VibrationForce::Light);
  return true;
}

bool RearmOnLeave(const rw::Collider& other, bool& canPressButton) {
  if (!IsPointer(other, PointerBy::Name)) return false;
  canPressButton = true;
  return true;
}

}  // namespace fingertip
