// The arcade's sports cabinets through the real window, seen from high up by the wall behind the
// entrance, looking down the hall: the skee-ball lanes and the basketball cage along the -x wall,
// the pinball table on the +x wall, each lit and standing out from the hall's floor.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "core/scene_names.h"
#include "platform/backends/desktop.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/vr/camera_rig.h"
#include "scenes/arcade/arcade_basketball.h"
#include "scenes/arcade/arcade_pinball.h"
#include "scenes/arcade/arcade_skee_ball.h"
#include "scenes/register_scenes.h"
#include "tests/desktop/desktop_fixture.h"

namespace desktop_testing {
namespace {

class ArcadeRender : public DesktopTest {};

float Difference(const rw::Color& a, const rw::Color& b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

TEST_F(ArcadeRender, TheThreeSportsCabinetsShowLitFromTheBackOfTheHall) {
  scenes::RegisterScenes(world());
  world().LoadSceneNow(scene_names::kArcadeMainGame);
  // Above the floor by the wall behind the entrance, looking down the hall a little toward -x, so
  // that both side walls are in view (the pinball clear of the snake console's bay).
  rw::SceneObject* rig = world().Find("PlayerRig");
  ASSERT_NE(rig, nullptr);
  rig->transform().SetPositionAndRotation({3, 1.3f, 9.6f}, rw::Quaternion::Euler(18, 184, 0));
  rw::DesktopOptions o = SmallWindow();
  o.drawHands = false;
  // REWIND_ARCADE_SHOT=file.png keeps the picture, at a size worth looking at.
  const char* keep = std::getenv("REWIND_ARCADE_SHOT");
  if (keep) o.width = 1280, o.height = 720;
  Open(o);
  Frames(170);  // past the opening fade
  const rw::Screenshot shot = Capture();
  if (keep) {
    std::string error;
    EXPECT_TRUE(rw::SavePng(shot, keep, error)) << error;
  }
  const rw::Transform& eye = *world().FindFirstOfKind<rw::vr::CameraRig>()->centerEyeAnchor;

  // Each cabinet: the first thing the eye meets on its way to a point of the cabinet is the
  // cabinet, and there the picture is lit and clearly not the hall's floor in front of it.
  struct Part {
    const char* what;
    const char* object;
    rw::Vector3 local;  // a point of it, in the object's frame
    rw::Vector3 floor;  // a point of the hall's floor in front of it, in the world
  } const parts[] = {
      {"the pinball's playfield", "PinballKestosGrp/Field/Playfield", {0, 0.5f, 0.2f}, {8.0f, 0, 4}},
      {"the basketball backboard", "BasketballCabinet/Backboard", {0, 0, 0.5f}, {-7.0f, 0, -4}},
      {"the skee-ball lanes", "SkeeBallLanes/Lane2/Base", {0, 0.5f, 0.3f}, {-6.5f, 0, 2}},
  };
  rw::PhysicsWorld& physics = world().system<rw::PhysicsWorld>();
  for (const Part& part : parts) {
    SCOPED_TRACE(part.what);
    rw::SceneObject* object = world().Find(part.object);
    ASSERT_NE(object, nullptr);
    rw::Transform& cabinet = *object->transform().root();
    const rw::Vector3 target = object->transform().TransformPoint(part.local);
    rw::RaycastHit hit;
    ASSERT_TRUE(physics.Raycast(eye.position(), (target - eye.position()).normalized(), hit));
    ASSERT_EQ(&hit.collider->transform().root()->sceneObject(), &cabinet.sceneObject())
        << "in the way: " << hit.collider->sceneObject().path();
    int x = 0, y = 0, fx = 0, fy = 0;
    ASSERT_TRUE(ProjectToPixel(hit.point, eye, 90, shot.width, shot.height, x, y));
    ASSERT_TRUE(ProjectToPixel(part.floor, eye, 90, shot.width, shot.height, fx, fy));
    ASSERT_TRUE(x >= 0 && x < shot.width && y >= 0 && y < shot.height) << x << ", " << y;
    ASSERT_TRUE(fx >= 0 && fx < shot.width && fy >= 0 && fy < shot.height) << fx << ", " << fy;
    const rw::Color here = shot.PixelAt(x, y), floor = shot.PixelAt(fx, fy);
    EXPECT_GT(Luminance(here), 0.1f) << "at " << x << ", " << y;
    EXPECT_GT(Difference(here, floor), 0.15f) << "at " << x << ", " << y << " against " << fx << ", " << fy;
  }
}

}  // namespace
}  // namespace desktop_testing
