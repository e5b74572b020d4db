// The linear drive as a player pulls it: a slider follows the hand along its segment within its
// ends, publishes its value, glides on after a quick release, and ticks the hand tooth by tooth.

#include <cmath>

#include "hands/oculus_haptic_rack.h"
#include "tests/hands/drive_fixture.h"

namespace hands_testing {
namespace {

class LinearDriveTest : public DriveTest {};

struct PullCase {
  const char* name;
  Vector3 offset;
  float expectedValue;
};

TEST_F(LinearDriveTest, SliderFollowsTheHandAlongItsSegmentWithinItsEnds) {
  const PullCase cases[] = {
      {"towards the end", {0.1f, 0, 0}, 0.75f},
      {"towards the start", {-0.1f, 0, 0}, 0.25f},
      {"off the axis moves only the along-axis share", {0.05f, 0.1f, -0.1f}, 0.625f},
      {"beyond the end", {0.5f, 0, 0}, 1},
      {"beyond the start", {-0.5f, 0, 0}, 0},
  };
  for (const PullCase& c : cases) {
    SCOPED_TRACE(c.name);
    OculusLinearDrive* slider = Slider();
    GrabSlider(*slider);
    // Taking the handle anywhere does not move it.
    EXPECT_NEAR(ValueOf(*slider), 0.5f, 1e-4f);
    EXPECT_NEAR(Vector3::Distance(slider->transform().position(), kPivot), 0, 1e-4f);
    PullTo(c.offset);
    EXPECT_NEAR(ValueOf(*slider), c.expectedValue, 1e-4f);
    const Vector3 expected = kPivot + Vector3{-0.2f + 0.4f * c.expectedValue, 0, 0};
    EXPECT_NEAR(Vector3::Distance(slider->transform().position(), expected), 0, 1e-4f);
    slider->maintainMomemntum = false;
    player->ReleaseRight();
    world().Destroy(&slider->sceneObject());
    player->Frames(1);
  }
}

struct GlideCase {
  const char* name;
  int movingFrames;  // 1 cm a frame towards the end
  int stillFrames;   // then held still before letting go
  float expectedRate;
};

TEST_F(LinearDriveTest, ReleaseGlidesAtTheMeanOfTheLastSpeeds) {
  const float perFrame = 0.01f / 0.4f * 72.0f;  // value per second at 1 cm a frame
  const GlideCase cases[] = {
      {"quick release", 6, 0, perFrame},
      // The grab frame's own sample (0) and one moving frame.
      {"fewer samples than the ring", 1, 0, perFrame / 2},
      {"held still first", 6, 5, 0},
  };
  for (const GlideCase& c : cases) {
    SCOPED_TRACE(c.name);
    OculusLinearDrive* slider = Slider();
    GrabSlider(*slider);
    for (int i = 1; i <= c.movingFrames; ++i)
      PullTo({0.01f * static_cast<float>(i), 0, 0});
    player->Frames(c.stillFrames);
    const float held = ValueOf(*slider);
    player->ReleaseRight();
    // The release frame's late update has already damped the speed once.
    EXPECT_NEAR(slider->mappingChangeRate, c.expectedRate * (1 - 5.0f / 72.0f), 0.01f);
    player->Frames(5);
    if (c.expectedRate > 0)
      EXPECT_GT(ValueOf(*slider), held + 0.01f);
    else
      EXPECT_FLOAT_EQ(ValueOf(*slider), held);
    player->Frames(200);
    EXPECT_NEAR(slider->mappingChangeRate, 0, 1e-3f);
    const float rest = ValueOf(*slider);
    EXPECT_NEAR(Vector3::Distance(slider->transform().position(),
                                  kPivot + Vector3{-0.2f + 0.4f * rest, 0, 0}),
                0, 1e-4f);
    world().Destroy(&slider->sceneObject());
    player->Frames(1);
  }
}

TEST_F(LinearDriveTest, WithoutRepositioningTheObjectMovesOnlyWhenLetGo) {
  OculusLinearDrive* slider = Slider();
  slider->repositionObject = false;
  slider->maintainMomemntum = false;
  slider->transform().setPosition(kPivot + Vector3{0, 0.05f, 0});  // off the segment
  GrabSlider(*slider);
  PullTo({0.1f, 0, 0});
  EXPECT_NEAR(ValueOf(*slider), 0.25f, 1e-4f);  // no start placement: the initial value was 0
  EXPECT_NEAR(slider->transform().position().y, kPivot.y + 0.05f, 1e-4f);
  player->ReleaseRight();
  EXPECT_NEAR(Vector3::Distance(slider->transform().position(), kPivot + Vector3{-0.1f, 0, 0}), 0,
              1e-4f);
}

TEST_F(LinearDriveTest, ReleaseGivesTheHandBack) {
  OculusLinearDrive* slider = Slider();
  GrabSlider(*slider);
  rw::SceneObject* model = grabber(Hand::Right).handModel.get();
  EXPECT_FALSE(model->activeSelf());
  player->ReleaseRight();
  EXPECT_TRUE(model->activeSelf());
  EXPECT_EQ(slider->publicHandGrabbing.get(), &grabber(Hand::Right));
}

TEST_F(LinearDriveTest, PausedFramesLeaveTheGlideFinite) {
  OculusLinearDrive* slider = Slider();
  GrabSlider(*slider);
  world().setTimeScale(0);
  PullTo({0.05f, 0, 0});
  PullTo({0.1f, 0, 0});
  player->ReleaseRight();
  EXPECT_TRUE(std::isfinite(slider->mappingChangeRate));
  world().setTimeScale(1);
  player->Frames(20);
  EXPECT_TRUE(std::isfinite(ValueOf(*slider)));
  EXPECT_NEAR(ValueOf(*slider), 0.75f, 1e-4f);
}

TEST_F(LinearDriveTest, RackTicksTheGrabbingHandAtEachTooth) {
  OculusLinearDrive* slider = Slider();
  auto* rack = slider->sceneObject().AddComponent<OculusHapticRack>();
  rack->teethCount = 8;
  int pulses = 0;
  rack->onPulse = [&] { ++pulses; };
  const uint64_t left = channel(Hand::Left).playedSampleCount();
  GrabSlider(*slider);
  EXPECT_EQ(pulses, 1);  // the first tooth under the hand
  const uint64_t right = channel(Hand::Right).playedSampleCount();
  // From 0.5 to 1 in steps of a twentieth, the last one past the end: teeth 4 (at 0.5), 5, 6, 7
  // and 8 (7.5 at the end, rounded to the even neighbour).
  for (int i = 1; i <= 11; ++i)
    PullTo({0.02f * static_cast<float>(i), 0, 0});
  EXPECT_EQ(pulses, 5);
  EXPECT_EQ(rack->previousToothIndex, 8);
  player->Frames(2);
  EXPECT_GT(channel(Hand::Right).playedSampleCount(), right);
  EXPECT_EQ(channel(Hand::Left).playedSampleCount(), left);
  slider->maintainMomemntum = false;
  player->ReleaseRight();
  PullTo({-0.3f, 0, 0});
  EXPECT_EQ(pulses, 5);  // a free slider does not tick
}

}  // namespace
}  // namespace hands_testing
