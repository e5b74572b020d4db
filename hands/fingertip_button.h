#pragma once
// A plain fingertip button: a self-debounced press in the game's convention (hands/fingertip_press.h).
// Only the fingertip pointer presses it; the pressing hand gets the standard light pulse, the
// click (if any) plays, the scene's `buttonPressed` runs, and the button re-arms after
// `rearmSeconds`. For buttons whose whole action is the scene's binding: the Sandbox's lamp
// switch, the office's desk bell.

#include <functional>

#include "platform/core/world.h"
#include "platform/media/sound.h"

class FingertipButton : public rw::Behaviour {
 public:
  rw::Ref<rw::SceneObject> handTouchingButton;  // the hand that pressed last
  bool canPress = true;
  float rearmSeconds = 0.4f;
  rw::Ref<rw::SoundSource> clickSound;  // optional
  std::function<void()> buttonPressed;  // the scene's action
  int presses = 0;

  void OnTriggerEnter(rw::Collider& other) override;
};
