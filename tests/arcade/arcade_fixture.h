#pragma once
// The arcade hall as a player finds it: the scenes registered, the build's streaming assets (the
// break-room video) in place, a scripted player on the hall's rig, and the hall's parts by name.

#include <gtest/gtest.h>

#include <memory>

#include "arcade/sports/ai_controller.h"
#include "arcade/sports/air_hockey_manager.h"
#include "arcade/sports/tv_trigger.h"
#include "arcade/story/orvex_arcade_trash_talk.h"
#include "arcade/story/robo_manager.h"
#include "core/hint_system.h"
#include "core/scene_names.h"
#include "hands/lock_to_point.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/physics/rigidbody.h"
#include "scenes/register_scenes.h"
#include "tests/support/player.h"
#include "tests/support/test_world.h"

namespace arcade_testing {

using rw::Quaternion;
using rw::Vector3;
using rw::vr::Hand;

class ArcadeWorld : public testing_support::TestWorld {
 protected:
  ArcadeWorld() {
    rw::paths::SetStreamingAssetsFolder(REWIND_STREAMING_ASSETS_DIR);
    scenes::RegisterScenes(world());
  }

  // Builds the scene and puts a scripted player on its rig; asserts the scene is complete.
  void Load(const char* scene) {
    player.reset();
    world().LoadSceneNow(scene);
    EXPECT_TRUE(world().lastValidation().empty()) << world().lastValidation().front().objectPath
                                                  << " " << world().lastValidation().front().field
                                                  << ": " << world().lastValidation().front().problem;
    player = std::make_unique<testing_support::Player>(world(), *world().Find("PlayerRig"));
    player->Frames(1);
  }

  AirHockeyManager& table() { return *world().FindFirstOfKind<AirHockeyManager>(); }
  rw::SceneObject& puck() { return *table().airHockeyPuck; }
  rw::Rigidbody& puckBody() { return *puck().GetComponent<rw::Rigidbody>(); }
  AIController& opponent() { return *table().orvexPaddle->GetComponent<AIController>(); }
  OrvexArcadeTrashTalk& orvex() { return *world().FindFirstOfKind<OrvexArcadeTrashTalk>(); }
  RoboManager& robot() { return *world().FindFirstOfKind<RoboManager>(); }
  HintSystem& store() { return *HintSystem::hintSystem; }
  // The player's paddle.
  rw::SceneObject& paddle() { return *world().Find("AirHockeyPaddle2"); }

  void Steps(int n) { player->Steps(n); }
  void Seconds(double s) { player->Advance(s); }

  std::unique_ptr<testing_support::Player> player;
};

}  // namespace arcade_testing
