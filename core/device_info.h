#pragma once
// What the game reads about the headset it runs on.

#include <string>

#include "platform/core/world.h"

// The headset's model name as the VR device reports it.
std::string HeadsetModelName(rw::World& world);
