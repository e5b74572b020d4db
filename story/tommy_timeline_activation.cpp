/*
 * Plays a scripted scene one cue per enable: OnEnable counts its own runs in howManyEnables and
 * carries out the cue with that number. The cues act on objects held by reference, and Validate
 * names those references as required. Nothing here sets the count back, so order alone picks the
 * cue, and an extra enable shifts the ones after it.
 */
#include "story/tommy_timeline_activation.h"

#include "core/machine_fader.h"
#include "platform/core/validation.h"
#include "platform/media/animation.h"
#include "platform/media/sound.h"
#include "platform/media/timeline.h"
#include "story/cue_steps.h"
#include "story/tommy_controller.h"

using namespace cue_steps;

void TommyTimelineActivation::OnEnable() {
  // When this is null, cues 7 to 10 skip Tommy, though cue 9 still pauses the timeline.
  TommyController* tommy = tommyController.get();
  // Raised before the comparison, so from 0 the first enable runs case 1; the twelfth and later
  // reach default and do nothing.
  switch (++howManyEnables) {
    case 1:
      if (rw::Animator* a = sammyAnimator.get()) a->Play("SammyEnd");
      break;
    case 2:
      Play(sammyEndSong);
      break;
    case 3:
      if (MachineFader* f = machineFader.get()) f->FadeTheCab();
      Play(cabSound);
      break;
    case 4:
      TalkOn(robot);
      break;
    case 5:
      TalkOff(robot);
      break;
    case 6:
      Play(tommySong);
      break;
    case 7:
      if (tommy) tommy->DoTommyStartAnimation();
      break;
    case 8:
      if (tommy) tommy->TurnScreenOn();
      break;
    case 9:
      if (tommy) tommy->HappyTommy();
      // The timeline holds at this cue until Tommy's hit plays it again.
      if (rw::TimelinePlayer* t = tommyPlayable.get()) t->Pause();
      break;
    case 10:
      if (tommy) tommy->DoTommyEndAnimation();
      break;
    case 11:
      if (rw::TimelinePlayer* t = endPlayable.get()) t->Play();
      break;
    default:
      break;
  }
}

void TommyTimelineActivation::Validate(rw::Validator& v) const {
  v.Required(machineFader, "machineFader");
  v.Required(cabSound, "cabSound");
  v.Required(tommyController, "tommyController");
  v.Required(tommySong, "tommySong");
  v.Required(tommyPlayable, "tommyPlayable");
  v.Required(endPlayable, "endPlayable");
  v.Required(sammyEndSong, "sammyEndSong");
  v.Required(sammyAnimator, "sammyAnimator");
  v.Required(robot, "robot");
}
