#pragma once
// Names the basketball builder gives what tests and the scripted playthrough look for.

namespace scenes {

struct ArcadeBuild;

inline constexpr const char* kBasketballCabinet = "BasketballCabinet";
inline constexpr const char* kBasketballStartButton = "BasketballCabinet/StartButton/Cap";
inline constexpr const char* kBasketballHoop = "BasketballCabinet/Hoop";
// The three balls' templates, one per ball number ("BBall1" to "BBall3").
inline constexpr const char* kBasketballPrefabs[3] = {"BBall1", "BBall2", "BBall3"};
inline constexpr const char* kBasketballSmokePrefab = "BBallSmoke";
inline constexpr float kBasketballRadius = 0.12f;

void BuildBasketball(ArcadeBuild& arcade);

}  // namespace scenes
