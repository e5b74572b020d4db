#pragma once
// Names the air hockey builder gives what other areas and the scripted playthrough look for.

namespace scenes {

struct ArcadeBuild;

inline constexpr const char* kAirHockeyTable = "AirHockeyTable";
inline constexpr const char* kPuckHomeName = "AirHockeyTable/PuckHome";

// The prize compartment beside the player's end of the table (story only).
void BuildPrizeCompartment(ArcadeBuild& arcade);

}  // namespace scenes
