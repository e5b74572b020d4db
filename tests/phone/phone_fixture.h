#pragma once
// A room with the two stores, a player rig and the phone floating in front of the player's
// chest, screen towards the head; the scripted player presses its keys with the right fingertip.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/hint_system.h"
#include "locomotion/locomotion_manager.h"
#include "phone/smart_phone_manager.h"
#include "phone/snake.h"
#include "platform/core/log.h"
#include "platform/media/sound.h"
#include "platform/media/text.h"
#include "platform/physics/collider.h"
#include "platform/vr/haptics.h"
#include "scenes/prefabs/player_rig.h"
#include "scenes/prefabs/smart_phone.h"
#include "tests/support/player.h"
#include "tests/support/test_world.h"

namespace phone_testing {

using rw::Vector3;
using rw::vr::Hand;

inline constexpr const char* kRoom = "PhoneRoom";
// In front of the chest, 35 cm ahead; the screen (the phone's -Z) faces the player.
inline constexpr Vector3 kPhoneSpot{0, 1.3f, 0.35f};

class PhoneTest : public testing_support::TestWorld {
 protected:
  void SetUp() override { Build(kRoom); }
  void TearDown() override {
    player.reset();
    TestWorld::TearDown();
  }

  // Builds (and loads) a room of that name with the phone made from `setup`.
  void Build(const std::string& scene) {
    world().RegisterScene(scene, [this](rw::World& w) {
      w.CreateObject("HintSystem")->AddComponent<HintSystem>();
      w.CreateObject("LocomotionManager")->AddComponent<LocomotionManager>();
      rig = scenes::CreatePlayerRig(w);
      phone = scenes::PlacePhone(w, rig, setup, kPhoneSpot, rw::Quaternion::identity());
    });
    world().LoadSceneNow(scene);
    player = std::make_unique<testing_support::Player>(world(), rig, frameSeconds);
    player->Frames(2);
  }

  // The phone's part at `path` ("Screen/HomeScreen/PhoneIcon").
  rw::SceneObject& Part(const std::string& path) {
    rw::Transform* t = phone->transform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t ? t->sceneObject() : phone->sceneObject();
  }
  // A display group by its object name.
  bool Shown(const std::string& group) { return Part("Screen/" + group).activeSelf(); }
  // The groups shown now, in screen order, joined by spaces.
  std::string ShownGroups() {
    std::string out;
    for (rw::Transform* g : Part("Screen").transform().children())
      if (g->sceneObject().activeSelf()) out += (out.empty() ? "" : " ") + g->sceneObject().name();
    return out;
  }

  // Fingertip onto the key and off again.
  void Press(const std::string& path) { player->PokeWithRight(Part(path)); }
  void PressKey(const std::string& screen, const std::string& key) {
    Press("Screen/" + screen + "/" + key);
  }
  void PowerOnAndUnlock() {
    Press("PowerButton");
    PressKey("LockScreen", "UnlockButton");
  }

  // Light pulse samples queued on or played from the right controller so far.
  uint64_t RightPulse() {
    rw::vr::HapticsChannel& ch = world().system<rw::vr::Haptics>().channel(Hand::Right);
    return ch.playedSampleCount() + static_cast<uint64_t>(ch.queuedSamples());
  }

  HintSystem& progress() { return *HintSystem::hintSystem; }
  LocomotionManager& comfort() { return *LocomotionManager::locomotionManager; }
  const std::string& DialText() { return phone->dialText->text(); }

  scenes::PhoneSetup setup;
  scenes::PlayerRig rig;
  SmartPhoneManager* phone = nullptr;
  std::unique_ptr<testing_support::Player> player;
};

}  // namespace phone_testing
