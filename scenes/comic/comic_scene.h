#pragma once
// The two comics: "ComicTemp" between the office and the arcade (it leads to "ArcadeMainGame")
// and "ComicEnd" at the end of the story (it leads back to the title screen, "StartScreenFull").
// Each is a page of panels in front of the viewer that fills up panel by panel, each panel with
// its spoken line, over quiet music.

#include "core/scene_names.h"
#include "platform/core/world.h"
#include "scenes/autoplay/autoplay.h"

namespace scenes {

inline constexpr const char* kOpeningComicScene = scene_names::kComicTemp;
inline constexpr const char* kClosingComicScene = scene_names::kComicEnd;
void RegisterComicScenes(rw::World& world);

// The scripted playthrough's part: watches the page fill up, panel by panel.
bool PlayComic(autoplay::Run& run);

}  // namespace scenes
