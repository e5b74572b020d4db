/*
 * Runs the finale as three chained routines, where PlayTheRap and TheEnding each start the next
 * one as their last step. The waits are relative, so changing one shifts everything after it.
 * `started_` is shared by both ways in, the call and the test path in OnStart. Near its end
 * OpenTheEyes sets `timeToMove`, which hands the eyes to OnUpdate while the routine waits to load
 * the next scene. An unset reference skips its own step and the timeline goes on.
 */
#include "office/music_end_office.h"

#include "core/hint_system.h"
#include "core/my_scene_loader.h"
#include "core/scene_names.h"
#include "office/lights_manager.h"
#include "platform/core/log.h"
#include "platform/interaction/screen_fader.h"
#include "platform/media/achievements.h"
#include "platform/media/sound.h"
#include "platform/media/video.h"

namespace {

// The five eyes timed by kFirstEyeWaits, plus the one opened right after them.
constexpr int kEyesAtLeast = 6;
constexpr float kStaticVolume = 0.07f;
constexpr float kQuietVolume = 0.025f;
constexpr float kRoboSongVolume = 0.07f;
constexpr float kBeepVolume = 0.01f;
constexpr float kFadeSeconds = 10;
// The eyes 0 to 4 open with these waits after each.
constexpr float kFirstEyeWaits[] = {2, 1.75f, 1.5f, 1, 0.5f};
constexpr float kFastEyeWait = 0.25f;
constexpr float kQuickening = 1.025f;

}  // namespace

void MusicEndOffice::Validate(rw::Validator& v) const {
  v.Required(staticSound, "staticSound");
  v.Required(orvexEndClip, "orvexEndClip");
  v.Required(endRoboSong, "endRoboSong");
  v.Required(roboBeeps, "roboBeeps");
  v.Required(musicSpeaker, "musicSpeaker");
  v.Required(phoneSource, "phoneSource");
  v.Required(gasHiss, "gasHiss");
  v.Required(lightsManager, "lightsManager");
  v.Required(mp, "mp");
  // An unset player passes here because the line above covers it; this check is only about a
  // player without a file.
  v.Check(!mp || !mp->file.empty(), "mp", "names no video file");
  v.Required(videoMesh, "videoMesh");
  v.Required(theOffice, "theOffice");
  v.AtLeast(robotEyes.size(), kEyesAtLeast, "robotEyes");
  v.AllSet(robotEyes, "robotEyes");
  for (const auto& eye : robotEyes)
    v.Check(!eye || eye->GetComponent<rw::SoundSource>(), "robotEyes",
            "holds an eye without a sound source");
  v.Required(changeScene, "changeScene");
  v.Check(!changeScene || changeScene->GetComponent<MySceneLoader>(), "changeScene",
          "carries no MySceneLoader");
  v.Required(target, "target");
  v.Required(fader, "fader");
}

void MusicEndOffice::OnStart() {
  // Found once: the eyes' sources are what the last beeps play on.
  eyeSounds_.clear();
  for (const auto& eye : robotEyes)
    eyeSounds_.emplace_back(eye ? eye->GetComponent<rw::SoundSource>() : nullptr);
  if (testAfterVideo) {
    // Set on the test path too, so a later playThatRap can't run a second sequence beside this
    // one.
    started_ = true;
    StartRoutine(TheEnding());
  }
}

void MusicEndOffice::playThatRap() {
  if (started_) return;
  started_ = true;
  StartRoutine(PlayTheRap());
}

