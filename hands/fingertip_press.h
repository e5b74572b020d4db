#pragma once
// The fingertip press: the one way every pressable thing in the game (keyboard keys, keypads, the
// recorder's and the phone's buttons, cabinet buttons, the trackpad) takes a press. A button has a
// trigger volume; the fingertip pointer of a hand (rig_names::kPointer, tagged "Finger", with a
// WhichHand naming its hand object) entering it is a press. Anything else that enters (palms, grab
// volumes, thrown things, the body) is ignored.
//
// A press, in order:
//   1. the collider is the pointer: by its name (most buttons) or by its "Finger" tag (the
//      cabinet buttons that go by the tag);
//   2. a self-debounced button also needs its own `canPress`, cleared by the press at once;
//   3. the pressing hand is the pointer's WhichHand::handObject (the pointer's own hand, also
//      when it reaches across the panel); the button keeps it in `handTouchingButton`;
//   4. that hand's OculusHaptic pulses: Light for 0.2 s unless the button says otherwise;
//   5. the button's own action runs (its event, sound, animation) - that part is the caller's;
//   6. re-arming: a self-debounced button waits its time and sets `canPress` again.
//
// Self-debounced button (its own `canPress`, re-armed after a wait):
//
//   void KeyboardKeyPresser::OnTriggerEnter(rw::Collider& other) {
//     const fingertip::Press press = fingertip::TakePress(other, canPress);
//     if (!press) return;
//     handTouchingButton = press.hand;
//     ...the key's action, sound and animation...
//     StartRoutine(fingertip::Rearm(canPress, 0.4f));
//   }
//
// A keypad key pulses longer: fingertip::TakePress(other, canPress, {.pulseSeconds = 0.5f}); a
// cabinet button that goes by the tag and gives no pulse:
// fingertip::TakePress(other, canPress, {.pointerBy = fingertip::PointerBy::Tag, .pulse = false}).
// A button with no debounce at all calls fingertip::TakePress(other) (or with a rule).
//
// Manager-debounced group (one `canPressButton` on the manager, re-armed by a volume the pointer
// leaves): the key only records the hand and raises its event; the manager's action asks the
// manager's flag, which clears it and pulses the hand; the re-arm volume sets it again.
//
//   void PhoneButtonPress::OnTriggerEnter(rw::Collider& other) {          // the key
//     const fingertip::Press press = fingertip::TakePress(other, {.pulse = false});
//     if (!press) return;
//     manager->handTouchingButton = press.hand;
//     if (buttonPressed) buttonPressed();
//   }
//   void SmartPhoneManager::Dial(int digit) {                             // the manager's action
//     if (!fingertip::TakeManagerPress(canPressButton, handTouchingButton.get())) return;
//     ...
//   }
//   void PhoneButtonManager::OnTriggerExit(rw::Collider& other) {         // the re-arm volume
//     fingertip::RearmOnLeave(other, phone->canPressButton);
//   }
//
// Presses arrive from physics contacts, so these run a few times a second at most: the pointer's
// WhichHand and the hand's OculusHaptic are looked up at the press.

#include "hands/vibration_force.h"
#include "platform/core/routine.h"

namespace rw {
class Collider;
class SceneObject;
}  // namespace rw

namespace fingertip {

// The standard press feedback: a Light pulse of this many seconds.
inline constexpr float kPulseSeconds = 0.2f;

// How a button recognises the pointer: the instance name "PointerCollider(Clone)", compared
// exactly, or the tag "Finger".
enum class PointerBy { Name, Tag };

// What a button's press differs in. The default is the standard press: by name, Light, 0.2 s.
struct PressRule {
  PointerBy pointerBy = PointerBy::Name;
  bool pulse = true;  // false: the button (or its manager) gives no pulse here
  float pulseSeconds = kPulseSeconds;
  VibrationForce force = VibrationForce::Light;
};

// A press taken, or none. `hand` is the pressing hand object; it is null for a pointer whose
// WhichHand names no hand (a press all the same, with no one to pulse).
struct Press {
  bool pressed = false;
  rw::SceneObject* hand = nullptr;
  explicit operator bool() const { return pressed; }
};

// True when `other` is a fingertip pointer by the given recognition.
bool IsPointer(const rw::Collider& other, PointerBy by = PointerBy::Name);

// The hand object the pointer belongs to (its WhichHand::handObject), or null.
rw::SceneObject* HandOf(const rw::Collider& pointer);

// VibrateTimeFunction(force, seconds) on the hand's OculusHaptic; nothing for a null hand or a
// hand without one.
void Pulse(rw::SceneObject* hand, float seconds = kPulseSeconds,
           VibrationForce force = VibrationForce::Light);

// A press with no debounce: steps 1, 3 and 4.
Press TakePress(const rw::Collider& other, const PressRule& rule = {});

// A self-debounced press: steps 1 to 4. Refused while `canPress` is false; a press clears it.
Press TakePress(const rw::Collider& other, bool& canPress, const PressRule& rule = {});

// Step 6 of a self-debounced button: waits `seconds` of game time, then sets `flag`. Start it
// on the button that owns the flag (StartRoutine(fingertip::Rearm(canPress, 0.4f))): the routine
// ends with the button's object, so the flag outlives it.
rw::Routine Rearm(bool& flag, float seconds);

// The manager's side of a manager-debounced group: true (clearing `canPressButton` and pulsing
// `hand` for `seconds`, Light) when the flag is set; false, doing nothing, when it is not.
bool TakeManagerPress(bool& canPressButton, rw::SceneObject* hand,
                      float seconds = kPulseSeconds);

// The re-arm volume's side: sets `canPressButton` when the collider leaving it is the pointer
// (by name); returns whether it did.
bool RearmOnLeave(const rw::Collider& other, bool& canPressButton);

}  // namespace fingertip
