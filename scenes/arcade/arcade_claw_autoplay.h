#pragma once
// The claw machine's part of the arcade's scripted playthrough: the player walks to the machine,
// steers the claw over the pink penguin with the joystick, holds the drop button to the bottom,
// lets go, and watches the claw carry its catch to the chute; a try that loses the penguin on
// the way is tried again. Done when the penguin has come out of the chute.

#include "scenes/autoplay/autoplay.h"

namespace scenes {

bool PlayClawMachine(autoplay::Run& run);

}  // namespace scenes
