#pragma once
// The scripted playthrough of "ArcadeMainGame" (scenes/autoplay/autoplay.h): the player arrives,
// hears the robot's welcome, walks into the television's volume and watches the break-room
// video, sees the puck fly onto the table, takes the paddle and wins a match to 7 by striking the
// puck into Orvex's goal; the prize doors open and the pog and the note drop. It prints the
// progress flags and the scores as they change.

#include "scenes/autoplay/autoplay.h"

namespace scenes {

bool PlayArcadeMainGame(autoplay::Run& run);

}  // namespace scenes
