/*
 * Steps through eight cues, one per OnEnable, with howManyEnables as the only state that picks the
 * cue. Sounds, visibility and talk lights go through the shared cue steps, while the animator, the
 * fader and the games manager are called directly after a null test. A null one among these loses
 * its own effect only, and the later cues keep their numbers.
 */
#include "story/furbo_sammy_activation.h"

#include "arcade/story/cyber_games_manager.h"
#include "core/machine_fader.h"
#include "platform/core/validation.h"
#include "platform/media/animation.h"
#include "platform/media/sound.h"
#include "platform/physics/rigidbody.h"
#include "story/cue_steps.h"

using namespace cue_steps;

void FurboSammyActivation::OnEnable() {
  auto sammy = [this](const char* state) {
    // The names passed in below must exist as states in the animator that sammyAnimator refers to.
    if (rw::Animator* a = sammyAnimator.get()) a->Play(state);
  };
  switch (++howManyEnables) {
    case 1:
      for (const auto& partRef : furboParts) {
        if (rw::SoundSource* s = furboSound.get()) {
          // One source serves all the pieces, so the clip is set and started again for each, even
          // for an entry whose reference is null.
          s->setClip(striiike);
          s->Play();
        }
        // A kinematic body is not moved by gravity or forces; clearing the flag hands the piece
        // over to the physics.
        if (rw::SceneObject* part = partRef.get())
          if (auto* body = part->GetComponent<rw::Rigidbody>()) body->setIsKinematic(false);
      }
      break;
    case 2:
      if (MachineFader* f = machineFader.get()) f->FadeTheCab();
      Play(cabSound);
      break;
    case 3:
      TalkOn(robot);
      break;
    case 4:
      TalkOff(robot);
      break;
    case 5:
      Show(sammyBig, true);
      Play(sammyFirstSong);
      sammy("SammyIntro");
      break;
    case 6:
      // The sad animation and the sad song are separate cues, so the time between the two
      // switch-ons sets the gap between them.
      sammy("SammySadSong");
      break;
    case 7:
      Play(sammySadSong);
      break;
    case 8:
      Play(sammyBattleSong);
      if (CyberGamesManager* m = cyberGamesManager.get()) m->MakeFish();
      sammy("SammyBossFight");
      break;
    default:
      break;
  }
}

void FurboSammyActivation::Validate(rw::Validator& v) const {
  v.Required(machineFader, "machineFader");
  v.Required(cabSound, "cabSound");
  v.AtLeast(furboParts.size(), 1, "furboParts");
  v.AllSet(furboParts, "furboParts");
  // Null entries are left to AllSet above; the test here keeps the component lookup away from
  // them.
  for (const auto& part : furboParts)
    if (part) v.Check(part->GetComponent<rw::Rigidbody>() != nullptr, "furboParts",
                      "a piece has no rigid body to fall with");
  v.Required(furboSound, "furboSound");
  v.Required(striiike, "striiike");
  v.Required(sammyAnimator, "sammyAnimator");
  v.Required(sammyFirstSong, "sammyFirstSong");
  v.Required(sammySadSong, "sammySadSong");
  v.Required(sammyBattleSong, "sammyBattleSong");
  v.Required(sammyBig, "sammyBig");
  v.Required(robot, "robot");
  v.Required(cyberGamesManager, "cyberGamesManager");
}
