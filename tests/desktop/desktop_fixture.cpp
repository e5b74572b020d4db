/*
 * Runs a desktop window over a test world and turns its pictures into values a test can check. A
 * test builds its scene, calls Open, runs frames and then captures. The frame, key and capture
 * helpers go through backend_, which is null until Open. The colour and projection functions at
 * the end keep no state.
 */
#include "tests/desktop/desktop_fixture.h"

#include <cmath>
#include <cstdlib>

namespace desktop_testing {

DesktopTest::DesktopTest() {
  // Without a display SDL falls back to its offscreen driver; say so explicitly, so a broken
  // X connection never stands in the way. Sound tests use the loopback device, not a card.
  const char* display = std::getenv("DISPLAY");
  // The final 0 keeps a value already in the environment, so a driver chosen outside wins.
  if (!display || !*display) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
}

void DesktopTest::TearDown() {
  backend_.reset();  // before the world it draws
  TestWorld::TearDown();
}

rw::DesktopOptions DesktopTest::SmallWindow() {
  rw::DesktopOptions o;
  o.width = 320;
  o.height = 180;
  o.vsync = false;
  o.showHint = false;
  o.sound = rw::DesktopOptions::Sound::Off;
  o.fixedFrameSeconds = 1.0 / 72.0;
  return o;
}

void DesktopTest::Open(rw::DesktopOptions options) {
  backend_ = std::make_unique<rw::DesktopBackend>(world(), std::move(options));
  std::string error;
  // A failed assertion returns from Open only; the calling test runs on.
  ASSERT_TRUE(backend_->Open(error)) << error;
}

void DesktopTest::Frames(int n) {
  for (int i = 0; i < n; ++i)
    backend_->Frame(frameSeconds);
}

void DesktopTest::Advance(double seconds) {
  const int64_t ticks = rw::SecondsToTicks(frameSeconds);
  const int64_t want = rw::SecondsToTicks(seconds);
  // Counting in ticks rounds up to whole frames: a span of 2.5 frames runs 3, and zero runs none.
  for (int64_t done = 0; done < want; done += ticks)
    backend_->Frame(frameSeconds);
}

void DesktopTest::Tap(rw::vr::Key key) {
  Hold(key, true);
  Frames(1);
  Hold(key, false);
  Frames(1);
}

rw::Screenshot DesktopTest::Capture() {
  rw::Screenshot shot;
  EXPECT_TRUE(backend_->Capture(shot));
  return shot;
}

bool Reddish(const rw::Color& c) {
  return c.r > 0.15f && c.r > 2 * c.g && c.r > 2 * c.b;
}
bool Greenish(const rw::Color& c) {
  return c.g > 0.15f && c.g > 1.8f * c.r && c.g > 1.8f * c.b;
}
bool Bluish(const rw::Color& c) {
  return c.b > 0.15f && c.b > 2 * c.r && c.b > 2 * c.g;
}
float Luminance(const rw::Color& c) {
  return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

bool ProjectToPixel(rw::Vector3 point, const rw::Transform& eye, float fov, int width, int height,
                    int& x, int& y) {
  const rw::Vector3 local = rw::Quaternion::Inverse(eye.rotation()) * (point - eye.position());
  // Must precede the division by depth; x and y stay unwritten here.
  if (local.z <= 0.01f) return false;
  const float tanHalf = std::tan(fov * rw::kDegToRad * 0.5f);
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  const float nx = local.x / (local.z * tanHalf * aspect), ny = local.y / (local.z * tanHalf);
  x = static_cast<int>(std::lround((nx + 1) * 0.5f * static_cast<float>(width)));
  // Rows count downwards, hence 1 - ny: with 90 degrees and 180 rows, local (0, 0.5, 1) gives ny
  // 0.5 and row 45.
  y = static_cast<int>(std::lround((1 - ny) * 0.5f * static_cast<float>(height)));
  return x >= 0 && y >= 0 && x < width && y < height;
}

}  // namespace desktop_testing
