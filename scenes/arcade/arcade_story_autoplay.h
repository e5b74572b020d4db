#pragma once
// The arcade's story path in the hall's scripted playthrough, after the sports cabinets: the
// break room (its door opened by the handle), the closet and the safe code in it, the safe and
// the terminal's code in it, the dollar into the money slot (the penguin freed), the safe's pogs
// onto the pog display, the terminal's unlock code and its start-up, both trials played, both
// return codes typed, the finale cabinet opening, and the toy headset picked up and put on, which
// heads for the cyber world. Every task flag is printed as it is set. Only through the player.

#include "scenes/autoplay/autoplay.h"

namespace scenes {

bool PlayArcadeStory(autoplay::Run& run);

}  // namespace scenes
