#pragma once
// The two video trial cabinets, twins that differ only in their keys, video, task flag, the
// terminal field they set and how they come back on a later load:
//
//   TechnoWarriorManager  keys 1..8  "OrvexVids/Trial1.mp4"  flag 18  twCodeEntered
//   CKManager             keys 1..3  "OrvexVids/Trial3.mp4"  flag 17  ckCodeEntered
//
// States: Off (black screen; the terminal not unlocked, flag 16 clear) -> On (start screen and
// its static, from the terminal's start-up or a load with flag 16) -> Playing (the cabinet's
// code typed while on: its flag saved first, the music faded, the video playing) -> Done (the
// video ended, or a load with the cabinet's flag: the end screen, the music back). A cabinet plays
// once: a load after its flag was saved comes back Done and never plays the video again, also
// when the game was left during the video.
//
// Keys slide a window of `codeLength` digits (ignored once `doorOpen`) and check it after every
// key. The end of the video is polled every frame: a player that never opened a video does not
// report finished, so a cabinet restored Done does not hand over to the terminal again.

#include <string>

#include "platform/core/world.h"

namespace rw {
class SoundSource;
class VideoPlayer;
}  // namespace rw
class ArcadeMusicManager;
class OpenMachineManager;

class TrialCabinetManager : public rw::Behaviour {
 public:
  // Where `mp` looks for the video; the only place this game keeps videos.
  enum class VideoLocation { RelativeToStreamingAssetsFolder };

  bool doorOpen = false;
  int32_t codeLength = 4;
  std::string keyPadCode;
  std::string codeEntered;
  std::string tempString;
  rw::Ref<rw::SceneObject> blackScreen;
  rw::Ref<rw::SceneObject> videoScreen;  // with the renderer the video shows on
  rw::Ref<rw::SceneObject> endScreen;
  rw::Ref<rw::SceneObject> startScreen;
  VideoLocation m_videoLocation = VideoLocation::RelativeToStreamingAssetsFolder;
  rw::Ref<rw::VideoPlayer> mp;
  rw::Ref<OpenMachineManager> openMachineManager;
  rw::Ref<rw::SoundSource> gameStatic;
  bool runTest = false;  // plays the video once without flags or music (a check for the scene)
  bool videoFinished = false;
  rw::Ref<ArcadeMusicManager> arcadeMusicManager;

  void onePressed() { Key('1'); }
  void twoPressed() { Key('2'); }
  void threePressed() { Key('3'); }
  void checkCodes();
  // Called by the terminal's start-up: the cabinet comes on.
  void activateStartScreen();

  void Validate(rw::Validator& v) const override;

  // What tells the twins apart.
  virtual int Task() const = 0;
  virtual const char* VideoFile() const = 0;
  virtual char HighestKey() const = 0;

 protected:
  void OnStart() override;
  void OnUpdate() override;
  void Key(char digit);
  // A load with the cabinet's flag set.
  virtual void RestoreDone() = 0;
  // Tells the terminal this trial was played through.
  virtual void ReportToTerminal() = 0;

 private:
  void PlayVideo();
  void SetActive(const rw::Ref<rw::SceneObject>& o, bool on);
};

class TechnoWarriorManager : public TrialCabinetManager {
 public:
  static constexpr int kTask = 18;
  static constexpr const char* kVideo = "OrvexVids/Trial1.mp4";

  void fourPressed() { Key('4'); }
  void fivePressed() { Key('5'); }
  void sixPressed() { Key('6'); }
  void sevenPressed() { Key('7'); }
  void eightPressed() { Key('8'); }

  int Task() const override { return kTask; }
  const char* VideoFile() const override { return kVideo; }
  char HighestKey() const override { return '8'; }

 protected:
  void RestoreDone() override;
  void ReportToTerminal() override;
};

class CKManager : public TrialCabinetManager {
 public:
  static constexpr int kTask = 17;
  static constexpr const char* kVideo = "OrvexVids/Trial3.mp4";

  int Task() const override { return kTask; }
  const char* VideoFile() const override { return kVideo; }
  char HighestKey() const override { return '3'; }

 protected:
  void RestoreDone() override;
  void ReportToTerminal() override;
};
