/*
 * Keeps checking each frame while the store is absent or does not report an Oculus headset; the
 * first success clears the flag.
 */
#include "core/poster_swapper.h"

#include "core/hint_system.h"
#include "platform/media/visuals.h"

void PosterSwapper::OnUpdate() {
  if (checkForControllerChange) Check();
}

void PosterSwapper::Check() {
  const HintSystem* store = HintSystem::hintSystem.get();
  if (!checkForControllerChange || !store || !store->isOculus) return;
  if (posterRenderer) posterRenderer->material = oculusPoster;
  checkForControllerChange = false;
}
