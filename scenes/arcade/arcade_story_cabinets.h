#pragma once
// The back row of the hall: the two video trial cabinets, the unlock terminal between them and
// the finale cabinet with the toy headset inside (the finale cabinet also in the arcade-only
// mode, where it stays shut).
//
//   "TrialCabinet1"  TechnoWarriorManager: buttons "Button1".."Button8" (7 and 8 are rage buttons)
//   "TrialCabinet3"  CKManager: buttons "Button1".."Button3"
//     each: "BlackScreen", "StartScreen", "VideoScreen" (the VideoPlayer), "EndScreen"
//   "UnlockTerminal" OpenMachineManager: keys "P1".."P4", "Shoot1".."Shoot4", "Reload1"..,
//                    "Melee1"..; its "Screen" label and typewriter
//   "FinaleCabinet"  OpenTheCab: the front "Front", the smoke, the headset "ToyHeadset" ("VRSet")

namespace scenes {

struct ArcadeBuild;

inline constexpr const char* kTrialCabinet1 = "TrialCabinet1";
inline constexpr const char* kTrialCabinet3 = "TrialCabinet3";
inline constexpr const char* kUnlockTerminal = "UnlockTerminal";
inline constexpr const char* kFinaleCabinet = "FinaleCabinet";
inline constexpr const char* kToyHeadset = "ToyHeadset";

void BuildStoryCabinets(ArcadeBuild& arcade);  // story only
void BuildFinaleCabinet(ArcadeBuild& arcade);  // both modes

}  // namespace scenes
