// The cyber world's story: five timelines that switch cue objects on at their cue points.
//
//   "StartPlayable"   plays on arrival: the start trigger's 16 cues (the robot's rise and lines,
//                     Delia's intro clips, the guns, then "FurboPlayable") and the robot's lines
//   "FurboPlayable"   the big Furbo's entrance and the Furbo game (4 cues)
//   "AfterFurbo"      played by the Furbo game's win: the big Furbo falls apart, Sammy, the fish
//                     game (8 cues)
//   "AfterSammy"      played by the fish game's win; it is also Tommy's timeline: Sammy's end,
//                     Tommy's scene, paused at cue 9 until Tommy is shot, then "EndPlayable"
//                     (11 cues)
//   "EndPlayable"     the robot sinks shaking, Delia's screens change, the second video plays,
//                     and the loader takes the game to the office's end (9 cues; cue 8 holds its
//                     object on, so the end check watches the second video to its end)

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "arcade/story/cyber_games_manager.h"
#include "arcade/story/robo_manager.h"
#include "core/my_scene_loader.h"
#include "core/scene_names.h"
#include "platform/media/particles.h"
#include "platform/media/placeholders.h"
#include "platform/media/sound.h"
#include "platform/media/timeline.h"
#include "scenes/cyber/cyber_layout.h"
#include "scenes/cyber/cyber_scene.h"
#include "story/end_timeline_trigger.h"
#include "story/furbo_sammy_activation.h"
#include "story/furbo_timeline_trigger.h"
#include "story/start_time_line_trigger.h"
#include "story/start_timeline_audio_trigger.h"
#include "story/tommy_controller.h"
#include "story/tommy_timeline_activation.h"

using rw::Vector3;
namespace layout = scenes::cyber_layout;
using rw::placeholder::Chord;
using rw::placeholder::Noise;
using rw::placeholder::Speech;
using rw::placeholder::Tone;

