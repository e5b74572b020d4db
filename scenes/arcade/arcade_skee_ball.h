#pragma once
// Names and scene values the skee-ball builder gives what tests and the playthrough look for.

#include <array>

namespace rw {
class World;
}

namespace scenes {

struct ArcadeBuild;

inline constexpr const char* kSkeeBallRow = "SkeeBallLanes";
inline constexpr const char* kSkeeBallPrefab = "SkeeBall";
inline constexpr const char* kSkeeBallBox = "SkeeBallPrizeBox";
inline constexpr float kSkeeBallRadius = 0.045f;
// The lanes' target scores, lane 1 to 5 (written on the prize box's plaque).
inline constexpr std::array<int, 5> kSkeeBallTargets{30, 20, 50, 10, 40};
// Each lane's holes, nearest first: value, and the hole's centre across the lane (m, lane's x).
struct SkeeHole {
  int value;
  float x;
  float z;
};
inline constexpr std::array<SkeeHole, 3> kSkeeHoles{{{10, -0.17f, -0.75f}, {20, 0.17f, -1.0f}, {30, 0, -1.25f}}};

// "SkeeBallLanes/Lane<n>" for n = 1 to 5.
const char* SkeeLaneName(int lane);

// The ball template; registered with the hall's scenes, before any build (a prefab registered
// later would move the templates the lanes keep).
void RegisterSkeeBallPrefabs(rw::World& w);
void BuildSkeeBall(ArcadeBuild& arcade);

}  // namespace scenes
