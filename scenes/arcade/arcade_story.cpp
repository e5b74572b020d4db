#include "scenes/arcade/arcade_story.h"

#include "scenes/arcade/arcade_scene.h"
#include "scenes/arcade/arcade_story_money.h"
#include "scenes/arcade/arcade_story_rooms.h"

namespace scenes {

void BuildArcadeStory(ArcadeBuild& arcade) {
  if (arcade.arcadeOnly) return;
  BuildMoneyCorner(arcade);
  BuildStaffRooms(arcade);
}

}  // namespace scenes
