#pragma once
// The tests' name for the scripted player of the platform (platform/vr/scripted_player.h).

#include "platform/vr/scripted_player.h"

namespace testing_support {
using Player = rw::vr::ScriptedPlayer;
}  // namespace testing_support
