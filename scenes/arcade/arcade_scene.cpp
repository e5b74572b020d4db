#include "scenes/arcade/arcade_scene.h"

#include "core/scene_names.h"
#include "scenes/arcade/arcade_basketball.h"
#include "scenes/arcade/arcade_falling_items.h"
#include "scenes/arcade/arcade_pinball.h"
#include "scenes/arcade/arcade_skee_ball.h"
#include "scenes/arcade/arcade_story.h"

namespace scenes {

namespace {

// The areas in order: later ones wire themselves to what the earlier ones made. That wiring is
// all the order is for: the scripted playthrough plays every cabinet from what it sees, so a new
// cabinet's bodies may go in anywhere.
void BuildArcade(rw::World& w, bool arcadeOnly) {
  ArcadeBuild arcade(w, arcadeOnly);
  BuildArcadeHall(arcade);
  BuildArcadeCore(arcade);
  BuildRobotHost(arcade);
  BuildAirHockey(arcade);
  if (!arcadeOnly) BuildTelevision(arcade);
  BuildArcadeStory(arcade);
  BuildSkeeBall(arcade);
  BuildBasketball(arcade);
  BuildPinball(arcade);
  BuildClawMachine(arcade);
  BuildFallingItems(arcade);
  BuildSnakeConsole(arcade);
  BuildArcadeProps(arcade);
}

}  // namespace

void RegisterArcadeScenes(rw::World& world) {
  RegisterPlayerRigPrefabs(world);
  RegisterSkeeBallPrefabs(world);
  RegisterBasketballPrefabs(world);
  RegisterPinballPrefabs(world);
  world.RegisterScene(scene_names::kArcadeMainGame, [](rw::World& w) { BuildArcade(w, false); });
  world.RegisterScene(scene_names::kArcadeOnlyMode, [](rw::World& w) { BuildArcade(w, true); });
}

}  // namespace scenes
