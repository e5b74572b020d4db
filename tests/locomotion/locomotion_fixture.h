#pragma once
// A comfort store with chosen settings, a 40 m floor marked as a teleport area, and the player
// rig standing at the origin with the head level at 1.6 m; the scripted player drives the sticks.

#include <memory>

#include <gtest/gtest.h>

#include "locomotion/locomotion_manager.h"
#include "platform/interaction/teleport_surfaces.h"
#include "platform/physics/collider.h"
#include "scenes/common/blocks.h"
#include "scenes/prefabs/player_rig.h"
#include "tests/support/player.h"
#include "tests/support/test_world.h"

namespace locomotion_testing {

using rw::Quaternion;
using rw::Vector2;
using rw::Vector3;
using rw::vr::Hand;

struct Comfort {
  bool smoothLocomotion = false;
  bool smoothLeft = true;
  bool smoothTurning = false;
};

// Values unlike the fresh-start ones, so a copied value shows.
inline constexpr float kTurnSpeed = 90;
inline constexpr float kLocoSpeed = 1.5f;
inline constexpr float kSnapDegrees = 30;
inline constexpr Vector3 kHead{0, 1.6f, 0};

class LocomotionTest : public testing_support::TestWorld {
 protected:
  void Build(Comfort comfort) {
    store = world().CreateObject("LocomotionManager")->AddComponent<LocomotionManager>();
    store->smoothLocomotion = comfort.smoothLocomotion;
    store->smoothLeft = comfort.smoothLeft;
    store->smoothTurning = comfort.smoothTurning;
    store->maxTurnSpeed = kTurnSpeed;
    store->maxLocoSpeed = kLocoSpeed;
    store->snapDegrees = kSnapDegrees;
    AddFloor("Floor", {0, -0.1f, 0}, {40, 0.2f, 40});
    rig = scenes::CreatePlayerRig(world());
    player = std::make_unique<testing_support::Player>(world(), rig);
    player->SetHeadPose(kHead);
    player->Frames(2);
  }

  rw::SceneObject* AddFloor(const char* name, Vector3 centre, Vector3 size) {
    rw::SceneObject* floor =
        scenes::StaticBlock(world(), name, centre, size, scenes::Paint(rw::Color::grey()));
    floor->AddComponent<rw::TeleportArea>();
    return floor;
  }

  rw::Transform& root() { return rig.root->transform(); }
  rw::Transform& head() { return rig.centerEye->transform(); }
  float ViewYaw() { return head().eulerAngles().y; }

  LocomotionManager* store = nullptr;
  scenes::PlayerRig rig;
  std::unique_ptr<testing_support::Player> player;
};

}  // namespace locomotion_testing