namespace scenes {

namespace {

constexpr double kCueSeconds = 0.05;  // the gap between two cues of one object

rw::SoundSource* Sound(rw::World& w, const char* name, std::shared_ptr<rw::AudioClip> clip,
                       Vector3 at, float volume = 1, bool loop = false) {
  rw::SceneObject* o = w.CreateObject(name);
  o->transform().setPosition(at);
  auto* s = o->AddComponent<rw::SoundSource>();
  s->setPlayOnAwake(false);
  s->setClip(std::move(clip));
  s->setVolume(volume);
  s->setLoop(loop);
  return s;
}

struct Timeline {
  rw::TimelinePlayer* player;
  std::shared_ptr<rw::TimelineAsset> asset;
};

Timeline MakeTimeline(rw::World& w, const char* name, double seconds) {
  rw::SceneObject* o = w.CreateObject(name);
  auto* p = o->AddComponent<rw::TimelinePlayer>();
  auto asset = std::make_shared<rw::TimelineAsset>();
  asset->setDuration(seconds);
  p->setAsset(asset);
  return {p, asset};
}

// The cue object (off until its timeline switches it on) and its switch-on times. Each cue holds
// its object on until just before the next, so a step's routine (a fade, the big Furbo's slide)
// runs to its end on the object that started it.
rw::SceneObject* Cues(rw::World& w, Timeline& t, const char* name, std::initializer_list<double> at) {
  rw::SceneObject* cue = w.CreateObject(name, &t.player->transform());
  cue->SetActive(false);
  const int track = t.asset->AddActivationTrack(cue);
  const std::vector<double> times(at);
  for (size_t i = 0; i < times.size(); ++i) {
    const double until = i + 1 < times.size() ? times[i + 1] - kCueSeconds : times[i] + kCueSeconds;
    t.asset->AddActivation(track, times[i], until);
  }
  return cue;
}

void Lines(Timeline& t, rw::SoundSource* voice,
           std::initializer_list<std::pair<double, std::shared_ptr<rw::AudioClip>>> lines) {
  const int track = t.asset->AddAudioTrack(voice);
  for (const auto& [at, clip] : lines) t.asset->AddAudio(track, at, clip);
}

rw::ParticleSystem* Jet(rw::World& w, const char* name, Vector3 at) {
  rw::SceneObject* o = w.CreateObject(name);
  o->transform().setPosition(at);
  auto* p = o->AddComponent<rw::ParticleSystem>();
  p->playOnAwake = false;
  p->looping = false;
  p->duration = 1.5f;
  p->emissionRate = 40;
  p->startSpeed = 3;
  auto* s = o->AddComponent<rw::SoundSource>();
  s->setPlayOnAwake(false);
  s->setClip(Noise(std::string(name) + "Hiss", 1.5, 0.2f, 7));
  return p;
}

}  // namespace

void BuildCyberStory(CyberBuild& cyber) {
  rw::World& w = cyber.world;
  CyberGamesManager& games = *cyber.games;

  // Sounds the story plays.
  rw::SoundSource* furboMusic = Sound(w, "FurboMusic", Chord("FurboEntrance", 6, {98, 147, 196}), {0, 2, -8}, 0.7f);
  rw::SoundSource* furboSlam = Sound(w, "FurboSlam", Noise("FurboSlamThud", 0.8, 0.6f, 9), layout::kBigFurboEnd);
  rw::SoundSource* furboSound = Sound(w, "FurboPieces", nullptr, layout::kBigFurboEnd);
  rw::SoundSource* cabSound = Sound(w, "CabinetSound", Tone("CabinetFade", 2, 330, 0.3f), layout::kCabinet);
  rw::SoundSource* sammyFirst = Sound(w, "SammyFirstSong", Chord("SammyFirst", 6, {262, 330, 392}), layout::kSammy);
  rw::SoundSource* sammySad = Sound(w, "SammySadSong", Chord("SammySad", 6, {220, 262, 330}), layout::kSammy);
  rw::SoundSource* sammyBattle =
      Sound(w, "SammyBattleSong", Chord("SammyBattle", 20, {147, 220, 294}), layout::kSammy, 0.6f, true);
  rw::SoundSource* sammyEnd = Sound(w, "SammyEndSong", Chord("SammyEnd", 4, {196, 247, 294}), layout::kSammy);
  rw::SoundSource* tommySong = Sound(w, "TommySong", Chord("TommySong", 12, {330, 415, 494}), layout::kTommyScreen, 0.6f);
  rw::SoundSource* sparkle = Sound(w, "Sparkle", Tone("SparkleChime", 1, 1760, 0.3f), layout::kRobotTop);
  rw::SoundSource* rumble = Sound(w, "Rumble", Noise("RumbleLow", 20, 0.4f, 11), layout::kRobotTop, 1, true);
  rw::SoundSource* introMusic = Sound(w, "RoboIntroMusic", Chord("RoboIntro", 8, {131, 165, 196}), layout::kRobotTop, 0.6f);
  games.furboMusic = furboMusic;
  games.fishMusic = sammyBattle;
  games.bigFurbo = cyber.bigFurbo;
  games.bigFurboScreamSource = cyber.bigFurboScream;

  Timeline start = MakeTimeline(w, "StartPlayable", 40);
  start.player->playOnAwake = true;
  Timeline furbo = MakeTimeline(w, "FurboPlayable", 7);
  Timeline afterFurbo = MakeTimeline(w, "AfterFurbo", 20);
  Timeline afterSammy = MakeTimeline(w, "AfterSammy", 15);
  Timeline end = MakeTimeline(w, "EndPlayable", 23);
  end.player->wrapMode = rw::TimelineWrap::Hold;
  games.afterFurbo = afterFurbo.player;
  games.afterSammy = afterSammy.player;
  cyber.startPlayable = start.player;
  cyber.furboPlayable = furbo.player;
  cyber.afterFurbo = afterFurbo.player;
  cyber.afterSammy = afterSammy.player;
  cyber.endPlayable = end.player;
  cyber.tommy->tommyPlayable = afterSammy.player;

  // ---- arrival ----
  auto* s = Cues(w, start, "StartCue", {0.5, 1.0, 4.0, 7.5, 8.0, 11.5, 12.7, 15.5, 16.0, 23.0, 26.5,
                                        27.0, 34.0, 37.0, 38.0, 39.0})
                ->AddComponent<StartTimeLineTrigger>();
  s->robot = &cyber.robot->sceneObject();
  s->roboIntroMusic = &introMusic->sceneObject();
  s->roboAnimator = cyber.robotAnimator;
  s->leftParticles = Jet(w, "RobotJetLeft", layout::kRobotTop + Vector3(-0.8f, 0.2f, 0));
  s->rightParticles = Jet(w, "RobotJetRight", layout::kRobotTop + Vector3(0.8f, 0.2f, 0));
  s->audio = cyber.music;
  s->robotVoiceSpot = cyber.robotVoice;
  s->deliaManager = cyber.delia;
  s->furboPlayable = furbo.player;
  s->gunPickUp = cyber.gunPickUp;
  // Each line is set on the voice just before the start cue that plays it.
  auto* lines = Cues(w, start, "StartAudioCue", {3.95, 7.95, 12.65, 22.95, 33.95})
                    ->AddComponent<StartTimelineAudioTrigger>();
  lines->robotVoiceSpot = cyber.robotVoice;
  lines->robolines = {
      Speech("CyberRobot1", "Welcome to my world, little player."),
      Speech("CyberRobot2", "Here, I make the rules. Take the gun on the pedestal."),
      Speech("CyberRobot3", "Meet Delia. She lives in my screens now."),
      Speech("CyberRobot4", "My creatures are coming. Shoot them, if you can."),
      Speech("CyberRobot5", "Here are your guns. Pull the triggers to fire."),
  };

  // ---- the big Furbo and the Furbo game ----
  rw::SceneObject* startSpot = w.CreateObject("FurboStartSpot");
  startSpot->transform().setPosition(layout::kBigFurboStart);
  rw::SceneObject* endSpot = w.CreateObject("FurboEndSpot");
  endSpot->transform().setPosition(layout::kBigFurboEnd);
  auto* f = Cues(w, furbo, "FurboCue", {0.2, 3.0, 4.5, 6.0})->AddComponent<FurboTimelineTrigger>();
  f->furbo = cyber.bigFurbo;
  f->furboStartSpot = &startSpot->transform();
  f->furboEndSpot = &endSpot->transform();
  f->furboMusic = furboMusic;
  f->furboSlam = furboSlam;
  f->furboScream = cyber.bigFurboScream;
  f->furboLoopMusic = Chord("FurboLoop", 16, {110, 139, 165}, 0.4f);
  f->gamesManager = &games.sceneObject();
  f->cabMat1 = cyber.cabinetMaterial;

  // ---- after the Furbo game: Sammy and the fish game ----
  auto* fs = Cues(w, afterFurbo, "FurboSammyCue", {0.5, 2.0, 3.5, 7.0, 7.5, 13.0, 13.5, 19.0})
                 ->AddComponent<FurboSammyActivation>();
  fs->machineFader = cyber.cabinet;
  fs->cabSound = cabSound;
  for (rw::Transform* piece : cyber.bigFurbo->transform().children()) fs->furboParts.push_back(&piece->sceneObject());
  fs->furboSound = furboSound;
  fs->striiike = Noise("Striiike", 0.6, 0.5f, 13);
  fs->sammyAnimator = cyber.sammyAnimator;
  fs->sammyFirstSong = sammyFirst;
  fs->sammySadSong = sammySad;
  fs->sammyBattleSong = sammyBattle;
  fs->sammyBig = cyber.sammy;
  fs->robot = &cyber.robot->sceneObject();
  fs->cyberGamesManager = cyber.games;
  Lines(afterFurbo, cyber.robotVoice,
        {{3.55, Speech("CyberRobot6", "My furbos failed me. Sammy, show them.")}});

  // ---- after the fish game: Tommy ----
  auto* tt = Cues(w, afterSammy, "TommyCue", {0.5, 1.0, 3.0, 4.0, 7.5, 8.0, 8.5, 9.5, 10.5, 11.0, 14.0})
                 ->AddComponent<TommyTimelineActivation>();
  tt->machineFader = cyber.cabinet;
  tt->cabSound = cabSound;
  tt->tommyController = cyber.tommy;
  tt->tommySong = tommySong;
  tt->tommyPlayable = afterSammy.player;
  tt->endPlayable = end.player;
  tt->sammyEndSong = sammyEnd;
  tt->sammyAnimator = cyber.sammyAnimator;
  tt->robot = &cyber.robot->sceneObject();
  Lines(afterSammy, cyber.robotVoice,
        {{4.05, Speech("CyberRobot7", "Enough. Tommy, finish this. Shoot his angry face.")}});

  // ---- the end ----
  rw::SceneObject* loaderObject = w.CreateObject("SceneChange");
  loaderObject->AddComponent<MySceneLoader>()->sceneAfter = scene_names::kOfficeEnd;
  rw::SceneObject* endCue = w.CreateObject("EndCue", &end.player->transform());
  endCue->SetActive(false);
  const int endTrack = end.asset->AddActivationTrack(endCue);
  for (double at : {0.5, 1.5, 5.0, 5.5, 9.5, 10.0, 11.0}) end.asset->AddActivation(endTrack, at, at + kCueSeconds);
  // Cue 8 stays on while the second video plays, so its end check runs; cue 9 follows.
  end.asset->AddActivation(endTrack, 11.5, 20.9);
  end.asset->AddActivation(endTrack, 21.0, 23.0);
  auto* e = endCue->AddComponent<EndTimelineTrigger>();
  e->cabSound = cabSound;
  e->sparkle = sparkle;
  e->rumbleSound = rumble;
  e->robot = &cyber.robot->sceneObject();
  e->deliaHere = cyber.deliaHere;
  e->deliaThere = cyber.deliaThere;
  e->mp = cyber.deliaVideo;
  e->mp2 = cyber.endVideo;
  e->sceneChange = loaderObject;
  e->machineFader = cyber.cabinet;
  Lines(end, cyber.robotVoice,
        {{1.55, Speech("CyberRobot8", "No. My world is breaking. You win, for now.")}});
}

}  // namespace scenes
