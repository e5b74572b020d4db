#pragma once
// The game's aim source for the teleport framework: the thrown arc from the aiming hand. While
// enabled it is the framework's registered aim handler (the last to register wins); disabled, it
// removes itself if it is still the registered one. It keeps no other links.

#include "platform/interaction/teleport_hooks.h"

class TeleportAimHandler : public rw::ParabolicTeleportAim {};
