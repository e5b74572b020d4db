#pragma once
// Names the air hockey builder gives what other areas and the scripted playthrough look for.

namespace scenes {

struct ArcadeBuild;

inline constexpr const char* kAirHockeyTable = "AirHockeyTable";
inline constexpr const char* kPuckHomeName = "AirHockeyTable/PuckHome";

// The sizes play depends on (the playing surface's own are in arcade_layout.h).
inline constexpr float kPuckRadius = 0.04f;
inline constexpr float kPaddleRadius = 0.05f;
inline constexpr float kGoalHalfWidth = 0.15f;  // half the goal slot in each end rail
inline constexpr float kCornerCut = 0.1f;       // each corner is cut at 45 degrees, this far along both rails

// The prize compartment beside the player's end of the table (story only).
void BuildPrizeCompartment(ArcadeBuild& arcade);

}  // namespace scenes
