#pragma once
// Freezes the whole game (time, sounds, timelines, videos) while the headset is off the player's head or
// the system overlay holds the controllers, and resumes it when they come back. Exactly one is
// placed in the application's first scene; it survives every scene load.

#include <vector>

#include "platform/core/world.h"
#include "platform/media/sound.h"
#include "platform/media/timeline.h"
#include "platform/media/video.h"

namespace rw::vr {
class VrDevice;
}

class GamePauser : public rw::Behaviour {
 public:
  // Everything of these kinds in the loaded scenes: collected at creation, after each scene load
  // and again at each pause (so sources made since the last load are paused too).
  std::vector<rw::Ref<rw::SoundSource>> sources;
  std::vector<rw::Ref<rw::TimelinePlayer>> timelines;
  // Videos play in unscaled time like sounds, so a pause holds them too (the finale's scaled
  // waits stand still with the game, and the video must not run on under them).
  std::vector<rw::Ref<rw::VideoPlayer>> videos;
  // The timelines found at the last pause and, index for index, which of them were playing.
  std::vector<rw::Ref<rw::TimelinePlayer>> theTimeLinesPlaying;
  std::vector<bool> timeLineIsPlaying;
  int timelinecounter = 0;  // how many timelines the last pause found
  float timeScale = 1;      // the game's time scale saved at the pause
  // Edge flags: a pause by headset removal is ended only by the headset coming back, one by the
  // overlay only by input focus coming back, and neither cause pauses twice in a row.
  bool headSetOffOnce = true;
  bool headSetOnOnce = false;
  bool pauseOnce = true;
  bool unpauseOnce = false;
  // Pausing is armed 5 s after creation, so a headset put on at start-up does not pause.
  bool wornTheFirstTime = false;
  bool gamePaused = false;

 protected:
  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void Collect();
  void StartCountdown();
  void PauseGame();
  void ResumeGame();
  rw::Routine ArmAfterCountdown();

  // Only the sources this pauser paused are resumed: one the game had paused itself (the phone's
  // music player) stays paused.
  std::vector<rw::Ref<rw::SoundSource>> pausedSources_;
  // Likewise only the videos that were playing at the pause play on after it.
  std::vector<rw::Ref<rw::VideoPlayer>> pausedVideos_;
  rw::vr::VrDevice* device_ = nullptr;
  rw::RoutineHandle countdown_;
  int sceneListener_ = 0;
};
