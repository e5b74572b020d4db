/*
 * Plays four clips in a ring through one sound source, with a single timer standing in for the end
 * of the current track. Starting a track arms the timer with the clip's length; when it fires, the
 * time left decides whether it is armed again or the ring moves on. A fade runs as a routine
 * beside this and cancels the timer first, so the ring stands still until a track is started from
 * outside. Starting one first ends a running fade, which gives the volume back.
 */
#include "core/arcade_music_manager.h"

#include <algorithm>

#include "core/hint_system.h"
#include "platform/core/log.h"
#include "platform/core/validation.h"

void ArcadeMusicManager::OnStart() {
  if (!audio) {
    rw::LogWarning(sceneObject().path(), ": no music player");
    return;
  }
  if (HintSystem::hintSystem) audio->setVolume(HintSystem::hintSystem->arcadeVolume);
  theCurrentVolume = audio->volume();
  audioClipTracker = world().random().Range(0, 4);
  PlayCurrentTrack();
}

void ArcadeMusicManager::PlayNextTrack() {
  if (!audio) return;
  EndFade();
  AdvanceTrack();
  audio->Stop();
  PlayCurrentTrack();
}

void ArcadeMusicManager::StartTheMusicAgain() {
  if (!audio) return;
  // A fade still running would otherwise silence the new track when it ends.
  EndFade();
  AdvanceTrack();
  PlayCurrentTrack();
}

void ArcadeMusicManager::PlayCurrentTrack() {
  // Two pending changes would switch tracks in the middle of one.
  if (pendingChange_ != 0) CancelInvoke(pendingChange_);
  pendingChange_ = 0;
  // The index is used unchecked, so it must stay within 0 to 3.
  const std::shared_ptr<rw::AudioClip>& track = arcadeMusic[audioClipTracker];
  // A change after no time would run the ring round within one frame.
  if (!track || track->length() <= 0) {
    rw::LogWarning(sceneObject().path(), ": arcade track ", audioClipTracker, " is missing");
    // No timer is pending after this return, so the ring rests until PlayNextTrack or
    // StartTheMusicAgain is called.
    return;
  }
  audio->setClip(track);
  audio->Play();
  ScheduleTrackCheck(track->length());
}

void ArcadeMusicManager::ScheduleTrackCheck(float seconds) {
  pendingChange_ = Invoke(
      [this] {
        // Cleared before the call, as TrackTimeUp may store a new id here that clearing afterwards
        // would lose.
        pendingChange_ = 0;
        TrackTimeUp();
      },
      seconds);
}

void ArcadeMusicManager::TrackTimeUp() {
  if (!audio) return;
  // The clock ran on while the player was paused: the track has not been heard to its end.
  const float left = audio->clip() ? audio->clip()->length() - audio->time() : 0;
  if (audio->isPaused()) {
    ScheduleTrackCheck(std::max(left, kPausedCheckSeconds));
    return;
  }
  // With 3 s left it looks again in 3 s; with 0.05 s left the track counts as played out.
  if (audio->isPlaying() && left > kTrackEndSlack) {
    ScheduleTrackCheck(left);
    return;
  }
  PlayNextTrack();
}

void ArcadeMusicManager::FadeOutTheMusice() {
  if (!audio || fade_.running()) return;
  if (pendingChange_ != 0) CancelInvoke(pendingChange_);
  pendingChange_ = 0;
  // Kept in a member so that EndFade can restore it after stopping the routine midway.
  fadeStartVolume_ = audio->volume();
  fade_ = StartRoutine(FadeOut(fadeStartVolume_));
}

rw::Routine ArcadeMusicManager::FadeOut(float startVolume) {
  float volume = audio->volume();
  while (volume > 0) {
    co_await rw::NextFrame();
    if (!audio) co_return;
    // From 0.08, a frame of 0.025 s takes off 0.008, so the fade needs about ten frames.
    volume -= startVolume * time().deltaTime / kFadeSeconds;
    audio->setVolume(volume);
  }
  audio->Stop();
  audio->setVolume(startVolume);
}

void ArcadeMusicManager::EndFade() {
  // Without a running fade, fadeStartVolume_ may be out of date and must not overwrite the volume.
  if (!fade_.running()) return;
  StopRoutine(fade_);
  audio->setVolume(fadeStartVolume_);
}

void ArcadeMusicManager::TempTurnDownVolume() {
  if (audio) audio->setVolume(theCurrentVolume * 0.5f);
}

void ArcadeMusicManager::RestoreVolume() {
  if (audio) audio->setVolume(theCurrentVolume);
}

void ArcadeMusicManager::musicVolumeUp() {
  if (!audio) return;
  if (audio->volume() < kMaxVolumeForStepUp) audio->setVolume(audio->volume() + kVolumeStep);
  StoreVolume();
}

void ArcadeMusicManager::musicVolumeDown() {
  if (!audio) return;
  if (audio->volume() > 0) audio->setVolume(audio->volume() - kVolumeStep);
  StoreVolume();
}

void ArcadeMusicManager::StoreVolume() {
  theCurrentVolume = audio->volume();
  if (HintSystem::hintSystem) HintSystem::hintSystem->arcadeVolume = theCurrentVolume;
}

void ArcadeMusicManager::Validate(rw::Validator& v) const {
  v.Required(audio, "audio");
  v.AllSet(arcadeMusic, "arcadeMusic");
}
