// The phone's music player: three songs with play, pause, restart and next-song keys.
#include "phone/smart_phone_manager.h"
#include "platform/media/sound.h"
#include "platform/media/text.h"

// Both screens get the title, whichever is showing, so play and pause can swap them without
// writing it again.
void SmartPhoneManager::WriteSongTitle() {
  const char* title = SongTitle(officeSongCounter);
  if (songNamePlayScreen) songNamePlayScreen->setText(title);
  if (songNamePauseScreen) songNamePauseScreen->setText(title);
}

void SmartPhoneManager::playButtonPress() {
  if (!TakePress()) return;
  Show(pauseMusicScreen, true);
  Show(musicScreen, false);
  if (musicSpeaker) musicSpeaker->Play();  // a paused song continues
  musicPlaying = true;
}

void SmartPhoneManager::pauseButtonPress() {
  if (!TakePress()) return;
  Show(pauseMusicScreen, false);
  Show(musicScreen, true);
  if (musicSpeaker) musicSpeaker->Pause();
  musicPlaying = false;
}

void SmartPhoneManager::rewindButtonPress() {
  if (!TakePress()) return;
  if (!musicSpeaker) return;
  musicSpeaker->Stop();
  // A song that was paused stays silent here; the next press of play starts it.
  if (musicPlaying) musicSpeaker->Play();
}

void SmartPhoneManager::skipButtonPress() {
  if (!TakePress()) return;
  if (musicSpeaker) musicSpeaker->Stop();
  // The remainder keeps the index within the three songs: 0 goes to 1, 1 to 2, and 2 back to 0.
  officeSongCounter = (officeSongCounter + 1) % 3;
  if (musicSpeaker) musicSpeaker->setClip(officeSongs[static_cast<size_t>(officeSongCounter)]);
  WriteSongTitle();
  // musicPlaying is left as it was, so skipping while paused changes only the clip and the title.
  if (musicPlaying && musicSpeaker) musicSpeaker->Play();
}
