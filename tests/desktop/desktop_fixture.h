#pragma once
// A test world with the desktop backend attached: a real (offscreen when there is no display)
// window, fixed frame times, and helpers that look at the picture the way a player would.

#include <memory>

#include "platform/backends/desktop.h"
#include "tests/support/test_world.h"

namespace desktop_testing {

class DesktopTest : public testing_support::TestWorld {
 protected:
  DesktopTest();
  void TearDown() override;

  // Opens the backend (after the scene is built) with these options; fails the test if the
  // window cannot be opened.
  void Open(rw::DesktopOptions options = SmallWindow());
  // Runs n backend frames of `frameSeconds`.
  void Frames(int n);
  // Runs frames until at least `seconds` have passed.
  void Advance(double seconds);
  rw::Screenshot Capture();

  // A small, quick window: no vsync, no hint, no sound, fixed frames.
  static rw::DesktopOptions SmallWindow();

  rw::DesktopBackend& backend() { return *backend_; }
  rw::DesktopControls& controls() { return backend_->controls(); }
  // Presses (or releases) a key for the frames that follow.
  void Hold(rw::vr::Key key, bool down = true) { controls().keys.Set(key, down); }
  // A key pressed for one frame and let go.
  void Tap(rw::vr::Key key);

 private:
  std::unique_ptr<rw::DesktopBackend> backend_;
};

// Colour tests that survive lighting: which channel leads, by how much.
bool Reddish(const rw::Color& c);
bool Greenish(const rw::Color& c);
bool Bluish(const rw::Color& c);
float Luminance(const rw::Color& c);

// Where a world point shows in a picture of the given size seen from `eye` (the head camera
// with the backend's vertical field of view). False when it is behind the camera.
bool ProjectToPixel(rw::Vector3 point, const rw::Transform& eye, float verticalFovDegrees,
                    int width, int height, int& x, int& y);

}  // namespace desktop_testing
