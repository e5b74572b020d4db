/*
 * Deactivates its own object 0.05 s after the start.
 */
#include "core/turn_off_after_load.h"

void TurnOffAfterLoad::OnStart() {
  StartRoutine(TurnOff());
}

rw::Routine TurnOffAfterLoad::TurnOff() {
  co_await rw::Wait(0.05f);
  sceneObject().SetActive(false);
}
