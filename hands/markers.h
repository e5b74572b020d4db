#pragma once
// Marker components: the scene data carries them, no game code reads them.

#include "platform/core/world.h"

class IgnoreHoveringOculus : public rw::Behaviour {};

class VRGrab : public rw::Behaviour {};
