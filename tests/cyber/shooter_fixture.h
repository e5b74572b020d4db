/*
 * Prepares one world in which a test can play the shooter by hand. Build makes the rig, the guns
 * and the manager, fills the manager's fields with plain objects, and creates the scripted player
 * only once the build is closed. Tests then drive the manager directly or go through the player's
 * hands and triggers, and read the results from the manager's public fields. Sounds and timelines
 * are made so that they do not start by themselves, which lets a playing state count as proof.
 */
#pragma once
// A small cyber arena: a floor, the games manager with the real creature and bullet prefabs, a
// target at chest height where the player stands, Orvex's voice, the big Furbo and the two win
// timelines, and a scripted player on a rig with a gun in each hand.

#include <gtest/gtest.h>

#include <memory>

#include "arcade/story/cyber_games_manager.h"
#include "arcade/story/mini_furbo_controller.h"
#include "arcade/story/mini_sammy_manager.h"
#include "arcade/story/trigger_play.h"
#include "platform/media/animation.h"
#include "platform/media/particles.h"
#include "platform/vr/camera_rig.h"
#include "platform/media/sound.h"
#include "platform/media/timeline.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "scenes/cyber/cyber_prefabs.h"
#include "scenes/prefabs/player_rig.h"
#include "tests/support/player.h"
#include "tests/support/test_world.h"

namespace cyber_testing {

using rw::Quaternion;
using rw::Vector3;
using rw::vr::Hand;

// A test must call Build before anything else: until then the pointers below are null and there is
// no player.
class Arena : public testing_support::TestWorld {
 protected:
  // floorHalf is half the floor's side, so 6 gives a 12 by 12 floor. The box is 1 thick and
  // centred at -0.5, which puts its top at height 0.
  void Build(float floorHalf = 6) {
    rw::World& w = world();
    scenes::RegisterCyberPrefabs(w);
    scenes::SetUpCyberLayers(w);
    w.BeginBuild();
    rw::SceneObject* floor = w.CreateObject("Floor");
    floor->transform().setPosition({0, -0.5f, 0});
    floor->AddComponent<rw::BoxCollider>()->setSize({2 * floorHalf, 1, 2 * floorHalf});
    rig = scenes::CreatePlayerRig(w);
    rightGun = scenes::BuildGun(*rig.right.object, "RightHandGun", true, true);
    leftGun = scenes::BuildGun(*rig.left.object, "LeftHandGun", false, true);

    rw::SceneObject* gm = w.CreateObject(CyberGamesManager::kObjectName);
    m = gm->AddComponent<CyberGamesManager>();
    m->miniFurboTemplate = w.FindPrefab(scenes::kMiniFurboPrefab);
    m->fishTemplate = w.FindPrefab(scenes::kMiniFishPrefab);
    m->player = &rig.cameraRig->sceneObject();
    target = w.CreateObject("Target");
    target->transform().setPosition({0, 1, 0});
    m->myTarget = target;
    m->orvexVoiceSpot = Silent(*gm);
    m->orvexLaughter = {rw::AudioClip::Create("Laugh1", 2), rw::AudioClip::Create("Laugh2", 3)};
    m->furboMusic = Silent(*gm);
    m->fishMusic = Silent(*gm);
    rw::SceneObject* big = w.CreateObject("BigFurbo");
    auto* anim = big->AddComponent<rw::Animator>();
    auto states = std::make_shared<rw::AnimatorController>();
    states->AddState("Idle", 1, true);
    states->AddState("FurboScream", 1);
    anim->setController(states);
    m->bigFurbo = big;
    m->bigFurboScreamSource = Silent(*big);
    m->afterFurbo = Timeline("AfterFurbo");
    m->afterSammy = Timeline("AfterSammy");
    w.EndBuild();
    player = std::make_unique<testing_support::Player>(w, rig);
    player->Frames(1);
  }

  // With play on awake off, a source found playing was started by a call to Play. The clip is
  // long, so it does not run out during a test's short waits.
  rw::SoundSource* Silent(rw::SceneObject& o) {
    auto* s = o.AddComponent<rw::SoundSource>();
    s->setPlayOnAwake(false);
    s->setClip(rw::AudioClip::Create("Music", 30));
    return s;
  }
  // Like Silent, it stays stopped until something plays it, so the Playing state shows that the
  // win was handled.
  rw::TimelinePlayer* Timeline(const char* name) {
    auto* t = world().CreateObject(name)->AddComponent<rw::TimelinePlayer>();
    auto asset = std::make_shared<rw::TimelineAsset>();
    asset->setDuration(30);
    t->setAsset(asset);
    t->playOnAwake = false;
    return t;
  }
  // Points the hand's gun at a world point from where the hand is held.
  void Aim(Hand hand, Vector3 handAt, Vector3 point) {
    // The direction is taken once, from the hand to the point: a target that moves later is not
    // followed, and the point must differ from handAt.
    player->MoveHand(hand, handAt, Quaternion::LookRotation(point - handAt));
  }
  // Bullets parked in their pool are not found by tag, so this counts only those in the scene.
  int BulletsFlying() { return static_cast<int>(world().FindAllWithTag("Bullet").size()); }
  static bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
  }

  // The world owns the objects behind these pointers. The fixture owns only the player, which is
  // destroyed before the base class.
  scenes::PlayerRig rig;
  TriggerPlay* rightGun = nullptr;
  TriggerPlay* leftGun = nullptr;
  CyberGamesManager* m = nullptr;
  rw::SceneObject* target = nullptr;
  std::unique_ptr<testing_support::Player> player;
};

}  // namespace cyber_testing
