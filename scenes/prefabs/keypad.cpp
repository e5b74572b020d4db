/*
 * Builds a wall keypad from a table: a plate and twelve keys, each with a trigger box, a press
 * animation and a callback into a KeypadManager. BuildKeypad walks the table once, turning column
 * and row into a position and the member pointer into the key's action. The keys' animators share
 * one controller, made on first use, whose clip moves the cap and label by their object names.
 * Those names and rest positions therefore have to agree between the clip and the builder.
 */
#include "scenes/prefabs/keypad.h"

#include <functional>
#include <utility>

#include "arcade/story/key_pad_keypress.h"
#include "arcade/story/keypad_manager.h"
#include "platform/media/animation.h"
#include "platform/media/animation_clip.h"
#include "platform/media/text.h"
#include "platform/media/visuals.h"
#include "platform/physics/collider.h"
#include "scenes/common/blocks.h"

namespace scenes {

using rw::Vector3;

namespace {

constexpr float kPitch = 0.05f;
constexpr float kKeySize = 0.04f;
// The animation starts and ends at these offsets and the builder places the parts at them, so a
// key does not jump when a press begins. The label lies 1.5 mm in front of the cap, whose front
// face is at 0.004 - 0.006 = -0.002.
constexpr Vector3 kCapRest{0, 0, 0.004f};
constexpr Vector3 kLabelRest{0, 0, -0.0035f};

// Row 0 is the top row and column 0 the left one, seen from the front.
struct KeyDef {
  const char* name;
  const char* label;
  int column, row;
  void (KeypadManager::*action)();
};

constexpr KeyDef kKeys[] = {
    {"Key1", "1", 0, 0, &KeypadManager::onePressed},
    {"Key2", "2", 1, 0, &KeypadManager::twoPressed},
    {"Key3", "3", 2, 0, &KeypadManager::threePressed},
    {"Key4", "4", 0, 1, &KeypadManager::fourPressed},
    {"Key5", "5", 1, 1, &KeypadManager::fivePressed},
    {"Key6", "6", 2, 1, &KeypadManager::sixPressed},
    {"Key7", "7", 0, 2, &KeypadManager::sevenPressed},
    {"Key8", "8", 1, 2, &KeypadManager::eightPressed},
    {"Key9", "9", 2, 2, &KeypadManager::ninePressed},
    {"KeyRed", "CLR", 0, 3, &KeypadManager::redPressed},
    {"Key0", "0", 1, 3, &KeypadManager::zeroPressed},
    {"KeyGreen", "OK", 2, 3, &KeypadManager::greenPressed},
};

// The key's cap and label pushed 6 mm into the plate and back over a quarter of a second.
std::shared_ptr<const rw::AnimationClip> KeyPushClip() {
  auto clip = std::make_shared<rw::AnimationClip>("KeypadKeyPush");
  const Vector3 travel{0, 0, 0.006f};
  // The paths are relative to the key that carries the Animator. Cap and label travel together, so
  // the label keeps its distance; the trigger box is on the key itself and stays still during a
  // press.
  for (auto [path, rest] : {std::pair<const char*, Vector3>{"Cap", kCapRest}, {"Label", kLabelRest}}) {
    clip->PositionKey(path, 0, rest);
    clip->PositionKey(path, 0.1, rest + travel);
    clip->PositionKey(path, 0.25, rest);
  }
  return clip;
}

}  // namespace

std::shared_ptr<const rw::AnimatorController> KeyPressController() {
  static const std::shared_ptr<const rw::AnimatorController> controller = [] {
    auto c = std::make_shared<rw::AnimatorController>();
    c->AddState("Idle", 1.0, true);
    const auto push = KeyPushClip();
    // The three states play the same push; they differ in name so that different kinds of button
    // can ask for their own state.
    for (const char* state : {"PadButtonPush", "SafeButtonPush", "ButtonAPush"}) {
      c->AddState(state, push);
      c->AddTransition(state, "Idle", {}, true);
    }
    return c;
  }();
  return controller;
}

rw::SceneObject* BuildKeypad(rw::World& w, std::string name, rw::Transform* parent,
                             rw::Vector3 localPosition, rw::Quaternion localRotation,
                             KeypadManager& manager, const KeypadLook& look) {
  rw::SceneObject* pad = w.CreateObject(std::move(name), parent);
  pad->transform().setLocalPosition(localPosition);
  pad->transform().setLocalRotation(localRotation);
  rw::SceneObject* plate = w.CreateObject("Plate", &pad->transform());
  // The scale goes on the plate and not on the pad, where it would distort the keys.
  plate->transform().setLocalScale({0.18f, 0.23f, 0.015f});
  plate->AddComponent<rw::Renderer>(rw::MeshKind::Box, Paint(look.plate));

  auto keyPaint = Paint(look.key);
  auto red = Paint(rw::Color(0.85f, 0.2f, 0.15f));
  auto green = Paint(rw::Color(0.2f, 0.7f, 0.25f));
  rw::Ref<KeypadManager> target = &manager;
  for (const KeyDef& def : kKeys) {
    rw::SceneObject* key = w.CreateObject(def.name, &pad->transform());
    // Centres the grid on the pad: Key1 lands at (-0.05, 0.075) and KeyGreen at (0.05, -0.075).
    // With 4 cm keys that leaves a 2 cm margin on every side of the 18 by 23 cm plate.
    key->transform().setLocalPosition({(static_cast<float>(def.column) - 1) * kPitch,
                                       (1.5f - static_cast<float>(def.row)) * kPitch, -0.018f});
    rw::BoxCollider* volume = key->AddComponent<rw::BoxCollider>();
    volume->setIsTrigger(true);
    volume->setSize({kKeySize, kKeySize, 0.02f});
    auto* anim = key->AddComponent<rw::Animator>();
    anim->setController(KeyPressController());
    auto* press = key->AddComponent<KeyPadKeypress>();
    press->keyPressAnim = anim;
    press->safe = look.safe;
    const auto action = def.action;
    // Holds a Ref and not the manager's address, so a key pressed after the manager is gone does
    // nothing.
    press->keyPressed = [target, action] {
      if (KeypadManager* m = target.get()) (m->*action)();
    };

    rw::SceneObject* cap = w.CreateObject("Cap", &key->transform());
    cap->transform().setLocalPosition(kCapRest);
    cap->transform().setLocalScale({kKeySize - 0.004f, kKeySize - 0.004f, 0.012f});
    const std::string_view n = def.name;
    // Colour is picked by object name; a renamed red or green key would fall back to the common
    // key paint.
    cap->AddComponent<rw::Renderer>(rw::MeshKind::Box,
                                    n == "KeyRed" ? red : n == "KeyGreen" ? green : keyPaint);
    rw::SceneObject* text = w.CreateObject("Label", &key->transform());
    text->transform().setLocalPosition(kLabelRest);
    auto* label = text->AddComponent<rw::TextLabel>(def.label);
    label->fontSize = 0.02f;
    label->width = 0;
    label->color = look.label;
  }
  return pad;
}

}  // namespace scenes
