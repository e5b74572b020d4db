#include "arcade/sports/flash_press_start.h"

#include "platform/media/text.h"

void FlashPressStart::OnCreate() {
  std::vector<rw::TextLabel*> found;
  sceneObject().GetComponentsInChildren<rw::TextLabel>(found, true);
  labels_.assign(found.begin(), found.end());
  FlashFunction();
}

// Creation is followed at once by the first enabling: both ask for the flashing, and the handle
// keeps it to one routine.
void FlashPressStart::OnEnable() { FlashFunction(); }

void FlashPressStart::FlashFunction() {
  StopRoutine(flash_);
  if (!sceneObject().activeInHierarchy()) return;
  flash_ = StartRoutine(DoTheFlash());
}

rw::Routine FlashPressStart::DoTheFlash() {
  Show(true);
  while (flashText) {
    co_await rw::Wait(kFlashSeconds);
    if (!flashText) break;
    Show(!shown_);
  }
}

void FlashPressStart::Show(bool shown) {
  shown_ = shown;
  for (const rw::Ref<rw::TextLabel>& label : labels_)
    if (rw::TextLabel* l = label.get()) l->setEnabled(shown);
}
