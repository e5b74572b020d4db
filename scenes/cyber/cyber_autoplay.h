#pragma once
// The scripted playthrough of the cyber world: take the gun the robot hands out, fight both waves
// to their kill counts by shooting (the script aims for the player: it leads each target by its
// flight and the bullet's, and the hits come from physics), shoot Tommy's fight face, and wait for
// the end timeline's hand-over to the office's end.

#include "scenes/autoplay/autoplay.h"

namespace scenes {

bool PlayCyberWorld(autoplay::Run& run);

}  // namespace scenes
