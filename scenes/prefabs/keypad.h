#pragma once
// A wall keypad for a KeypadManager: twelve fingertip keys (KeyPadKeypress) on a backplate, laid
// out like a telephone, each bound to one of the manager's operations:
//
//   "Key1" "Key2" "Key3"          the keypad faces -Z of its object (build it with the front
//   "Key4" "Key5" "Key6"          towards the room); keys are 4 cm squares 5 cm apart, each
//   "Key7" "Key8" "Key9"          a trigger box 2 cm deep in front of the plate, with its cap,
//   "KeyRed" "Key0" "KeyGreen"    its label and an Animator holding the press states
//
// Red clears the entry window, green checks it (KeypadManager). The press states
// ("PadButtonPush", "SafeButtonPush", "ButtonAPush") each return to "Idle" when they end.

#include <memory>
#include <string>

#include "platform/core/world.h"

class KeypadManager;
namespace rw {
class AnimatorController;
}

namespace scenes {

struct KeypadLook {
  rw::Color plate{0.22f, 0.23f, 0.25f};
  rw::Color key{0.78f, 0.78f, 0.74f};
  rw::Color label{0.08f, 0.08f, 0.1f};
  bool safe = false;  // the keys play "SafeButtonPush"
};

// The key press state machine every keypad key shares.
std::shared_ptr<const rw::AnimatorController> KeyPressController();

// Builds the keypad as a child of `parent` (a root when null) at the local pose, bound to
// `manager`. Returns the keypad's root, named `name`.
rw::SceneObject* BuildKeypad(rw::World& w, std::string name, rw::Transform* parent,
                             rw::Vector3 localPosition, rw::Quaternion localRotation,
                             KeypadManager& manager, const KeypadLook& look = {});

}  // namespace scenes
