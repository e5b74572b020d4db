#pragma once
// The arcade hall: "ArcadeMainGame" (the story's arcade) and "ArcadeOnlyMode" (the same hall with
// the arcade-only flags: no television, the table on from the start, no story objects).
//
// The builder is one function per area, each in its own file, all taking the ArcadeBuild below:
//   arcade_hall.cpp         the room, its lights and the labelled bays that wait for cabinets
//   arcade_core.cpp         stores, player rig, music, scene loader, the phone
//   arcade_robot.cpp        the robot host and Orvex's arcade voice
//   arcade_air_hockey.cpp   the air hockey table, both paddles, puck, goals and prizes
//   arcade_television.cpp   the television and the puck's flight (story only)
//   arcade_claw.cpp         the claw machine, its prizes and the pink penguin
//   arcade_falling_items.cpp the falling-items cabinet, its screen game and its item templates
//   arcade_props.cpp        fans, blinking signs, the penguin stand, the floating balloon
// A new cabinet is a new file with a `void BuildX(ArcadeBuild&)` and one line in BuildArcade
// (arcade_scene.cpp), placed in its bay from arcade_layout.h.

#include "platform/core/world.h"
#include "scenes/prefabs/player_rig.h"

class AirHockeyManager;
class ArcadeMusicManager;
class OrvexArcadeTrashTalk;
class RoboManager;

namespace scenes {

// What one build of the hall shares between its areas.
struct ArcadeBuild {
  ArcadeBuild(rw::World& w, bool arcadeOnlyMode) : world(w), arcadeOnly(arcadeOnlyMode) {}

  rw::World& world;
  // The arcade-only mode (the arcade tape): no story objects.
  bool arcadeOnly = false;
  // Filled in as the areas are built, in the order BuildArcade calls them.
  PlayerRig rig;
  rw::Ref<ArcadeMusicManager> music;
  rw::Ref<OrvexArcadeTrashTalk> orvex;
  rw::Ref<RoboManager> robot;
  rw::Ref<AirHockeyManager> airHockey;
};

void BuildArcadeHall(ArcadeBuild& arcade);
void BuildArcadeCore(ArcadeBuild& arcade);
void BuildRobotHost(ArcadeBuild& arcade);
void BuildAirHockey(ArcadeBuild& arcade);
void BuildTelevision(ArcadeBuild& arcade);
void BuildClawMachine(ArcadeBuild& arcade);
void BuildArcadeProps(ArcadeBuild& arcade);
void BuildSnakeConsole(ArcadeBuild& arcade);  // arcade_console.cpp

// Registers "ArcadeMainGame" and "ArcadeOnlyMode".
void RegisterArcadeScenes(rw::World& world);

}  // namespace scenes
