#pragma once
// The arcade's background music: four tracks played in a ring from a random start, at the
// player's volume kept in the progress store. Story events fade it out, duck it while the host
// speaks, and start it again. A cabinet with music of its own (basketball) pauses the player for
// its round: the track then waits, and after the round it plays what was left of it before the
// next begins, so no track starts under the cabinet's music or cuts the resumed one short.

#include <array>
#include <cstdint>
#include <memory>

#include "platform/core/world.h"
#include "platform/media/sound.h"

class ArcadeMusicManager : public rw::Behaviour {
 public:
  static constexpr float kFadeSeconds = 0.25f;
  static constexpr float kVolumeStep = 0.01f;
  static constexpr float kMaxVolumeForStepUp = 0.1f;
  // A track this close to its end when its time is up has played out (the player's position
  // trails the game's clock by up to a frame).
  static constexpr float kTrackEndSlack = 0.1f;
  // While the player stands paused, how often the track looks again whether it has played out.
  static constexpr float kPausedCheckSeconds = 0.5f;

  // Scene data: the playlist.
  std::array<std::shared_ptr<rw::AudioClip>, 4> arcadeMusic;
  int audioClipTracker = 0;  // 0 to 3: the current track
  // Scene data: the music player.
  rw::Ref<rw::SoundSource> audio;
  // The player's chosen volume, restored after ducking. Taken from the progress store's arcade
  // volume at the start (without a store, the music player's own volume).
  float theCurrentVolume = 0;

  // One volume step up (only while below 0.1) or down (only while above 0); the result becomes
  // the chosen volume and the progress store's arcade volume, saved with the next progress save.
  void musicVolumeUp();
  void musicVolumeDown();
  // Stops the playlist and fades the music out over 0.25 s; it stays silent until
  // StartTheMusicAgain. A second call during the fade changes nothing.
  void FadeOutTheMusice();
  // Plays the next track at the volume from before any fade and schedules the change after it.
  void StartTheMusicAgain();
  // Half of the chosen volume while the host speaks / the chosen volume again.
  void TempTurnDownVolume();
  void RestoreVolume();
  // The track change: the next track of the ring, the following change after its length.
  void PlayNextTrack();

  bool isFading() const { return fade_.running(); }

  void Validate(rw::Validator& v) const override;

 protected:
  void OnStart() override;

 private:
  void AdvanceTrack() { audioClipTracker = (audioClipTracker + 1) % 4; }
  // Loads and plays the current track and schedules the next change after its length; only one
  // change is ever pending.
  void PlayCurrentTrack();
  // The track's time is up: the next track if it has played out; otherwise (it was paused) a new
  // look once what is left of it can have played.
  void TrackTimeUp();
  void ScheduleTrackCheck(float seconds);
  // Ends a running fade and puts the volume back to where the fade began.
  void EndFade();
  void StoreVolume();
  rw::Routine FadeOut(float startVolume);

  rw::RoutineHandle fade_;
  float fadeStartVolume_ = 0;
  uint32_t pendingChange_ = 0;
};
