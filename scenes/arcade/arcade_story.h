#pragma once
// The arcade's story path, built after the hall's other areas: the finale cabinet (in both
// modes; shut for good in the arcade-only mode), and, in the story only, the money corner, the
// staff rooms, the trial cabinets and the unlock terminal, and the collectibles spread over them.

namespace scenes {

struct ArcadeBuild;

void BuildArcadeStory(ArcadeBuild& arcade);

}  // namespace scenes
