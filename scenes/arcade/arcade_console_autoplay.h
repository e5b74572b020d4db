#pragma once
// The handheld console's part of the arcade's scripted playthrough: the player walks to the
// console's table, picks it up, holds it before the eyes through the title, presses A on the
// start screen and plays snake with the right stick, steering by what the screen shows, until
// twenty foods are eaten, the Orvex head comes up and is eaten too: the end screen.

#include "scenes/autoplay/autoplay.h"

namespace scenes {

bool PlayConsoleSnake(autoplay::Run& run);

}  // namespace scenes
