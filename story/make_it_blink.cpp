/*
 * Runs one routine, started on creation, that flips the label's enabled state, waits and tests
 * flashText again.
 */
#include "story/make_it_blink.h"

#include "platform/core/validation.h"
#include "platform/media/text.h"

void MakeItBlink::OnCreate() {
  StartRoutine(Blink());
}

rw::Routine MakeItBlink::Blink() {
  // Clearing flashText ends the routine at its next test and leaves the label as the last flip
  // left it; setting it again does not restart the blinking.
  while (flashText) {
    if (rw::TextLabel* text = GetComponent<rw::TextLabel>()) text->setEnabled(!text->enabled());
    co_await rw::Wait(kFlipSeconds);
  }
}

void MakeItBlink::Validate(rw::Validator& v) const {
  v.Check(GetComponent<rw::TextLabel>() != nullptr, "text", "the sign has no text to blink");
}
