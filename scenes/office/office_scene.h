#pragma once
// "OfficeStart": the detective's 1990s office where a new story begins. The player logs in to
// the computer with the password on the note stuck to its monitor, reads the door code in the
// case notes, puts on the hat from the desk and leaves by the office door, whose keypad leads to
// the comic ("ComicTemp"). The locker, the desk drawer, the pogs, the trading card and the clock
// are there to find and play with. Layout and codes: scenes/office/office_layout.h.

#include "platform/core/world.h"

namespace scenes {

void RegisterOfficeScene(rw::World& world);

}  // namespace scenes
