#pragma once
// The headset camera's full-view fade. Two levels from 0 (clear) to 1 (covered) are kept, the
// explicit one (set at once) and the animated one (moved by fades); the overlay shows the larger
// (a third, interface level stays 0). Backends draw a full-view quad of `fadeColor` at
// `currentAlpha()` over everything else.
//
// Fade law: each fade call starts its own routine, which every frame either finishes (elapsed
// has reached `fadeTime`: the level becomes the end value and `fadeTime` goes back to 1) or adds
// the frame time to elapsed and sets the level to start + (end - start) * clamp(elapsed /
// fadeTime), then waits for the end of the frame. So a shortened fade applies to one fade only.

#include "platform/core/world.h"

namespace rw {

class ScreenFader : public Behaviour {
 public:
  float fadeTime = 2;  // seconds of the next animated fade
  Color fadeColor{0.01f, 0.01f, 0.01f, 1};
  bool fadeOnStart = true;  // fade in from black when the camera starts
  int renderQueue = 5000;   // drawing order of the overlay

  void FadeOut();                     // animated level 0 -> 1 over fadeTime
  void FadeIn();                      // animated level 1 -> 0 over fadeTime
  void FadeOutArcade();               // fadeTime 0.25, then 0 -> 1
  void FadeItIn(float timeToFade);    // fadeTime = timeToFade, then 0 -> 1
  void SetExplicitFade(float level);  // explicit level at once

  float explicitLevel() const { return explicitLevel_; }
  float animatedLevel() const { return animatedLevel_; }
  float uiLevel() const { return uiLevel_; }
  // The level the overlay shows: the largest of the three.
  float currentAlpha() const;
  // Number of times the overlay was redrawn with new levels (lets tests see each fade step).
  int redraws() const { return redraws_; }

 protected:
  void OnEnable() override;
  void OnStart() override;

 private:
  Routine Fade(float start, float end);
  void Redraw() { ++redraws_; }

  float explicitLevel_ = 0;
  float animatedLevel_ = 0;
  float uiLevel_ = 0;
  int redraws_ = 0;
};

}  // namespace rw
