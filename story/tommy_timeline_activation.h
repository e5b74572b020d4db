#pragma once
// After the fish game: Sammy's end, Tommy's scene and the hand-over to the end timeline:
//   1 "SammyEnd"         2 Sammy's end song      3 the cabinet fades; its sound
//   4 talk on            5 talk off              6 Tommy's song
//   7 Tommy's start animation                    8 his screen comes on
//   9 Tommy is happy, then mad; the timeline pauses here until the player shoots him
//  10 Tommy's end animation                     11 the end timeline plays

#include "platform/core/world.h"

namespace rw {
class Animator;
class SoundSource;
class TimelinePlayer;
}  // namespace rw
class MachineFader;
class TommyController;

class TommyTimelineActivation : public rw::Behaviour {
 public:
  int howManyEnables = 0;
  rw::Ref<MachineFader> machineFader;
  rw::Ref<rw::SoundSource> cabSound;
  rw::Ref<TommyController> tommyController;
  rw::Ref<rw::SoundSource> tommySong;
  rw::Ref<rw::TimelinePlayer> tommyPlayable;  // paused during Tommy's fight
  rw::Ref<rw::TimelinePlayer> endPlayable;
  rw::Ref<rw::SoundSource> sammyEndSong;
  rw::Ref<rw::Animator> sammyAnimator;
  rw::Ref<rw::SceneObject> robot;

  void Validate(rw::Validator& v) const override;

 protected:
  void OnEnable() override;
};
