#pragma once
// The sports cabinets' part of the hall's scripted playthrough: each plays one cabinet through the
// scripted player only (walking up, pressing its start button, grabbing and throwing its balls),
// and reads the score the cabinet's physics gave.

#include "scenes/autoplay/autoplay.h"

namespace scenes {

// Walks to the player's end of the air hockey table (which must be on), takes the paddle and
// plays until a match is won (the player's score reaches 7; lost matches are played again), at
// most 15 minutes; then puts the paddle down at the side of the table.
bool PlayAirHockey(autoplay::Run& run);

// Walks to the basketball cabinet, starts a round and shoots until at least three baskets are
// in, then waits for the round's end.
bool PlayBasketball(autoplay::Run& run);

// Plays the five skee-ball lanes to the targets on the prize box's plaque (lane 1 rolled ball by
// ball, hole by hole), watches the box unlock, lifts its lid and takes the pog.
bool PlaySkeeBall(autoplay::Run& run);

// Plays a pinball game to its last drain: both hands rest in the side volumes and work the
// flippers with the face buttons when the ball comes down to them; START launches each ball and
// rescues one that has come to rest.
bool PlayPinball(autoplay::Run& run);

}  // namespace scenes
