#include "scenes/arcade/arcade_story.h"

#include <string>

#include "platform/core/world.h"
#include "scenes/arcade/arcade_scene.h"
#include "scenes/arcade/arcade_story_cabinets.h"
#include "scenes/arcade/arcade_story_collectibles.h"
#include "scenes/arcade/arcade_story_money.h"
#include "scenes/arcade/arcade_story_rooms.h"

namespace scenes {

namespace {

// A bay that now holds what it waited for: its floating sign goes (the floor mark stays under
// the cabinet).
void Filled(ArcadeBuild& arcade, const char* bay) {
  if (rw::SceneObject* sign = arcade.world.Find(std::string("CabinetBays/") + bay + "/Sign")) sign->SetActive(false);
}

}  // namespace

void BuildArcadeStory(ArcadeBuild& arcade) {
  BuildFinaleCabinet(arcade);
  Filled(arcade, "BayFinaleCabinet");
  if (arcade.arcadeOnly) return;
  for (const char* bay : {"BayTrialCabinet1", "BayTrialCabinet3", "BayUnlockTerminal", "BayMoneySlotDoor", "BayKeypadRoom"})
    Filled(arcade, bay);
  BuildMoneyCorner(arcade);
  BuildStaffRooms(arcade);
  BuildStoryCabinets(arcade);
  BuildArcadeCollectibles(arcade);
}

}  // namespace scenes
