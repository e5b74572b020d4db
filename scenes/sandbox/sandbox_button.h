#pragma once
// The sandbox's fingertip button: a self-debounced press in the game's convention. Only the
// fingertip pointer presses it; the pressing hand gets the standard light pulse, the lamp it is
// wired to toggles and a click plays; it re-arms after `rearmSeconds`.

#include <functional>

#include "platform/core/world.h"
#include "platform/media/sound.h"

class SandboxButton : public rw::Behaviour {
 public:
  rw::Ref<rw::SceneObject> handTouchingButton;  // the hand that pressed last
  bool canPress = true;
  float rearmSeconds = 0.4f;
  rw::Ref<rw::SoundSource> clickSound;
  std::function<void()> buttonPressed;  // the scene's action
  int presses = 0;

  void OnTriggerEnter(rw::Collider& other) override;
};
