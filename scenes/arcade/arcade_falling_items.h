#pragma once
// The falling-items cabinet ("Arcade Cabinet") in its bay on the right wall: its screen with the
// little game drawn on it, the joystick that steers the girl, and the START button. Names the
// builder gives what tests and the playthrough look for.

#include "scenes/autoplay/autoplay.h"

namespace scenes {

struct ArcadeBuild;

inline constexpr const char* kFallingItemsCabinet = "Arcade Cabinet";
inline constexpr const char* kFallingItemsStart = "Arcade Cabinet/ControlPanel/StartButton";
inline constexpr const char* kFallingItemsKnob = "Arcade Cabinet/JoystickMount/Joystick/Knob";
inline constexpr const char* kFallingItemsPlayArea = "Arcade Cabinet/ScreenFrame/PlayArea";
inline constexpr const char* kFallingBombPrefab = "FallingBomb";
inline constexpr const char* kFallingDiskPrefab = "FallingDisk";
// The play area's scale: one of its units is 10 cm on the screen.
inline constexpr float kFallingItemsUnit = 0.1f;

// Registers the two item templates (once per world) and builds the cabinet.
void BuildFallingItems(ArcadeBuild& arcade);

// The playthrough's visit: walk up, press START with a fingertip, steer the girl with the
// joystick under the disks and away from the bombs, catch a few, and play on to the game over.
bool PlayFallingItems(autoplay::Run& run);

}  // namespace scenes
