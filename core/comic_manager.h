#pragma once
// A comic page that fills up panel by panel: between the office and the arcade (the opening
// comic) and at the end of the story (the closing comic, `endComic`).
//
// When the scene starts every panel is transparent and the background music fades in over 6 s.
// From 3 s on, each panel in list order: 2 s, then it fades in over 2 s while, after its
// `soundDelayTime`, its sound plays (unless `noSound`) and 0.5 s later the next panel begins.
// So with delays of 0 the panels begin at 5, 7.5, 10 s ... After the last panel the music fades
// out over 5 s and 3 s into that fade the scene change to the loader's sceneAfter starts (the
// closing comic waits 3 s more before fading the music).

#include <vector>

#include "platform/core/validation.h"
#include "platform/core/world.h"

namespace rw {
class SoundSource;
}

class ComicManager : public rw::Behaviour {
 public:
  std::vector<rw::Ref<rw::SceneObject>> kivoSprite;  // the panels (SpriteRenderers), in order
  std::vector<rw::Ref<rw::SoundSource>> kivoSound;   // one per panel
  std::vector<float> soundDelayTime;                 // seconds, one per panel
  int spriteTracker = 0;                             // the panel being shown
  rw::Ref<rw::SoundSource> backgroundMusic;
  bool noSound = false;
  bool endComic = false;
  rw::Ref<rw::SceneObject> sceneChange;  // carries the MySceneLoader

  void Validate(rw::Validator& v) const override;

 protected:
  void OnStart() override;

 private:
  rw::Routine ShowThePanels();
  rw::Routine FadeTheMusicIn();
  rw::Routine FadeTheMusicOut();
  void Leave();
};
