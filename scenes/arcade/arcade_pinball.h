/*
 * Gives the pinball builder and the scripted playthrough one set of object names, and declares the
 * prefab registration that runs before the scenes are registered.
 */
#pragma once
// Names the pinball builder gives what tests and the playthrough look for.

namespace rw {
class World;
}

namespace scenes {

struct ArcadeBuild;

inline constexpr const char* kPinballTable = "PinballKestosGrp";
inline constexpr const char* kPinballPrefab = "Pinball";
// This and the paths below repeat kPinballTable's text as their root, so renaming the table means
// changing them too.
inline constexpr const char* kPinballStart = "PinballKestosGrp/StartButton";
inline constexpr const char* kPinballLeftButton = "PinballKestosGrp/FlipperButtonLeft";
inline constexpr const char* kPinballRightButton = "PinballKestosGrp/FlipperButtonRight";
// The playthrough rests its hands at these two volumes before working the flippers.
inline constexpr const char* kPinballLeftVolume = "PinballKestosGrp/ControllerSpotLeft/ControllerVolumeLeft";
inline constexpr const char* kPinballRightVolume = "PinballKestosGrp/ControllerSpotRight/ControllerVolumeRight";
inline constexpr const char* kPinballFlippers[3] = {"PinballFlipperLeft", "PinballFlipperRight", "PinballFlipperUpper"};
inline constexpr float kPinballRadius = 0.0135f;

void RegisterPinballPrefabs(rw::World& w);
void BuildPinball(ArcadeBuild& arcade);

}  // namespace scenes
