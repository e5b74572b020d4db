/*
 * Fades the view through the camera's ScreenFader, waits, then hands over to the loading scene.
 * The wait runs even when there is no fader.
 */
#include "core/my_scene_loader.h"

#include "core/hint_system.h"
#include "core/scene_names.h"
#include "platform/interaction/screen_fader.h"

void MySceneLoader::OnCreate() {
  cameraObject = world().Find("CenterEyeAnchor");
}

void MySceneLoader::LoadTry(const std::string& /*nextScene*/) {
  rw::ScreenFader* fader = cameraObject ? cameraObject->GetComponent<rw::ScreenFader>() : nullptr;
  float wait = 2.0f;
  if (inTheArcade) {
    if (fader) fader->FadeOutArcade();
    wait = 0.5f;
  } else if (fader) {
    fader->FadeOut();
  }
  StartRoutine(LoadAfter(wait));
}

rw::Routine MySceneLoader::LoadAfter(float seconds) {
  co_await rw::Wait(seconds);
  // Written before the load because the loading scene reads its target from the store. sceneAfter
  // is read after the wait, so a value assigned during the fade still counts.
  if (HintSystem::hintSystem) HintSystem::hintSystem->nextScene = sceneAfter;
  world().LoadScene(scene_names::kLoading);
}
