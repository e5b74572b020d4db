/*
 * Changes a room's pictures once, at scene start, if the progress store says the game is complete.
 * Without a store, or with the game unfinished, it returns early and the visibility set in the
 * scene stands, so the scene itself has to hold the unfinished look.
 */
#include "core/painting_manager.h"

#include "core/hint_system.h"
#include "platform/media/achievements.h"

namespace {

// An unassigned picture is passed over, so one missing reference does not keep the others from
// changing.
void Show(const rw::Ref<rw::SceneObject>& o, bool on) {
  if (o) o->SetActive(on);
}

}  // namespace

void PaintingManager::Validate(rw::Validator& v) const {
  v.Required(logoPainting, "logoPainting");
  v.Required(ratingPainting, "ratingPainting");
  v.Required(phoneInstructions, "phoneInstructions");
  v.Required(controllerInstructions, "controllerInstructions");
  v.Required(eightiesPoster, "eightiesPoster");
  v.Required(kivoBeatPoster, "kivoBeatPoster");
  v.Required(old80sPhoto, "old80sPhoto");
  v.Required(qmvPoster, "qmvPoster");
  v.Required(qmvEndPoster, "qmvEndPoster");
}

void PaintingManager::OnStart() {
  const HintSystem* store = HintSystem::hintSystem.get();
  if (!store || !store->gameComplete) return;
  world().system<rw::Achievements>().Unlock("vantorl");
  Show(logoPainting, false);
  Show(phoneInstructions, false);
  Show(controllerInstructions, false);
  Show(old80sPhoto, false);
  Show(qmvPoster, false);
  Show(ratingPainting, true);
  Show(eightiesPoster, true);
  Show(kivoBeatPoster, true);
  Show(qmvEndPoster, true);
}
