#pragma once
// The head volume: a trigger on the object "HeadCollider", which follows the headset. What
// touches it, by tag:
//  - "VRSet" (the toy headset): the scene changes through `sceneChange`'s loader, whose own
//    target is "CyberWorld", whether or not the headset is held;
//  - "HeadFade" (walls, locked doors): the view goes black in the same step, and clears through
//    `fadeOutCurve` once the head has left every volume that blacked it out;
//  - "Hat" (a hat's collider, on a child of the hat object): while no hat is worn, the hat goes
//    on: it becomes a child of the head volume at `hatPlacement` (the hockey helmet at
//    `hatPlacement2`, with its lamp on), turns kinematic, and counts in the hat tracker; the
//    last of the three hats worn for the first time unlocks "hatWearer".
// A collider counts as a hat only through its own parent, and only when that parent carries a
// WearingHat. The head remembers the volumes that blacked the view out, not their tags: a
// volume retagged while the head is inside (a door unlocked) still clears the view as the head
// leaves, and of two overlapping volumes only the last one out clears it.

#include <array>

#include "platform/core/world.h"

namespace rw {
class Collider;
class Light;
class ScreenFader;
}  // namespace rw
class MySceneLoader;

// A two-key curve with flat tangents, held at its end values outside its keys.
struct FadeOutCurve {
  struct Key {
    float time = 0;
    float value = 0;
  };
  std::array<Key, 2> keys{{{0.0f, 1.0f}, {0.01f, 0.0f}}};

  float Evaluate(float time) const;
};

class CollideWithStuffOculus : public rw::Behaviour {
 public:
  static constexpr const char* kHeadColliderName = "HeadCollider";

  rw::Ref<rw::Transform> hatPlacement;   // local pose a worn hat takes
  rw::Ref<rw::Transform> hatPlacement2;  // the same for the hockey helmet
  // The parent of the last collider that entered (kept when that collider had none).
  rw::Ref<rw::SceneObject> otherParent;
  bool hatOnHead = false;
  rw::Ref<rw::Light> flashLighty;  // the helmet lamp, on while the hockey helmet is worn
  float transitionDuration = 0.5f;  // seconds of the fade back to clear
  rw::Ref<rw::ScreenFader> fader;
  FadeOutCurve fadeOutCurve;
  rw::RoutineHandle fadeOutStuff;
  rw::Ref<rw::SceneObject> sceneChange;  // carries the loader to the cyber world

  void OnTriggerEnter(rw::Collider& other) override;
  void OnTriggerExit(rw::Collider& other) override;
  void Validate(rw::Validator& v) const override;

  // How many volumes keep the view black now.
  int blackoutCount() const;

 private:
  static constexpr int kMaxBlackouts = 8;

  rw::Routine FadeOutStuff();
  void PutOnHat(rw::Collider& hatCollider);
  bool Remember(rw::Collider& volume);
  bool Forget(rw::Collider& volume);

  // The volumes that blacked the view out and have not been left yet.
  std::array<rw::Ref<rw::Collider>, kMaxBlackouts> blackouts_{};
  bool changingScene_ = false;
};
