#pragma once
// "StartScreenFull", the title screen: a living room whose VCR is the main menu (see
// scenes/title/title_parts.h for the pieces). The player stands in front of the television with
// the VCR on top of it at hand height and the tape shelf to the right, all within reach.

#include "core/scene_names.h"
#include "platform/core/world.h"
#include "scenes/autoplay/autoplay.h"

namespace scenes {

inline constexpr const char* kTitleScene = scene_names::kStartScreenFull;
void RegisterTitleScene(rw::World& world);

// The scripted playthrough's part: opens the door, takes tape 1 from the shelf, pushes it into
// the slot, closes the door, reads the tape's completion and presses Play.
bool PlayTitle(autoplay::Run& run);
// The visit after the closing comic: the room's pictures are those of a finished story, and the
// tape the story was played on shows "100/100 Complete".
bool PlayTitleAfterTheStory(autoplay::Run& run);

}  // namespace scenes
