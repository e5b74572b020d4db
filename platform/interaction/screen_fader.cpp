/*
 * Reports the largest of three fade levels, so clearing one leaves the others in force. Fades run
 * as routines that step the animated level once a frame and redraw after each step, while the
 * explicit level is set directly.
 */
#include "platform/interaction/screen_fader.h"

#include <algorithm>

namespace rw {

float ScreenFader::currentAlpha() const {
  return std::max(explicitLevel_, std::max(animatedLevel_, uiLevel_));
}

void ScreenFader::OnEnable() {
  if (!fadeOnStart) {
    explicitLevel_ = 0;
    animatedLevel_ = 0;
    Redraw();
  }
}

void ScreenFader::OnStart() {
  if (fadeOnStart) StartRoutine(Fade(1, 0));
}

void ScreenFader::FadeOut() {
  StartRoutine(Fade(0, 1));
}
void ScreenFader::FadeIn() {
  StartRoutine(Fade(1, 0));
}

void ScreenFader::FadeOutArcade() {
  fadeTime = 0.25f;
  StartRoutine(Fade(0, 1));
}

void ScreenFader::FadeItIn(float timeToFade) {
  fadeTime = timeToFade;
  StartRoutine(Fade(0, 1));
}

void ScreenFader::SetExplicitFade(float level) {
  explicitLevel_ = level;
  Redraw();
}

Routine ScreenFader::Fade(float start, float end) {
  float elapsed = 0;
  for (;;) {
    // fadeTime is read live: a call that shortens it changes a fade already running.
    if (elapsed >= fadeTime) {
      animatedLevel_ = end;
      Redraw();
      // A custom time lasts for one fade: after FadeOutArcade's 0.25 s, the next FadeOut takes 1 s
      // unless fadeTime is set again.
      fadeTime = 1;
      co_return;
    }
    elapsed += time().deltaTime;
    const float t = fadeTime > 0 ? math::Clamp01(elapsed / fadeTime) : 1.0f;
    animatedLevel_ = start + (end - start) * t;
    Redraw();
    co_await EndOfFrame();
  }
}

}  // namespace rw
