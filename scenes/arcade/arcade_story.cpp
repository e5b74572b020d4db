#include "scenes/arcade/arcade_story.h"

#include "scenes/arcade/arcade_scene.h"
#include "scenes/arcade/arcade_story_money.h"

namespace scenes {

void BuildArcadeStory(ArcadeBuild& arcade) {
  if (!arcade.arcadeOnly) BuildMoneyCorner(arcade);
}

}  // namespace scenes
