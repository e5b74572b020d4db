/*
 * Loads the scene named in the progress store in the background, holds it back while the logo
 * dims, then lets it activate. Without a store it logs an error and loads nothing.
 */
#include "core/oculus_scene_loader.h"

#include "core/hint_system.h"
#include "platform/core/log.h"
#include "platform/core/validation.h"
#include "platform/media/visuals.h"

void OculusSceneLoader::OnStart() {
  StartRoutine(LoadTheScene());
}

rw::Routine OculusSceneLoader::LoadTheScene() {
  if (!HintSystem::hintSystem) {
    rw::LogError(sceneObject().path(), ": no progress store, so no scene to load");
    co_return;
  }
  auto op = world().LoadSceneAsync(HintSystem::hintSystem->nextScene);
  op->priority = -1;  // low
  // While activation is held back the load does not finish by itself, so the loop below also
  // accepts a progress of 0.9 as ready.
  op->allowSceneActivation = false;
  while (!(op->isDone || op->progress >= 0.9f))
    co_await rw::NextFrame();

  const float started = time().time;
  rw::SpriteRenderer* logo =
      logoCanvas ? logoCanvas->GetComponentInChildren<rw::SpriteRenderer>() : nullptr;
  while (time().time < started + defaultFadeTime) {
    // Falls from 1 towards 0: with the default 1 s, grey is 0.75 after 0.25 s. A fade time of 0
    // never enters the loop, so there is no division by it.
    const float grey = 1.0f - (time().time - started) / defaultFadeTime;
    if (logo) logo->color = rw::Color(grey, grey, grey, 1);
    co_await rw::NextFrame();
  }
  // The switch frees this scene, routine and all, so the line is written by the load itself.
  op->completed = [] { rw::Log("Loading complete"); };
  op->allowSceneActivation = true;
  auto switched = [op] { return op->isDone; };
  co_await rw::WaitUntil(switched);
}

void OculusSceneLoader::Validate(rw::Validator& v) const {
  v.Required(logoCanvas, "logoCanvas");
}
