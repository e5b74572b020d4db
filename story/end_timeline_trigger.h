#pragma once
// The end of the cyber world:
//   1 the cabinet fades; its sound          2 talk on            3 talk off
//   4 rumble; the robot sinks, shaking about where it stood; talk on
//   5 rumble quieter; talk off              6 sparkle
//   7 Delia's video `mp` stops; Delia here goes, Delia there comes
//   8 the second video `mp2` plays (`movieTracker`)
//   9 rumble stops; the loader of `sceneChange` takes the game to the office's end
// Every frame, once the second video has been started and has finished, the same hand-over is
// asked for. Either way the hand-over is asked for once (`changeScene`).

#include "platform/core/world.h"

namespace rw {
class SoundSource;
class VideoPlayer;
}  // namespace rw
class MachineFader;

class EndTimelineTrigger : public rw::Behaviour {
 public:
  int howManyEnables = 0;
  rw::Ref<rw::SoundSource> cabSound, sparkle, rumbleSound;
  rw::Ref<rw::SceneObject> robot;
  rw::Ref<rw::SceneObject> deliaHere, deliaThere;
  rw::Ref<rw::VideoPlayer> mp, mp2;
  bool movieTracker = false;
  bool changeScene = false;
  rw::Ref<rw::SceneObject> sceneChange;  // carries a MySceneLoader
  rw::Ref<MachineFader> machineFader;

  void Validate(rw::Validator& v) const override;

 protected:
  void OnEnable() override;
  void OnUpdate() override;

 private:
  void ChangeTheScene();
};
