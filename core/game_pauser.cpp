/*
 * Polls the headset's two focus states every frame and turns their changes into a pause or resume
 * of the world's time scale, videos, sounds and timelines. Four flags remember which cause may act
 * next, and gamePaused keeps the two causes from stacking. PauseGame records what was playing and
 * ResumeGame restarts just that, so the two must alternate. No focus is read until the start-up
 * countdown has armed the component.
 */
#include "core/game_pauser.h"

#include <cstddef>

#include "platform/vr/vr_device.h"

void GamePauser::OnCreate() {
  world().MarkPersistent(&sceneObject());
  device_ = &world().system<rw::vr::VrDevice>();
  StartCountdown();
  Collect();
  sceneListener_ = world().AddSceneLoadedListener([this](const std::string&) {
    StartCountdown();
    Collect();
  });
}

void GamePauser::OnDestroy() {
  // The listener captures this, so it has to be removed before the component goes; 0 means none is
  // registered.
  if (sceneListener_ != 0) world().RemoveSceneLoadedListener(sceneListener_);
  sceneListener_ = 0;
}

// Restarting matters only before the first arming; once armed the flag stays set.
void GamePauser::StartCountdown() {
  // The old count is dropped first so that a single one runs: a scene load 3 s into it starts the
  // 5 s again.
  StopRoutine(countdown_);
  countdown_ = StartRoutine(ArmAfterCountdown());
}

rw::Routine GamePauser::ArmAfterCountdown() {
  for (int i = 0; i < 5; ++i)
    co_await rw::Wait(1.0f);
  wornTheFirstTime = true;
}

void GamePauser::Collect() {
  sources.clear();
  for (rw::SoundSource* s : rw::FindAllSoundSources(world()))
    sources.emplace_back(s);
  timelines.clear();
  for (rw::TimelinePlayer* t : rw::FindAllTimelinePlayers(world()))
    timelines.emplace_back(t);
  videos.clear();
  for (rw::VideoPlayer* v : world().FindAllOfKind<rw::VideoPlayer>(true))
    videos.emplace_back(v);
}

void GamePauser::OnUpdate() {
  if (!wornTheFirstTime) return;
  const bool vrFocus = device_->hasVrFocus();
  const bool inputFocus = device_->hasInputFocus();

  // Resuming is tested before pausing, so both can happen in one frame: if the headset returns
  // while input focus is still missing, the game resumes here and the overlay branch below pauses
  // it again at once.
  if (vrFocus && headSetOnOnce && gamePaused) {
    headSetOffOnce = true;
    headSetOnOnce = false;
    ResumeGame();
  } else if (inputFocus && unpauseOnce && gamePaused) {
    pauseOnce = true;
    unpauseOnce = false;
    ResumeGame();
  }

  // When both focuses are lost together this branch wins, and the pause then waits for the headset
  // alone.
  if (!vrFocus && headSetOffOnce && !gamePaused) {
    headSetOffOnce = false;
    headSetOnOnce = true;
    PauseGame();
  } else if (!inputFocus && pauseOnce && !gamePaused) {
    pauseOnce = false;
    unpauseOnce = true;
    PauseGame();
  }
}

void GamePauser::PauseGame() {
  gamePaused = true;
  // Must be read before the 0 is written, and only while running: a second pause would save 0 and
  // the resume would leave time standing still.
  timeScale = world().timeScale();
  world().setTimeScale(0);
  // Sources and timelines made since the last scene load would otherwise go on playing.
  Collect();
  // Videos first: a video pauses its own sound track with its picture and resumes it with it.
  pausedVideos_.clear();
  for (const auto& video : videos) {
    if (video && video->isPlaying()) {
      video->Pause();
      pausedVideos_.push_back(video);
    }
  }
  pausedSources_.clear();
  for (const auto& source : sources) {
    if (source && source->isPlaying()) {
      source->Pause();
      pausedSources_.push_back(source);
    }
  }
  // A separate copy, because Collect rebuilds timelines after a scene load and the indexes would
  // no longer match timeLineIsPlaying.
  theTimeLinesPlaying = timelines;
  timeLineIsPlaying.assign(theTimeLinesPlaying.size(), false);
  timelinecounter = static_cast<int>(theTimeLinesPlaying.size());
  for (std::size_t i = 0; i < theTimeLinesPlaying.size(); ++i) {
    rw::TimelinePlayer* timeline = theTimeLinesPlaying[i];
    if (timeline && timeline->isPlaying()) {
      timeline->Pause();
      timeLineIsPlaying[i] = true;
    }
  }
}

void GamePauser::ResumeGame() {
  gamePaused = false;
  world().setTimeScale(timeScale);
  // Anything destroyed during the pause reads as null and is skipped.
  for (const auto& source : pausedSources_) {
    if (source) source->UnPause();
  }
  pausedSources_.clear();
  for (const auto& video : pausedVideos_) {
    if (video) video->Play();
  }
  pausedVideos_.clear();
  for (std::size_t i = 0; i < theTimeLinesPlaying.size(); ++i) {
    rw::TimelinePlayer* timeline = theTimeLinesPlaying[i];
    if (timeLineIsPlaying[i] && timeline) timeline->Resume();
  }
}
