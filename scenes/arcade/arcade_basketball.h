#pragma once
// Names the basketball builder gives what tests and the scripted playthrough look for.

namespace rw {
class World;
}

namespace scenes {

struct ArcadeBuild;

inline constexpr const char* kBasketballCabinet = "BasketballCabinet";
inline constexpr const char* kBasketballStartButton = "BasketballCabinet/StartButton/Cap";
inline constexpr const char* kBasketballHoop = "BasketballCabinet/Hoop";
// The three balls' templates, one per ball number ("BBall1" to "BBall3").
inline constexpr const char* kBasketballPrefabs[3] = {"BBall1", "BBall2", "BBall3"};
inline constexpr const char* kBasketballSmokePrefab = "BBallSmoke";
inline constexpr float kBasketballRadius = 0.12f;

// The balls' and the smoke's templates; registered with the hall's scenes, before any build.
void RegisterBasketballPrefabs(rw::World& w);
void BuildBasketball(ArcadeBuild& arcade);

}  // namespace scenes
