#pragma once
// The sports cabinets' part of the hall's scripted playthrough: each plays one cabinet through the
// scripted player only (walking up, pressing its start button, grabbing and throwing its balls),
// and reads the score the cabinet's physics gave.

#include "scenes/autoplay/autoplay.h"

namespace scenes {

// Walks to the basketball cabinet, starts a round and shoots until at least three baskets are
// in, then waits for the round's end.
bool PlayBasketball(autoplay::Run& run);

// Plays the five skee-ball lanes to the targets on the prize box's plaque (lane 1 rolled ball by
// ball, hole by hole), watches the box unlock, lifts its lid and takes the pog.
bool PlaySkeeBall(autoplay::Run& run);


}  // namespace scenes
