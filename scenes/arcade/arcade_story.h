#pragma once
// The arcade's story path, built after the hall's other areas: the money corner (story only);
// more rooms and cabinets join here as they are built.

namespace scenes {

struct ArcadeBuild;

void BuildArcadeStory(ArcadeBuild& arcade);

}  // namespace scenes
