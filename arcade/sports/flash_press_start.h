#pragma once
// The flashing press-start text: while `flashText` holds, the texts on this object and below it
// are shown and hidden in turn, a second each, starting shown. The flashing (re)starts when the
// object is created, each time it becomes active, and on FlashFunction; it is one routine held in
// a handle, so starting it again never leaves two flashings that undo each other's toggles.

#include <vector>

#include "platform/core/world.h"

namespace rw {
class TextLabel;
}

class FlashPressStart : public rw::Behaviour {
 public:
  static constexpr float kFlashSeconds = 1;

  bool flashText = true;  // keep flashing

  // Starts the flashing afresh (stopping the one running).
  void FlashFunction();
  rw::Routine DoTheFlash();

  // Whether the texts are showing at the moment.
  bool shown() const { return shown_; }

 protected:
  void OnCreate() override;
  void OnEnable() override;

 private:
  void Show(bool shown);
  std::vector<rw::Ref<rw::TextLabel>> labels_;  // found when created
  rw::RoutineHandle flash_;
  bool shown_ = true;
};
