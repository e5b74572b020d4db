#pragma once
// The maker's logo that opens the application: 2 s of darkness, the logo's sound, and 1 s later
// the logo fades in over 1 s; 4.5 s after that fade began it fades out over 0.5 s, and 0.5 s
// later the scene change to the loader's sceneAfter (the title screen) starts: 8 s after the
// scene starts, whatever the player does.

#include "platform/core/validation.h"
#include "platform/core/world.h"

namespace rw {
class SoundSource;
}

class FadeInAndSound : public rw::Behaviour {
 public:
  rw::Ref<rw::SceneObject> kivoSprite;  // the logo (a SpriteRenderer)
  rw::Ref<rw::SoundSource> kivoSound;
  rw::Ref<rw::SceneObject> sceneChange;  // carries the MySceneLoader to the title screen

  void Validate(rw::Validator& v) const override;

 protected:
  void OnStart() override;

 private:
  rw::Routine ShowTheLogo();
};
