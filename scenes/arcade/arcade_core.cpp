// What every arcade build needs around its cabinets: the progress and comfort stores (the hall can
// be started directly), the headset-off pauser when the run has none yet, the player rig at the
// entrance, the background music with its four tracks, the mixer routing, the phone, and in the
// story the scene loader that marks the arcade as reached.

#include "core/arcade_music_manager.h"
#include "core/arcade_scene_loader.h"
#include "core/audio_adjuster.h"
#include "core/game_pauser.h"
#include "core/hint_system.h"
#include "core/my_scene_loader.h"
#include "locomotion/locomotion_manager.h"
#include "platform/media/sound.h"
#include "platform/media/text.h"
#include "platform/media/visuals.h"
#include "scenes/arcade/arcade_assets.h"
#include "scenes/arcade/arcade_layout.h"
#include "scenes/arcade/arcade_scene.h"
#include "scenes/common/blocks.h"
#include "scenes/prefabs/smart_phone.h"

using rw::Color;
using rw::Vector3;
namespace layout = scenes::arcade_layout;

namespace scenes {

void BuildArcadeCore(ArcadeBuild& arcade) {
  rw::World& w = arcade.world;
  w.CreateObject("HintSystem")->AddComponent<HintSystem>();
  w.CreateObject("LocomotionManager")->AddComponent<LocomotionManager>();
  // One pauser for the whole run, made by the first scene; a hall started directly makes it.
  if (!w.FindFirstOfKind<GamePauser>(true)) w.CreateObject("GamePauser")->AddComponent<GamePauser>();

  arcade.rig = CreatePlayerRig(w, layout::kEntrance, rw::Quaternion::Euler(0, layout::kEntranceYaw, 0));

  rw::SceneObject* music = w.CreateObject("ArcadeMusic");
  music->transform().setPosition({0, 3.5f, 0});
  auto* player = music->AddComponent<rw::SoundSource>();
  player->setPlayOnAwake(false);
  auto* manager = music->AddComponent<ArcadeMusicManager>();
  manager->arcadeMusic = arcade_assets::MusicTracks();
  manager->audio = player;
  arcade.music = manager;

  w.CreateObject("AudioAdjuster")->AddComponent<AudioAdjuster>()->phoneMixer =
      std::make_shared<rw::MixerGroup>("ArcadeMixer");

  // The arcade tape resumes in the arcade-only hall, so only the story marks the arcade reached.
  if (!arcade.arcadeOnly) w.CreateObject("ArcadeSceneLoader")->AddComponent<ArcadeSceneLoader>();

  // The phone lies screen up on a counter at the entrance, within reach of the player's left
  // hand; its volume keys set the arcade music, its main-menu item leads to the title.
  StaticBlock(w, "PhoneCounter", layout::kPhoneCounter + Vector3(0, 0.45f, 0), {0.5f, 0.9f, 0.4f},
              Paint(Color(0.3f, 0.3f, 0.35f)));
  PhoneSetup phone;
  auto* leave = w.CreateObject("PhoneSceneLoader")->AddComponent<MySceneLoader>();
  leave->inTheArcade = true;  // the arcade's short fade
  phone.sceneChanger = leave;
  phone.arcadeMusicManager = manager;
  phone.musicPlaying = false;  // the hall has its own music
  PlacePhone(w, arcade.rig, phone, layout::kPhoneCounter + Vector3(0, 0.92f, 0),
             rw::Quaternion::Euler(80, layout::kEntranceYaw, 0));
}

}  // namespace scenes
