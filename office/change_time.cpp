/*
 * OnStart launches one routine that refreshes both labels and waits, over and over. Once it sees
 * setTime false it ends, and setting the flag again does not restart it.
 */
#include "office/change_time.h"

#include "platform/media/text.h"

void ChangeTime::OnStart() {
  StartRoutine(KeepTime());
}

rw::Routine ChangeTime::KeepTime() {
  while (setTime) {
    ShowTime();
    co_await rw::Wait(kUpdateSeconds);
  }
}

void ChangeTime::ShowTime() {
  const rw::LocalTime now = world().clock().Now();
  // 15:07 shows "3" and "07".
  tempInt = now.hour > 12 ? now.hour - 12 : now.hour;
  tempString = std::to_string(tempInt);
  holderString = (now.minute < 10 ? "0" : "") + std::to_string(now.minute);
  if (rw::TextLabel* h = hourText.get()) h->setText(tempString);
  if (rw::TextLabel* m = minuteText.get()) m->setText(holderString);
}

void ChangeTime::Validate(rw::Validator& v) const {
  v.Required(hourText, "hourText");
  v.Required(minuteText, "minuteText");
}
