#pragma once
// The office clock: shows the device's local time when it starts and then every 60 s while
// `setTime` holds. The hour in 12-hour form without a leading zero (hours above 12 lose 12, so
// midnight shows 0 and noon 12), the minute with two digits. Not aligned to the minute: it may
// lag by up to 60 s.

#include <string>

#include "platform/core/world.h"

namespace rw {
class TextLabel;
}

class ChangeTime : public rw::Behaviour {
 public:
  static constexpr float kUpdateSeconds = 60;

  rw::Ref<rw::TextLabel> hourText;
  rw::Ref<rw::TextLabel> minuteText;
  bool setTime = true;
  std::string tempString;
  std::string holderString;
  int tempInt = 0;

  // Reads the clock once and shows it.
  void ShowTime();

  void Validate(rw::Validator& v) const override;

 protected:
  void OnStart() override;

 private:
  rw::Routine KeepTime();
};
