#pragma once
// The scripted playthrough of "OfficeStart" (scenes/autoplay/autoplay.h), as a player plays it:
// read the password off the note on the monitor and type it key by key, open the case notes
// with the trackpad and read the door code, put on the hat, walk to the door, type the code on
// its keypad and swing the door open by its handle while the view fades to the comic.

#include <string>
#include <string_view>

#include "scenes/autoplay/autoplay.h"

namespace scenes::office {

bool PlayOfficeStart(autoplay::Run& run);

// The computer as a player works it (the playthrough and the tests share these):
// types `text` key by key with the right fingertip ("_" or " " on the space bar);
bool TypeOnKeyboard(autoplay::Run& run, const std::string& text);
// drags the on-screen arrow onto the object at `buttonPath` with strokes on the trackpad, each
// touch apart by more than the double-tap time, and leaves it there;
bool MoveArrowOnto(autoplay::Run& run, std::string_view buttonPath);
// two quick taps on the trackpad.
void DoubleTap(autoplay::Run& run);
// MoveArrowOnto, then DoubleTap.
bool ClickOnScreen(autoplay::Run& run, std::string_view buttonPath);

}  // namespace scenes::office