rw::Routine MusicEndOffice::PlayTheRap() {
  // Saved first: quitting anywhere in the finale still counts the story as finished.
  if (HintSystem* store = HintSystem::hintSystem.get()) {
    // The flag must be set before Save, or the saved progress would lack it.
    store->gameComplete = true;
    store->Save();
  } else {
    rw::LogError(sceneObject().path(), ": no progress store to mark the story complete");
  }
  co_await rw::Wait(3);

  if (musicSpeaker) {
    musicSpeaker->setClip(staticSound);
    musicSpeaker->setVolume(kStaticVolume);
    musicSpeaker->Play();
  }
  if (lightsManager) lightsManager->flickerLights = true;
  co_await rw::Wait(4.7f);

  // The flicker has to stop before the lights are restored below, since LightsManager::OnUpdate
  // would overwrite the restored intensities on its next frame.
  if (lightsManager) lightsManager->flickerLights = false;
  if (musicSpeaker) {
    musicSpeaker->setVolume(kQuietVolume);
    musicSpeaker->Stop();
  }
  if (mp) mp->Play();
  if (videoMesh) videoMesh->SetActive(true);
  co_await rw::Wait(0.1f);

  // Clearing the flag left the lights at their last flicker level. The beat sets only the fifth
  // light's intensity, so without this the others would stay dim through the song.
  if (lightsManager) lightsManager->RestoreOgLightValues();
  co_await rw::Wait(0.4f);

  if (lightsManager) lightsManager->StartLightToBeat();
  co_await rw::Wait(kSongSeconds);

  if (lightsManager) lightsManager->robuttRapGoing = false;
  if (videoMesh) videoMesh->SetActive(false);
  world().system<rw::Achievements>().Unlock("rapDance");
  StartRoutine(TheEnding());
}

rw::Routine MusicEndOffice::TheEnding() {
  co_await rw::Wait(4);

  if (musicSpeaker) musicSpeaker->Stop();
  if (phoneSource) {
    phoneSource->setClip(orvexEndClip);
    phoneSource->Play();
  }
  co_await rw::Wait(2);

  if (gasHiss) gasHiss->Play();
  co_await rw::Wait(0.22f);

  if (lightsManager) lightsManager->GoodByeLights();
  if (theOffice) theOffice->SetActive(false);
  if (musicSpeaker) {
    musicSpeaker->setClip(endRoboSong);
    musicSpeaker->setVolume(kRoboSongVolume);
    musicSpeaker->Play();
  }
  StartRoutine(OpenTheEyes());
}

// An index past the end or an unset eye opens nothing, but the caller's wait still passes, so the
// rhythm holds.
void MusicEndOffice::OpenEye(size_t index) {
  if (index < robotEyes.size() && robotEyes[index]) robotEyes[index]->SetActive(true);
}

rw::Routine MusicEndOffice::OpenTheEyes() {
  co_await rw::Wait(2);
  size_t eye = 0;
  for (float wait : kFirstEyeWaits) {
    OpenEye(eye++);
    co_await rw::Wait(wait);
  }
  // The loop has left `eye` at 5, so this opens the sixth eye without a wait of its own after it;
  // the next wait is the first of the run below.
  OpenEye(eye);
  waitTime = kFastEyeWait;
  // Eye 5 opens once more at the start of this run, as the sequence has always done.
  for (size_t i = eye; i < robotEyes.size(); ++i) {
    // The wait shrinks before it is used, so the first is 0.25 / 1.025, about 0.244 s, and the
    // second about 0.238 s. With ten eyes the run makes five waits, about 1.16 s in all.
    waitTime /= kQuickening;
    co_await rw::Wait(waitTime);
    OpenEye(i);
  }

  // The routine doesn't wait for the fade to end: the beeps start 1 s into its 10 s and the scene
  // load is tried at 2 s.
  if (fader) fader->FadeItIn(kFadeSeconds);
  co_await rw::Wait(1);

  for (const auto& sound : eyeSounds_) {
    if (!sound) continue;
    sound->setClip(roboBeeps);
    sound->setVolume(kBeepVolume);
    sound->Play();
  }
  timeToMove = true;
  co_await rw::Wait(1);

  // Without an object or a loader on it the sequence simply ends here, with no scene change.
  if (auto* loader = changeScene ? changeScene->GetComponent<MySceneLoader>() : nullptr)
    loader->LoadTry(scene_names::kOfficeEnd);
}

void MusicEndOffice::OnUpdate() {
  if (!timeToMove || !target) return;
  const rw::Vector3 goal = target->position();
  // The distance for this frame: at 0.25 m/s a frame of 0.02 s moves an eye 0.005 m. MoveTowards
  // doesn't pass the goal, so an eye that arrives stays there.
  const float step = speed * time().deltaTime;
  for (const auto& eye : robotEyes) {
    if (!eye) continue;
    rw::Transform& t = eye->transform();
    t.setPosition(rw::Vector3::MoveTowards(t.position(), goal, step));
  }
}
