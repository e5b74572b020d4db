#pragma once
// The finale of the story, back in the office: the last phone call starts it.
//
// playThatRap, from the end of the call (seconds after it):
//     0     the story is complete (`gameComplete`) and saved, before any sound plays
//     3     static on the music speaker (volume 0.07) and the lights flicker
//     7.7   the flicker stops and the speaker falls silent (volume 0.025); the rap video plays
//           on `videoMesh`
//     7.8   the lights come back
//     8.2   the spotlights change colour to the beat
//   163.2   after the 155 s song: the beat ends (within 0.5 s the lights are restored), the
//           screen goes, "rapDance" is unlocked, and the ending follows
// The ending (started when the object starts, instead, with `testAfterVideo`):
//     4     the speaker stops; Orvex speaks through the phone (`orvexEndClip`)
//     6     gas hisses
//     6.22  the lights go out for good, the office vanishes, the robot song plays (0.07) and
//           the eyes start
// The eyes: 2 s of darkness, then eye 0, 2 s, eye 1, 1.75 s, eye 2, 1.5 s, eye 3, 1 s, eye 4,
// 0.5 s, eye 5 (`waitTime` 0.25); then eyes 5 to the last, each after `waitTime` / 1.025 (kept
// as the new `waitTime`), so faster and faster. After the last: the screen fades to black over
// 10 s; 1 s later every eye beeps (`roboBeeps`, 0.01) and they close in on `target` at `speed`
// m/s; 1 s later `LoadTry("OfficeEnd")` on the loader of `changeScene`, which goes to its own
// scene (the scene data names the closing comic).
//
// The finale runs once: a second playThatRap while it runs (or after) changes nothing. Scaled
// time throughout, so the headset-off pause holds it (and the video with it).

#include <memory>
#include <vector>

#include "office/office_ending_hook.h"

namespace rw {
class AudioClip;
class ScreenFader;
class SoundSource;
class VideoPlayer;
}  // namespace rw

class LightsManager;

class MusicEndOffice : public OfficeEndingHook {
 public:
  static constexpr float kSongSeconds = 155;
  static constexpr float kEyeSpeed = 0.25f;

  std::shared_ptr<rw::AudioClip> staticSound, orvexEndClip, endRoboSong, roboBeeps;
  rw::Ref<rw::SoundSource> musicSpeaker, phoneSource, gasHiss;
  rw::Ref<LightsManager> lightsManager;
  rw::Ref<rw::VideoPlayer> mp;  // its `file` names the rap video
  rw::Ref<rw::SceneObject> videoMesh;
  bool testAfterVideo = false;
  rw::Ref<rw::SceneObject> theOffice;
  std::vector<rw::Ref<rw::SceneObject>> robotEyes;  // in the order they open; each has a sound
  float waitTime = 0;
  rw::Ref<rw::SceneObject> changeScene;  // carries the MySceneLoader
  float speed = kEyeSpeed;
  rw::Ref<rw::Transform> target;
  bool timeToMove = false;
  rw::Ref<rw::ScreenFader> fader;

  void playThatRap() override;

  // The finale has begun (so a second call is refused).
  bool started() const { return started_; }

  void Validate(rw::Validator& v) const override;

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  rw::Routine PlayTheRap();
  rw::Routine TheEnding();
  rw::Routine OpenTheEyes();
  void OpenEye(size_t index);

  bool started_ = false;
  std::vector<rw::Ref<rw::SoundSource>> eyeSounds_;
};
