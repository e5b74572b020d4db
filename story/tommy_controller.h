#pragma once
// Tommy, a face on a screen in the cyber world. Off until his screen comes on; HappyTommy (the
// story timeline's cue, which pauses that timeline) shows his two happy faces for four 2 s cycles,
// then the mad loop alternates his mad faces every second for ever. At the end of the second mad
// cycle the fight face appears and `hitBox` comes on: a bullet that meets it kills Tommy (his dead
// face, the mad loop stopped) and plays `tommyPlayable` again, which resumes the story. `hitBox`
// must sit on Tommy's own object, whose behaviours hear its contacts.

#include <memory>

#include "platform/core/world.h"

namespace rw {
class Animator;
class Collider;
class Material;
class Renderer;
class SoundSource;
class TimelinePlayer;
}  // namespace rw

class TommyController : public rw::Behaviour {
 public:
  static constexpr int kHappyCycles = 4;
  static constexpr int kFightAfterMadCycles = 2;
  static constexpr float kFaceSeconds = 1;

  // Tommy's faces, each with its own sound source.
  rw::Ref<rw::SceneObject> happySprite1, happySprite2, madSprite1, madSprite2, deadSprite,
      fightSprite;
  std::shared_ptr<rw::Material> screenMaterial;
  rw::Ref<rw::Renderer> tommyScreen;
  rw::Ref<rw::Collider> hitBox;  // starts disabled
  bool alwaysTrue = true;
  int goodTomCounter = 0;
  int fightSpriteCounter = 0;
  rw::Ref<rw::TimelinePlayer> tommyPlayable;
  rw::Ref<rw::Animator> tommyAnimator;
  rw::Ref<rw::SoundSource> downSound;
  rw::RoutineHandle goodTommyRoutine;
  rw::RoutineHandle naughtyTommyRoutine;

  void DoTommyStartAnimation();
  void TurnScreenOn();
  void HappyTommy();
  void DoTommyEndAnimation();
  void TommyHit();

  void OnContactBegin(const rw::Contact& contact) override;
  void Validate(rw::Validator& v) const override;

 private:
  rw::Routine GoodTommy();
  rw::Routine NaughtyTommy();
  bool dead_ = false;
};
