#pragma once
// The arcade's collectibles (story only): pogs 0 to 39 and trading cards 0 to 3 and 5, each with
// its first-grab check, so the trackers can be completed with the office's pogs 40 to 42 and its
// card 4. The four pogs that carry story tasks lie where the hint line sends the player:
//   0   on the floor by the entrance, "near where you started"
//   30  on top of the finale cabinet, "high"
//   8   on the floor behind the unlock terminal, "behind one of the cabinets"
//   11  on the pog display's shelf at the money corner, "near the prize counter"
// The rest are spread over the staff rooms and along the hall's walls. Pogs are tagged "Pog", so
// any of them rests on a pog spot.

namespace scenes {

struct ArcadeBuild;

void BuildArcadeCollectibles(ArcadeBuild& arcade);

}  // namespace scenes
