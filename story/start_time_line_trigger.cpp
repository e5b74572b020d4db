/*
 * Turns a running count of switch-ons into story cues: OnEnable adds one and hands the number to
 * Step, which branches on it. Cue 6 also starts FadeOutMusic, a routine that lowers `audio` over
 * the following frames while later cues may already arrive. Some cues build on earlier ones
 * through the sources they share: cue 5 sets no volume, so the voice plays at the level cue 3 gave
 * it unless something else has changed it.
 */
#include "story/start_time_line_trigger.h"

#include "arcade/story/gun_pick_up.h"
#include "arcade/story/robo_manager.h"
#include "core/hint_system.h"
#include "core/scene_names.h"
#include "platform/core/validation.h"
#include "platform/media/animation.h"
#include "platform/media/particles.h"
#include "platform/media/sound.h"
#include "platform/media/timeline.h"
#include "story/cue_steps.h"
#include "story/delia_manager.h"

using namespace cue_steps;

void StartTimeLineTrigger::OnEnable() { Step(++howManyEnables); }

void StartTimeLineTrigger::Step(int cue) {
  auto raiseAndTurn = [this] {
    if (rw::Animator* a = roboAnimator.get()) a->Play("RaiseAndTurn");
  };
  switch (cue) {
    case 1:
      if (rw::SceneObject* music = roboIntroMusic.get())
        if (auto* s = music->GetComponent<rw::SoundSource>()) s->Play();
      // The shared hint system may be absent, and then nothing is saved. sceneAtQuit has to be set
      // before Save, or the old scene would be the one stored.
      if (HintSystem* store = HintSystem::hintSystem.get()) {
        store->sceneAtQuit = scene_names::kCyberWorld;
        store->Save();
      }
      break;
    case 2:
      if (RoboManager* r = Robot(robot)) r->StartSequence();
      Particles(leftParticles);
      Particles(rightParticles);
      break;
    case 3:
      raiseAndTurn();
      Particles(leftParticles);
      Particles(rightParticles);
      SetVolume(robotVoiceSpot, 0.046f);
      Play(robotVoiceSpot);
      TalkOn(robot);
      break;
    case 5:
      raiseAndTurn();
      Particles(leftParticles);
      Particles(rightParticles);
      Play(robotVoiceSpot);
      TalkOn(robot);
      break;
    case 6:
      SetVolume(robotVoiceSpot, 0.659f);
      TalkOff(robot);
      if (audio) StartRoutine(FadeOutMusic());
      break;
    case 7:
    case 10:
    case 13:
      // This also reaches a fade still running from cue 6. If that fade began at 0.5, a frame of
      // 0.02 s takes off 0.01, more than the 0.001 left, so the music stops at the routine's next
      // step.
      SetVolume(audio, 0.001f);
      TalkOn(robot);
      break;
    // These cues do nothing but end the talking; cue 6 ends it too, but has work of its own.
    case 4:
    case 8:
    case 11:
    case 15:
      TalkOff(robot);
      break;
    case 9:
      if (DeliaManager* d = deliaManager.get()) d->PlayFirstClipForIntro();
      break;
    case 12:
      if (DeliaManager* d = deliaManager.get()) d->PlaySecondClipForIntro();
      break;
    case 14:
      if (GunPickUp* g = gunPickUp.get()) g->MakeGunHandsYea();
      break;
    case 16:
      if (rw::TimelinePlayer* t = furboPlayable.get()) t->Play();
      break;
    default:
      break;
  }
}

rw::Routine StartTimeLineTrigger::FadeOutMusic() {
  // The local reference keeps the fade on the source it began with, even if `audio` is pointed
  // elsewhere meanwhile.
  rw::Ref<rw::SoundSource> music = audio;
  const float start = music ? music->volume() : 0;
  while (music && music->volume() > 0) {
    // Each frame takes off a share of the starting volume in proportion to its length, so the fade
    // takes the same time at any frame rate. From 0.5 with frames of 0.02 s, 0.01 goes each time,
    // about 50 frames for the whole second.
    music->setVolume(music->volume() - start * time().deltaTime / kMusicFadeSeconds);
    // Leaving before the wait lets Stop run in the same frame that reaches zero. A source that is
    // silent from the start skips the loop and is stopped at once.
    if (music->volume() <= 0) break;
    co_await rw::NextFrame();
  }
  if (music) music->Stop();
}

void StartTimeLineTrigger::Validate(rw::Validator& v) const {
  v.Required(robot, "robot");
  if (robot) v.Check(Robot(robot) != nullptr, "robot", "carries no robot host");
  v.Required(roboIntroMusic, "roboIntroMusic");
  v.Required(roboAnimator, "roboAnimator");
  v.Required(leftParticles, "leftParticles");
  v.Required(rightParticles, "rightParticles");
  v.Required(audio, "audio");
  v.Required(robotVoiceSpot, "robotVoiceSpot");
  v.Required(deliaManager, "deliaManager");
  v.Required(furboPlayable, "furboPlayable");
  v.Required(gunPickUp, "gunPickUp");
}
