// The game's sandbox through the real window: once the opening fade is over, the picture shows
// its floor below and the crate on the table where it stands.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/backends/desktop.h"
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

  // The floor fills the lower corners on either side of the table.
  EXPECT_TRUE(SameHue(shot.PixelAt(4, shot.height - 4), scenes::kSandboxFloorColor));
  EXPECT_TRUE(SameHue(shot.PixelAt(shot.width - 5, shot.height - 4), scenes::kSandboxFloorColor));
  EXPECT_FALSE(SameHue(shot.PixelAt(shot.width / 2, 2), scenes::kSandboxFloorColor));

  rw::SceneObject* crate = world().Find("Crate");
  ASSERT_NE(crate, nullptr);
  auto* rig = world().FindFirstOfKind<rw::vr::CameraRig>();
  ASSERT_NE(rig, nullptr);
  int x = 0, y = 0;
  ASSERT_TRUE(ProjectToPixel(crate->transform().position(), *rig->centerEyeAnchor, 90, shot.width,
                             shot.height, x, y));
  EXPECT_TRUE(Bluish(shot.PixelAt(x, y))) << "at " << x << ", " << y;
}

}  // namespace
}  // namespace desktop_testing
