#pragma once
// The money corner by the arcade's entrance (story only), in the bay "BayMoneySlotDoor": the
// penguin machine with its money slot, the dollar on the counter beside it, the tip jar for the
// nine bills, the pog display with its spots and the small prize door with its button.

namespace scenes {

struct ArcadeBuild;

// Object names the scripted playthrough and the tests find.
inline constexpr const char* kMoneyCorner = "MoneyCorner";
inline constexpr const char* kDollarName = "Dollar";          // tagged "KMode"
inline constexpr const char* kPenguinName = "PenguinStatue";  // inside the machine
inline constexpr const char* kTipJarName = "TipJar";          // the BillCollector's volume
inline constexpr int kPogSpotCount = 4;                       // "PogSpot0".."PogSpot3"

void BuildMoneyCorner(ArcadeBuild& arcade);

}  // namespace scenes
