// The phone held before the eyes through the real window: its home screen shows the nine app
// icons in their colours, each with its name drawn over it.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/vr/camera_rig.h"
#include "scenes/register_scenes.h"
#include "scenes/sandbox/sandbox_scene.h"
#include "tests/desktop/desktop_fixture.h"

namespace desktop_testing {
namespace {

class PhoneRender : public DesktopTest {};

float Distance(const rw::Color& a, const rw::Color& b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

TEST_F(PhoneRender, TheHomeScreenShowsItsIconsAndTheirNames) {
  scenes::RegisterScenes(world(), {.holdPhone = true});
  world().LoadSceneNow(scenes::kSandboxScene);
  rw::DesktopOptions o = SmallWindow();
  o.drawHands = false;
  o.width = 960;  // names a few pixels tall need the room
  o.height = 540;
  Open(o);
  Frames(170);  // past the opening fade
  const rw::Screenshot shot = Capture();
  auto* rig = world().FindFirstOfKind<rw::vr::CameraRig>();
  ASSERT_NE(rig, nullptr);

  struct Icon {
    const char* path;
    rw::Color color;
  };
  const Icon icons[] = {
      {"PhoneIcon", {0.2f, 0.6f, 0.3f}},  {"HintIcon", {0.6f, 0.3f, 0.7f}},
      {"MusicIcon", {0.85f, 0.45f, 0.15f}}, {"QuitIcon", {0.7f, 0.2f, 0.2f}},
  };
  for (const Icon& icon : icons) {
    SCOPED_TRACE(icon.path);
    rw::SceneObject* face = world().Find(std::string("SmartPhone(Clone)/Screen/HomeScreen/") +
                                         icon.path + "/Face");
    ASSERT_NE(face, nullptr);
    // The face's colour shows near its corner; its name, in light ink, crosses its middle row.
    const rw::Vector3 corner = face->transform().TransformPoint({0.4f, 0.4f, 0});
    int x = 0, y = 0;
    ASSERT_TRUE(ProjectToPixel(corner, *rig->centerEyeAnchor, 90, shot.width, shot.height, x, y));
    EXPECT_LT(Distance(shot.PixelAt(x, y), icon.color), 0.15f) << "at " << x << ", " << y;
    int left = 0, right = 0, row = 0;
    ASSERT_TRUE(ProjectToPixel(face->transform().TransformPoint({-0.45f, 0, 0}),
                               *rig->centerEyeAnchor, 90, shot.width, shot.height, left, row));
    ASSERT_TRUE(ProjectToPixel(face->transform().TransformPoint({0.45f, 0, 0}),
                               *rig->centerEyeAnchor, 90, shot.width, shot.height, right, row));
    int ink = 0;
    for (int px = left; px <= right; ++px)
      if (Luminance(shot.PixelAt(px, row)) > Luminance(icon.color) + 0.25f) ++ink;
    EXPECT_GT(ink, 2) << "the icon's name is drawn over it";
  }
}

}  // namespace
}  // namespace desktop_testing
