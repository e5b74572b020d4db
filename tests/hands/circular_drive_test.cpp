// The circular drive as a player turns it: a door on its hinge follows the hand within its
// limits, publishes its value, rests at a limit, freezes with feedback on the grabbing hand, and
// keeps its angle when let go.

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/media/text.h"
#include "tests/hands/drive_fixture.h"

namespace hands_testing {
namespace {

class CircularDriveTest : public DriveTest {};

struct FollowCase {
  const char* name;
  bool limited;
  float swing;
  float expectedAngle;
  float expectedValue;
};

TEST_F(CircularDriveTest, DoorFollowsTheHandAroundItsHingeWithinItsLimits) {
  const FollowCase cases[] = {
      {"inside the range", true, 30, 30, 75.0f / 90.0f},
      {"backwards", true, -20, -20, 25.0f / 90.0f},
      {"past the upper limit", true, 80, 45, 1},
      {"past the lower limit", true, -70, -45, 0},
      {"unlimited", false, 100, 100, 100.0f / 360.0f},
  };
  for (const FollowCase& c : cases) {
    SCOPED_TRACE(c.name);
    OculusCircularDrive* door = Door(c.limited);
    GrabDoor(*door);
    EXPECT_NEAR(door->outAngle, 0, 1e-3f);
    SwingTo(c.swing, 2);
    EXPECT_NEAR(door->outAngle, c.expectedAngle, 0.05f);
    EXPECT_NEAR(ValueOf(*door), c.expectedValue, 1e-3f);
    const Vector3 handle = door->transform().Find("Handle")->position();
    const Vector3 expected = kPivot + Quaternion::AngleAxis(c.expectedAngle, Vector3::up()) *
                                          Vector3{kHandleReach, 0, 0};
    EXPECT_NEAR(Vector3::Distance(handle, expected), 0, 1e-3f);
    player->ReleaseRight();
    world().Destroy(&door->sceneObject());
    player->Frames(1);
  }
}

TEST_F(CircularDriveTest, DoorAtALimitWaitsForTheHandToComeBackInside) {
  OculusCircularDrive* door = Door(true, -45, 45);
  GrabDoor(*door);
  SwingTo(60);
  EXPECT_FLOAT_EQ(door->outAngle, 45);
  SwingTo(50);  // back, but still more than a degree from where the limit was reached
  EXPECT_FLOAT_EQ(door->outAngle, 45);
  SwingTo(30);  // back through the limit direction: the door follows again
  EXPECT_NEAR(door->outAngle, 30, 1.0f);
  EXPECT_LT(door->outAngle, 45);
}

struct PullRow {
  double hz;
  float degreesPerSecond;
};

TEST_F(CircularDriveTest, ASteadyPullOpensAClosedDoorAtAnyHandSpeed) {
  const PullRow rows[] = {{72, 30}, {72, 90}, {72, 180}, {90, 30}, {90, 90}, {90, 180}};
  for (const PullRow& row : rows) {
    SCOPED_TRACE(std::to_string(row.degreesPerSecond) + " deg/s at " + std::to_string(row.hz));
    UseFrameRate(row.hz);
    // Closed at its lower limit; first pushed a little further shut, then pulled open.
    OculusCircularDrive* door = Door(true, 0, 90);
    GrabDoor(*door);
    const float perFrame = row.degreesPerSecond / static_cast<float>(row.hz);
    SwingTo(-5, perFrame);
    EXPECT_FLOAT_EQ(door->outAngle, 0);
    SwingTo(60, perFrame);
    EXPECT_NEAR(door->outAngle, 60, perFrame + 0.05f);
    SwingTo(100, perFrame);  // on past the upper limit and back
    EXPECT_FLOAT_EQ(door->outAngle, 90);
    SwingTo(40, perFrame);
    EXPECT_NEAR(door->outAngle, 40, perFrame + 0.05f);
    player->ReleaseRight();
    world().Destroy(&door->sceneObject());
    player->Frames(1);
  }
}

TEST_F(CircularDriveTest, AHandPassingThePivotNeverTakesADoorThroughOrAcrossItsLimit) {
  // The hand goes straight through the hinge (or just past it on the shut side) to the far side
  // and back: a door at its lower limit stays there instead of jumping open to its upper one.
  for (float side : {0.0f, 0.01f}) {
    SCOPED_TRACE(side);
    OculusCircularDrive* door = Door(true, 0, 90);
    GrabDoor(*door);
    const Vector3 from = player->HandPosition(Hand::Right);
    const Vector3 to = kPivot - (from - kPivot);
    auto along = [&](int i) {
      return Vector3::Lerp(from, to, i / 30.0f) + Vector3{0, 0, i > 0 && i < 30 ? side : 0};
    };
    for (int i = 1; i <= 30; ++i) {
      player->MoveHand(Hand::Right, along(i));
      player->Frames(1);
      EXPECT_LT(door->outAngle, 1) << "step " << i;
    }
    for (int i = 29; i >= 0; --i) {
      player->MoveHand(Hand::Right, along(i));
      player->Frames(1);
      EXPECT_LT(door->outAngle, 1) << "back, step " << i;
    }
    player->ReleaseRight();
    world().Destroy(&door->sceneObject());
    player->Frames(1);
  }
}

TEST_F(CircularDriveTest, LimitEventFiresOnEachArrivalNotWhileResting) {
  OculusCircularDrive* door = Door(true, -45, 45);
  int minEvents = 0;
  int maxEvents = 0;
  door->onMinAngle = [&] { ++minEvents; };
  door->onMaxAngle = [&] { ++maxEvents; };
  GrabDoor(*door);
  SwingTo(-60);
  EXPECT_EQ(minEvents, 1);
  SwingTo(-70);
  EXPECT_EQ(minEvents, 1);
  SwingTo(0);
  SwingTo(-50);
  EXPECT_EQ(minEvents, 2);
  EXPECT_EQ(maxEvents, 0);
}

TEST_F(CircularDriveTest, LoweringTheLowerLimitFreesADoorRestingThere) {
  OculusCircularDrive* door = Door(true, 0, 90);
  GrabDoor(*door);
  SwingTo(-30);
  EXPECT_FLOAT_EQ(door->outAngle, 0);
  door->minAngle = -100;  // the keypad unlocks the door
  // The next movement is followed from where the hand held the door at its old limit.
  SwingTo(-40, 5);
  EXPECT_NEAR(door->outAngle, -40, 0.05f);
  EXPECT_NEAR(ValueOf(*door), 60.0f / 190.0f, 1e-3f);
}

TEST_F(CircularDriveTest, WheelCountsWholeTurnsWhileItsValueWraps) {
  OculusCircularDrive* wheel = Door(false);
  GrabDoor(*wheel);
  SwingTo(900, 10);
  EXPECT_NEAR(wheel->outAngle, 900, 0.1f);
  EXPECT_NEAR(ValueOf(*wheel), 0.5f, 1e-3f);
  SwingTo(-90, 10);
  EXPECT_NEAR(wheel->outAngle, -90, 0.1f);
  EXPECT_NEAR(ValueOf(*wheel), 0.75f, 1e-3f);
}

struct StartCase {
  const char* name;
  float objectAngle;
  bool forceStart;
  float startAngle;
  float expectedAngle;
  float expectedValue;
};

TEST_F(CircularDriveTest, StartAngleComesFromTheObjectOrTheForcedStart) {
  const StartCase cases[] = {
      // The engine reads -30 back as 330: outside the range until the first movement.
      {"negative object angle", -30, false, 0, 330, 375.0f / 90.0f},
      {"positive object angle", 20, false, 0, 20, 65.0f / 90.0f},
      {"forced", -30, true, 10, 10, 55.0f / 90.0f},
      {"forced past the limit", 0, true, 80, 45, 1},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.name);
    OculusCircularDrive* door = Door(true, -45, 45);
    door->transform().setLocalRotation(Quaternion::AngleAxis(c.objectAngle, Vector3::up()));
    door->forceStart = c.forceStart;
    door->startAngle = c.startAngle;
    player->Frames(1);
    EXPECT_NEAR(door->outAngle, c.expectedAngle, 1e-3f);
    EXPECT_NEAR(ValueOf(*door), c.expectedValue, 1e-3f);
    world().Destroy(&door->sceneObject());
    player->Frames(1);
  }
}

struct FrozenCase {
  const char* name;
  float pull;  // metres from the freeze point, across the hinge's radius
  bool pulses;
  bool pulledAway;
};

TEST_F(CircularDriveTest, FrozenDoorPulsesTheGrabbingHandAsItIsPulledAway) {
  const FrozenCase cases[] = {
      {"within the first threshold", 0.05f, false, false},
      {"between the thresholds", 0.15f, true, false},
      {"past the second threshold", 0.25f, true, true},
  };
  for (const FrozenCase& c : cases) {
    SCOPED_TRACE(c.name);
    OculusCircularDrive* door = Door(true, -45, 45);
    door->freezeOnMax = true;
    int pulledAway = 0;
    door->onFrozenDistanceThreshold = [&] { ++pulledAway; };
    GrabDoor(*door);
    SwingTo(46);
    ASSERT_TRUE(door->isFrozen());
    player->Frames(40);  // any pulse from reaching the limit has played out
    const uint64_t right = channel(Hand::Right).playedSampleCount();
    const uint64_t left = channel(Hand::Left).playedSampleCount();

    // Along the tangent, so the hand's direction from the hinge changes.
    const Vector3 freezePoint = player->HandPosition(Hand::Right);
    const Vector3 radial = (freezePoint - kPivot).normalized();
    const Vector3 tangent = Vector3::Cross(Vector3::up(), radial).normalized();
    player->MoveHand(Hand::Right, freezePoint + tangent * c.pull);
    player->Frames(10);

    EXPECT_EQ(channel(Hand::Right).playedSampleCount() > right, c.pulses);
    EXPECT_EQ(channel(Hand::Left).playedSampleCount(), left);
    EXPECT_EQ(pulledAway > 0, c.pulledAway);
    EXPECT_NEAR(door->outAngle, 45, 1.0f);  // jitters by up to a degree, never follows
    door->UnFreeze();
    EXPECT_FALSE(door->isFrozen());
    player->ReleaseRight();
    world().Destroy(&door->sceneObject());
    player->Frames(40);
  }
}

TEST_F(CircularDriveTest, ReleaseKeepsTheAngleAndGivesTheHandBack) {
  for (const bool overlay : {false, true}) {
    SCOPED_TRACE(overlay ? "focus lost" : "grip released");
    OculusCircularDrive* door = Door();
    GrabDoor(*door);
    rw::SceneObject* model = grabber(Hand::Right).handModel.get();
    ASSERT_NE(model, nullptr);
    EXPECT_FALSE(model->activeSelf());
    EXPECT_TRUE(door->body()->isKinematic());
    SwingTo(20);
    if (overlay)
      player->OpenSystemOverlay();
    else
      player->ReleaseRight();
    EXPECT_FALSE(door->isGrabbed());
    EXPECT_FALSE(door->body()->isKinematic());
    EXPECT_EQ(model->activeSelf(), !overlay);
    EXPECT_EQ(grabber(Hand::Right).inputReset, overlay);
    player->RestHand(Hand::Right);
    player->Frames(10);
    EXPECT_NEAR(door->outAngle, 20, 0.05f);  // no spring back
    if (overlay) {
      player->CloseSystemOverlay();
      EXPECT_TRUE(model->activeSelf());
      player->ReleaseRight();
    }
    world().Destroy(&door->sceneObject());
    player->Frames(1);
  }
}

TEST_F(CircularDriveTest, HandAtThePivotIsReportedAndMovesNothing) {
  OculusCircularDrive* door = Door();
  GrabDoor(*door);
  SwingTo(10);
  rw::log::Clear();
  player->MoveHand(Hand::Right, kPivot);
  player->Frames(1);
  EXPECT_TRUE(rw::log::Contains("Door"));
  EXPECT_TRUE(rw::log::Contains("minimum distance"));
  EXPECT_NEAR(door->outAngle, 10, 0.05f);
}

TEST_F(CircularDriveTest, GrabTakenAtThePivotStillFollowsTheHandOnceItMovesOut) {
  OculusCircularDrive* door = Door();
  // The handle sits where the grab volume is when the hand is on the hinge, so the grab begins
  // with no direction to turn the door by.
  rw::Transform& volume = player->grabVolume(Hand::Right)->transform();
  rw::Transform& handle = *door->transform().Find("Handle");
  handle.setLocalPosition(player->HandRotation(Hand::Right) * volume.localPosition());
  player->Frames(1);
  ASSERT_TRUE(player->GrabWithRight(handle.sceneObject()));
  ASSERT_NEAR(Vector3::Distance(player->HandPosition(Hand::Right), kPivot), 0, 1e-4f);
  player->MoveHand(Hand::Right, kPivot + Vector3{0.3f, 0, 0});
  player->Frames(1);
  EXPECT_NEAR(door->outAngle, 0, 1e-3f);
  player->MoveHand(Hand::Right,
                   kPivot + Quaternion::AngleAxis(10, Vector3::up()) * Vector3{0.3f, 0, 0});
  player->Frames(1);
  EXPECT_NEAR(door->outAngle, 10, 0.05f);
}

TEST_F(CircularDriveTest, EqualLimitsPublishAFiniteValue) {
  OculusCircularDrive* door = Door(true, 0, 0);
  player->Frames(1);
  EXPECT_TRUE(std::isfinite(ValueOf(*door)));
  EXPECT_FLOAT_EQ(ValueOf(*door), 0);
}

TEST_F(CircularDriveTest, DebugAidsShowTheValueAndTheHandPath) {
  OculusCircularDrive* door = Door(true, -45, 45);
  rw::SceneObject* label = world().CreateObject("DoorText");
  door->debugText = label->AddComponent<rw::TextLabel>();
  door->debugPath = true;
  door->dbgPathLimit = 3;
  GrabDoor(*door);
  EXPECT_EQ(door->debugText->alignment, rw::TextAlignment::UpperLeft);
  SwingTo(9, 3);
  const std::string& text = door->debugText->text();
  float value = 0;
  float angle = 0;
  ASSERT_EQ(std::sscanf(text.c_str(), "Linear: %f\nAngle:  %f", &value, &angle), 2) << text;
  EXPECT_NEAR(value, 0.6f, 1e-3f);
  EXPECT_NEAR(angle, 9, 0.05f);
  EXPECT_EQ(text.back(), '\n');
  rw::SceneObject* markers = world().Find("Circular Drive Debug");
  ASSERT_NE(markers, nullptr);
  // One hand marker and one projected marker per slot, reused once the slots are full.
  EXPECT_EQ(markers->transform().childCount(), 6);
}

}  // namespace
}  // namespace hands_testing
