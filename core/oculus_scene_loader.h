#pragma once
// The "Loading" scene's driver: loads the progress store's `nextScene` in the background, dims
// the logo once the load holds at 90 %, then lets the new scene in.

#include "platform/core/world.h"

class OculusSceneLoader : public rw::Behaviour {
 public:
  rw::Ref<rw::SceneObject> logoCanvas;  // parent of the logo sprite
  float defaultFadeTime = 1.0f;         // seconds of logo dimming

  void Validate(rw::Validator& v) const override;

 protected:
  void OnStart() override;

 private:
  rw::Routine LoadTheScene();
};
