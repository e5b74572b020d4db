#pragma once
// The cyber world, "CyberWorld": reached by putting on the arcade's toy headset.
//
//   cyber_scene.cpp       stores, pauser, platform and decor, the rig with its guns, the pedestal
//                         gun, the games manager
//   cyber_characters.cpp  the robot host, the big Furbo, Sammy, Tommy, Delia, the fading cabinet
//   cyber_story.cpp       the five story timelines and their cue objects, the loader to the
//                         office's end
//   cyber_prefabs.cpp     the pooled creatures and bullets, the gun models
//   cyber_autoplay.cpp    the scripted playthrough

#include <memory>
#include <utility>

#include "platform/core/world.h"
#include "scenes/prefabs/player_rig.h"

class CyberGamesManager;
class DeliaManager;
class GunPickUp;
class MachineFader;
class RoboManager;
class TommyController;
namespace rw {
class Animator;
class Material;
class SoundSource;
class TimelinePlayer;
class VideoPlayer;
}  // namespace rw

namespace scenes {

void RegisterCyberScene(rw::World& world);

// What the builders hand each other.
struct CyberBuild {
  CyberBuild(rw::World& w, PlayerRig r) : world(w), rig(std::move(r)) {}
  rw::World& world;
  PlayerRig rig;
  rw::Ref<CyberGamesManager> games;
  rw::Ref<GunPickUp> gunPickUp;
  rw::Ref<rw::SoundSource> music;  // the world's own music, faded out at the robot's arrival
  // Characters.
  rw::Ref<RoboManager> robot;
  rw::Ref<rw::Animator> robotAnimator;
  rw::Ref<rw::SoundSource> robotVoice;
  rw::Ref<rw::SceneObject> bigFurbo;
  rw::Ref<rw::SoundSource> bigFurboScream;
  rw::Ref<rw::SceneObject> sammy;
  rw::Ref<rw::Animator> sammyAnimator;
  rw::Ref<TommyController> tommy;
  rw::Ref<DeliaManager> delia;
  rw::Ref<rw::SceneObject> deliaHere, deliaThere;
  rw::Ref<rw::VideoPlayer> deliaVideo, endVideo;
  rw::Ref<MachineFader> cabinet;
  std::shared_ptr<rw::Material> cabinetMaterial;
  // The story's timelines.
  rw::Ref<rw::TimelinePlayer> startPlayable, furboPlayable, afterFurbo, afterSammy, endPlayable;
};

void BuildCyberCharacters(CyberBuild& cyber);
void BuildCyberStory(CyberBuild& cyber);

}  // namespace scenes
