#include "scenes/arcade/arcade_story.h"

#include "scenes/arcade/arcade_scene.h"
#include "scenes/arcade/arcade_story_cabinets.h"
#include "scenes/arcade/arcade_story_collectibles.h"
#include "scenes/arcade/arcade_story_money.h"
#include "scenes/arcade/arcade_story_rooms.h"

namespace scenes {

void BuildArcadeStory(ArcadeBuild& arcade) {
  BuildFinaleCabinet(arcade);
  if (arcade.arcadeOnly) return;
  BuildMoneyCorner(arcade);
  BuildStaffRooms(arcade);
  BuildStoryCabinets(arcade);
  BuildArcadeCollectibles(arcade);
}

}  // namespace scenes
