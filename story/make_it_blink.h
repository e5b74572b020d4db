#pragma once
// A blinking sign: from its creation, while `flashText` is set, the text on its object is shown
// and hidden in turn, once a second.

#include "platform/core/world.h"

class MakeItBlink : public rw::Behaviour {
 public:
  static constexpr float kFlipSeconds = 1;

  bool flashText = true;

  void Validate(rw::Validator& v) const override;

 protected:
  void OnCreate() override;

 private:
  rw::Routine Blink();
};
