/*
 * Counts its switch-ons and acts on the first four. The first starts MoveFromTo, a routine that
 * carries on over the fixed steps by itself, so a later cue may arrive while the slide is still
 * going. furboMusic serves twice, first for the entrance and then, with furboLoopMusic as its
 * clip, for the game.
 */
#include "story/furbo_timeline_trigger.h"

#include "arcade/story/cyber_games_manager.h"
#include "platform/core/validation.h"
#include "platform/media/material.h"
#include "platform/media/sound.h"
#include "story/cue_steps.h"

using namespace cue_steps;

void FurboTimelineTrigger::OnEnable() {
  switch (++howManyEnables) {
    case 1:
      Play(furboMusic);
      Show(furbo, true);
      // Both spots are read once, here, so moving them later does not bend a slide already under
      // way.
      if (furbo && furboStartSpot && furboEndSpot)
        StartRoutine(MoveFromTo(furboStartSpot->position(), furboEndSpot->position()));
      break;
    case 2:
      Stop(furboMusic);
      Play(furboScream);
      break;
    case 3:
      Play(furboScream);
      break;
    case 4:
      if (rw::SoundSource* music = furboMusic.get()) {
        // Clip and volume are set before Play so that the loop starts with both in place.
        music->setClip(furboLoopMusic);
        music->setVolume(0.5f);
        music->Play();
      }
      if (rw::SceneObject* gm = gamesManager.get())
        if (auto* m = gm->GetComponent<CyberGamesManager>()) m->MakeFurbos();
      break;
    default:
      break;
  }
}

rw::Routine FurboTimelineTrigger::MoveFromTo(rw::Vector3 from, rw::Vector3 to) {
  const float distance = rw::Vector3::Distance(from, to);
  // The step is the share of the whole way covered in one fixed step at 0.5 * 20 = 10 units a
  // second. For a distance of 5 and a fixed step of 0.02 s it is 0.5 / 5 * 0.02 * 20 = 0.04, about
  // 25 steps or half a second. With no distance the value 2 avoids a division by zero and ends the
  // loop after one step.
  const float step =
      distance > 0 ? 0.5f / distance * static_cast<float>(time().fixedDeltaTime) * 20 : 2;
  float t = 0;
  while (t <= 1) {
    co_await rw::NextFixedStep();
    t += step;
    // The object is looked up again after each wait, as it may have gone meanwhile. The last step
    // can carry t past 1, so it is capped to keep the Furbo from overshooting.
    if (rw::SceneObject* big = furbo.get())
      big->transform().setPosition(rw::Vector3::Lerp(from, to, t > 1 ? 1 : t));
  }
  Play(furboSlam);
  if (rw::SceneObject* big = furbo.get()) big->transform().setPosition(to);
}

void FurboTimelineTrigger::OnQuit() {
  if (cabMat1) cabMat1->color.a = 1;
}

void FurboTimelineTrigger::Validate(rw::Validator& v) const {
  v.Required(furbo, "furbo");
  v.Required(furboStartSpot, "furboStartSpot");
  v.Required(furboEndSpot, "furboEndSpot");
  v.Required(furboMusic, "furboMusic");
  v.Required(furboSlam, "furboSlam");
  v.Required(furboScream, "furboScream");
  v.Required(furboLoopMusic, "furboLoopMusic");
  v.Required(gamesManager, "gamesManager");
  if (gamesManager)
    v.Check(gamesManager->GetComponent<CyberGamesManager>() != nullptr, "gamesManager",
            "carries no CyberGamesManager");
  v.Required(cabMat1, "cabMat1");
}
