/*
 * Turns game events into voice lines, each passing through Say, which drops the request or ducks
 * the music and starts the clip. Say raises changeAudioBack, and OnUpdate polls that flag until
 * the voice falls silent, then restores the volume once. Ducking and restoring are thus paired by
 * the flag rather than by a timer.
 */
#include "arcade/story/orvex_arcade_trash_talk.h"

#include "core/arcade_music_manager.h"
#include "platform/core/log.h"
#include "platform/core/validation.h"
#include "platform/media/sound.h"

void OrvexArcadeTrashTalk::OnCreate() {
  orvexVoice = GetComponent<rw::SoundSource>();
  if (!orvexVoice) rw::LogWarning(sceneObject().path(), ": Orvex has no voice source");
}

void OrvexArcadeTrashTalk::Say(const std::shared_ptr<rw::AudioClip>& line) {
  rw::SoundSource* voice = orvexVoice.get();
  if (!voice || !line) return;
  // Tested before the music is touched, so a dropped line neither ducks the volume nor replaces
  // the clip.
  if (voice->isPlaying()) return;  // never queued: dropped
  if (arcadeMusicManager) arcadeMusicManager->TempTurnDownVolume();
  voice->setClip(line);
  voice->Play();
  changeAudioBack = true;
  rw::Log("Orvex says \"", line->name(), "\"");
}

void OrvexArcadeTrashTalk::WinAirFirstTimeHockey() {
  Say(winAirHockey);
}

void OrvexArcadeTrashTalk::WinAirOtherTimes() {
  if (winAirHockeyOtherTimes.empty()) return;
  // The size is the upper bound and must stay excluded from the draw: three lines give picks 0 to
  // 2.
  const int pick = world().random().Range(0, static_cast<int>(winAirHockeyOtherTimes.size()));
  Say(winAirHockeyOtherTimes[pick]);
}

void OrvexArcadeTrashTalk::CheatingTrashTalk() {
  if (firstCheat) {
    // Spent even when Say drops the line, so the opening line gets one attempt.
    firstCheat = false;
    if (!cheatingLines.empty()) Say(cheatingLines[0]);
    return;
  }
  // The later lines are those after the first; with one line or none there is none to draw.
  if (cheatingLines.size() < 2) return;
  const int pick = world().random().Range(1, static_cast<int>(cheatingLines.size()));
  Say(cheatingLines[pick]);
}

void OrvexArcadeTrashTalk::OnUpdate() {
  if (!changeAudioBack) return;
  const rw::SoundSource* voice = orvexVoice.get();
  // A voice that has gone away counts as quiet, so the music cannot stay ducked.
  if (voice && voice->isPlaying()) return;
  changeAudioBack = false;
  if (arcadeMusicManager) arcadeMusicManager->RestoreVolume();
}

void OrvexArcadeTrashTalk::Validate(rw::Validator& v) const {
  v.Required(winAirHockey, "winAirHockey");
  v.AtLeast(winAirHockeyOtherTimes.size(), 1, "winAirHockeyOtherTimes");
  v.AllSet(winAirHockeyOtherTimes, "winAirHockeyOtherTimes");
  v.AtLeast(cheatingLines.size(), 2, "cheatingLines");
  v.AllSet(cheatingLines, "cheatingLines");
  v.Required(arcadeMusicManager, "arcadeMusicManager");
  // Looks the component up itself, since orvexVoice is only filled in OnCreate.
  v.Check(GetComponent<rw::SoundSource>() != nullptr, "orvexVoice", "needs a sound source");
}
