#pragma once
// Starts a scene change: fades the view, hands the target to the progress store and loads the
// "Loading" scene, which brings the target in.

#include <string>

#include "platform/core/world.h"

class MySceneLoader : public rw::Behaviour {
 public:
  rw::Ref<rw::SceneObject> cameraObject;  // found by the name "CenterEyeAnchor" at creation
  std::string sceneAfter;                 // the scene to go to
  bool inTheArcade = false;               // the short arcade fade

  // Goes to `sceneAfter`; the argument is not used (callers that choose the target at run time
  // assign sceneAfter first).
  void LoadTry(const std::string& nextScene);

 protected:
  void OnCreate() override;

 private:
  rw::Routine LoadAfter(float seconds);
};
