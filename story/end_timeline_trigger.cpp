/*
 * Runs the closing cues from a counter that goes up with each OnEnable, so the order of the
 * switch-ons alone decides what happens. Cue 8 sets movieTracker, which lets OnUpdate watch for
 * the end of the second video. That watch and cue 9 both lead to ChangeTheScene, and the first to
 * arrive takes the game on.
 */
#include "story/end_timeline_trigger.h"

#include "arcade/story/robo_manager.h"
#include "core/machine_fader.h"
#include "core/my_scene_loader.h"
#include "core/scene_names.h"
#include "platform/core/log.h"
#include "platform/core/validation.h"
#include "platform/media/sound.h"
#include "platform/media/video.h"
#include "story/cue_steps.h"

using namespace cue_steps;

void EndTimelineTrigger::OnEnable() {
  // The count is raised before it is tested, so the first switch-on is cue 1; counts past 9 reach
  // the default and do nothing.
  switch (++howManyEnables) {
    case 1:
      if (MachineFader* f = machineFader.get()) f->FadeTheCab();
      Play(cabSound);
      break;
    case 2:
      TalkOn(robot);
      break;
    case 3:
      TalkOff(robot);
      break;
    case 4:
      Play(rumbleSound);
      if (RoboManager* r = Robot(robot)) {
        r->EnderSequence();
        // The position is recorded at this cue, before shakeRobot goes on, so the shake has the
        // place where the robot stands now as its centre.
        r->startingPos = r->transform().position();
        r->shakeRobot = true;
      }
      TalkOn(robot);
      break;
    case 5:
      SetVolume(rumbleSound, 0.05f);
      TalkOff(robot);
      break;
    case 6:
      Play(sparkle);
      break;
    case 7:
      if (rw::VideoPlayer* v = mp.get()) v->Stop();
      Show(deliaHere, false);
      Show(deliaThere, true);
      break;
    case 8:
      if (rw::VideoPlayer* v = mp2.get()) v->Play();
      movieTracker = true;
      break;
    case 9:
      Stop(rumbleSound);
      ChangeTheScene();
      break;
    default:
      break;
  }
}

void EndTimelineTrigger::OnUpdate() {
  // The second video is the one that plays to the end here: the first was stopped at cue 7.
  const rw::VideoPlayer* second = mp2.get();
  // Without movieTracker, a player that reports itself finished before cue 8 has started it would
  // end the scene early.
  if (second && second->isFinished() && movieTracker && !changeScene) ChangeTheScene();
}

void EndTimelineTrigger::ChangeTheScene() {
  if (changeScene) return;  // one transition, whichever asks first
  // Set before the loader is looked up, so a call that finds no loader also uses up the one
  // attempt.
  changeScene = true;
  rw::SceneObject* o = sceneChange.get();
  MySceneLoader* loader = o ? o->GetComponent<MySceneLoader>() : nullptr;
  if (!loader) return;
  loader->LoadTry(scene_names::kOfficeEnd);
}

void EndTimelineTrigger::Validate(rw::Validator& v) const {
  v.Required(cabSound, "cabSound");
  v.Required(sparkle, "sparkle");
  v.Required(rumbleSound, "rumbleSound");
  v.Required(robot, "robot");
  v.Required(deliaHere, "deliaHere");
  v.Required(deliaThere, "deliaThere");
  v.Required(mp, "mp");
  v.Required(mp2, "mp2");
  v.Required(sceneChange, "sceneChange");
  if (sceneChange)
    v.Check(sceneChange->GetComponent<MySceneLoader>() != nullptr, "sceneChange",
            "carries no MySceneLoader");
  v.Required(machineFader, "machineFader");
}
