#pragma once
// The scripted playthrough of "OfficeStart" (scenes/autoplay/autoplay.h), as a player plays it:
// read the password off the note on the monitor and type it key by key, open the case notes
// with the trackpad and read the door code, put on the hat, walk to the door, type the code on
// its keypad and swing the door open by its handle while the view fades to the comic.

#include "scenes/autoplay/autoplay.h"

namespace scenes::office {

bool PlayOfficeStart(autoplay::Run& run);

}  // namespace scenes::office
