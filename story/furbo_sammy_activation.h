#pragma once
// After the Furbo game: the big Furbo falls apart, the cabinet fades, Sammy is introduced and the
// fish game starts:
//   1 every piece of the big Furbo drops (its "striiike" plays with each)
//   2 the cabinet fades; its sound          3 talk on            4 talk off
//   5 Sammy appears; his first song; "SammyIntro"
//   6 "SammySadSong"                        7 his sad song
//   8 his battle song; the fish game; "SammyBossFight"

#include <memory>
#include <vector>

#include "platform/core/world.h"

namespace rw {
class Animator;
class AudioClip;
class SoundSource;
}  // namespace rw
class CyberGamesManager;
class MachineFader;

class FurboSammyActivation : public rw::Behaviour {
 public:
  int howManyEnables = 0;
  rw::Ref<MachineFader> machineFader;
  rw::Ref<rw::SoundSource> cabSound;
  std::vector<rw::Ref<rw::SceneObject>> furboParts;  // each with a kinematic rigid body
  rw::Ref<rw::SoundSource> furboSound;
  std::shared_ptr<rw::AudioClip> striiike;
  rw::Ref<rw::Animator> sammyAnimator;
  rw::Ref<rw::SoundSource> sammyFirstSong, sammySadSong, sammyBattleSong;
  rw::Ref<rw::SceneObject> sammyBig;
  rw::Ref<rw::SceneObject> robot;
  rw::Ref<CyberGamesManager> cyberGamesManager;

  void Validate(rw::Validator& v) const override;

 protected:
  void OnEnable() override;
};
