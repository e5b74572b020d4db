// The game's sandbox through the real window: once the opening fade is over, the picture shows
// its floor below and the crate on the table where it stands; from where the player starts,
// everything on the counter is in reach, and the cursor says what the hand can do.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/backends/desktop.h"
#include "platform/interaction/grabber.h"
#include "platform/vr/camera_rig.h"
#include "scenes/register_scenes.h"
#include "scenes/sandbox/sandbox_scene.h"
#include "tests/desktop/desktop_fixture.h"

namespace desktop_testing {
namespace {

class SandboxRender : public DesktopTest {};

// Lit surfaces keep their hue: the pixel's colour in proportion matches the material's.
bool SameHue(const rw::Color& pixel, const rw::Color& paint) {
  const float ps = pixel.r + pixel.g + pixel.b, ms = paint.r + paint.g + paint.b;
  if (ps < 0.15f) return false;
  return std::abs(pixel.r / ps - paint.r / ms) < 0.04f &&
         std::abs(pixel.g / ps - paint.g / ms) < 0.04f;
}

TEST_F(SandboxRender, ShowsTheFloorBelowAndTheCrateOnTheTable) {
  scenes::RegisterScenes(world());
  world().LoadSceneNow(scenes::kSandboxScene);
  rw::DesktopOptions o = SmallWindow();
  o.drawHands = false;
  Open(o);
  Frames(170);  // the scene opens with a two-second fade from black

  const rw::Screenshot shot = Capture();
  std::set<uint32_t> colours;
  for (size_t i = 0; i + 3 < shot.rgba.size(); i += 4 * 7)
    colours.insert(shot.rgba[i] | shot.rgba[i + 1] << 8 | shot.rgba[i + 2] << 16);
  EXPECT_GT(colours.size(), 10u) << "the picture is blank";

  auto* rig = world().FindFirstOfKind<rw::vr::CameraRig>();
  ASSERT_NE(rig, nullptr);
  int x = 0, y = 0;
  // The floor shows on either side of the counter, beyond it; the top of the view is above it.
  for (const rw::Vector3 floor : {rw::Vector3(2.5f, 0, 2.5f), rw::Vector3(-1.5f, 0, 3.5f)}) {
    ASSERT_TRUE(ProjectToPixel(floor, *rig->centerEyeAnchor, 90, shot.width, shot.height, x, y));
    EXPECT_TRUE(SameHue(shot.PixelAt(x, y), scenes::kSandboxFloorColor)) << "at " << x << ", " << y;
  }
  EXPECT_FALSE(SameHue(shot.PixelAt(shot.width / 2, 2), scenes::kSandboxFloorColor));

  rw::SceneObject* crate = world().Find("Crate");
  ASSERT_NE(crate, nullptr);
  ASSERT_TRUE(ProjectToPixel(crate->transform().position(), *rig->centerEyeAnchor, 90, shot.width,
                             shot.height, x, y));
  EXPECT_TRUE(Bluish(shot.PixelAt(x, y))) << "at " << x << ", " << y;
}

class SandboxReach : public DesktopTest {
 protected:
  void SetUp() override {
    scenes::RegisterScenes(world());
    world().LoadSceneNow(scenes::kSandboxScene);
    rw::DesktopOptions o = SmallWindow();
    o.width = 640;
    o.height = 360;
    o.showHint = true;  // with the meters
    Open(o);
    Frames(170);  // past the opening fade
  }
  rw::Transform& eye() { return *world().FindFirstOfKind<rw::vr::CameraRig>()->centerEyeAnchor; }
  // The cursor onto a world point.
  void Aim(rw::Vector3 point) {
    int x = 0, y = 0;
    ASSERT_TRUE(ProjectToPixel(point, eye(), 90, backend().viewWidth(), backend().viewHeight(), x,
                               y));
    controls().mouse = {static_cast<float>(x), static_cast<float>(y)};
    Frames(1);
  }
  rw::Vector3 At(const char* name) { return world().Find(name)->transform().position(); }
  using Aim_ = rw::DesktopBackend::HandAim;
};

TEST_F(SandboxReach, EverythingOnTheCounterIsInReachAndInTheFirstView) {
  for (const char* name : {"Ball", "Crate", "Tape", "Button", "Dimmer", "CupboardDoor/Handle"}) {
    SCOPED_TRACE(name);
    const rw::Vector3 p = At(name);
    EXPECT_LT(rw::Vector3::Distance(p, eye().position()), 1.2f);
    int x = 0, y = 0;
    ASSERT_TRUE(ProjectToPixel(p, eye(), 90, 640, 360, x, y));
    EXPECT_TRUE(x > 0 && x < 640 && y > 0 && y < 360) << x << ", " << y;
  }
}

TEST_F(SandboxReach, TheCursorShowsReachAndTheHandTakesWhatItHighlights) {
  // The ball: in reach, highlighted, no notice.
  Aim(At("Ball"));
  EXPECT_EQ(backend().handAim(), Aim_::InReach);
  ASSERT_NE(backend().highlightedObject(), nullptr);
  EXPECT_EQ(backend().highlightedObject()->name(), "Ball");
  const rw::Screenshot before = Capture();
  // Space puts the palm on it: the hand touches it, a grip takes it.
  Tap(rw::vr::Key::Space);
  Frames(3);
  EXPECT_EQ(backend().handAim(), Aim_::Touching);
  EXPECT_EQ(backend().notice(), nullptr);
  controls().leftButton = true;
  Frames(2);
  EXPECT_EQ(backend().handAim(), Aim_::Holding);
  // The grip meter of the right hand (bottom right) fills.
  const rw::Screenshot holding = Capture();
  const rw::Color meter = holding.PixelAt(600, 340), empty = before.PixelAt(600, 340);
  EXPECT_GT(meter.b, empty.b + 0.3f) << "the grip meter";
  controls().leftButton = false;
  Frames(2);

  // The far wall: out of reach; a reach there says so.
  Aim({1.5f, 1.5f, 3.95f});
  EXPECT_EQ(backend().handAim(), Aim_::TooFar);
  EXPECT_EQ(backend().highlightedObject(), nullptr);
  Tap(rw::vr::Key::Space);
  ASSERT_NE(backend().notice(), nullptr);
  EXPECT_NE(std::string(backend().notice()).find("Too far"), std::string::npos);
  // A grip on nothing says why too; the notice goes after a while.
  controls().leftButton = true;
  Frames(1);
  EXPECT_NE(std::string(backend().notice()).find("grip"), std::string::npos);
  controls().leftButton = false;
  Advance(3);
  EXPECT_EQ(backend().notice(), nullptr);

  // The button is pressable: pointing at it highlights it.
  Aim(At("Button"));
  ASSERT_NE(backend().highlightedObject(), nullptr);
  EXPECT_EQ(backend().highlightedObject()->name(), "Button");
}

}  // namespace
}  // namespace desktop_testing
