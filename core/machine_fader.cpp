/*
 * Fades two shared materials to transparent in a routine, one step a frame, and restores their
 * alpha on quit. Either material may be absent, and its part is then skipped.
 */
#include "core/machine_fader.h"

#include "platform/media/visuals.h"

namespace {

rw::Color Transparent(rw::Color c) {
  c.a = 0;
  return c;
}

rw::Color Blend(const rw::Color& a, const rw::Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

}  // namespace

void MachineFader::FadeTheCab() {
  StartRoutine(FadeOut());
}

rw::Routine MachineFader::FadeOut() {
  constexpr float kSeconds = 3;
  // The starting colours are kept so that each frame blends from the same base: an alpha of 1 is
  // 0.5 after 1.5 s. Blending from the current colour would compound the steps.
  const rw::Color cab = cabMat1 ? cabMat1->color : rw::Color::white();
  const rw::Color screen = cabMat1screen ? cabMat1screen->color : rw::Color::white();
  const float started = time().time;
  for (;;) {
    const float elapsed = time().time - started;
    if (elapsed >= kSeconds) break;
    if (cabMat1) cabMat1->color = Blend(cab, Transparent(cab), elapsed / kSeconds);
    if (cabMat1screen) cabMat1screen->color = Blend(screen, Transparent(screen), elapsed / kSeconds);
    co_await rw::NextFrame();
  }
  // The loop ends without drawing the full blend, so the exact end colour is set here.
  if (cabMat1) cabMat1->color = Transparent(cab);
  if (cabMat1screen) cabMat1screen->color = Transparent(screen);
  if (auto* mesh = GetComponent<rw::Renderer>()) mesh->setEnabled(false);
}

void MachineFader::OnQuit() {
  if (cabMat1) cabMat1->color.a = 1;
  if (cabMat1screen) cabMat1screen->color.a = 1;
}
