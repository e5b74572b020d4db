// The game's teleport landing, through the framework's aim and release with the left stick: the
// head lands above the marker, the body's origin at 0.95 m, the offset taken in the new facing.

#include <vector>

#include "locomotion/locomotion_controller.h"
#include "locomotion/teleport_aim_handler.h"
#include "locomotion/teleport_transition_instant.h"
#include "platform/interaction/teleport.h"
#include "tests/locomotion/locomotion_fixture.h"

namespace locomotion_testing {
namespace {

struct LandingRow {
  const char* name;
  Vector3 head;     // where the player stands in the play area
  Vector2 stick;    // its direction while aiming turns the landing
  float platform;   // height of a platform ahead (0: none)
  float landedYaw;  // the body's facing after the jump
};

const LandingRow kLandings[] = {
    {"StraightAhead", kHead, {0, 1}, 0, 0},
    {"HalfAMetreLeft", {-0.5f, 1.6f, 0}, {0, 1}, 0, 0},
    {"TurnedByTheStick", {-0.5f, 1.6f, 0}, {0.7071f, 0.7071f}, 0, 45},
    {"OntoARaisedPlatform", {-0.5f, 1.6f, 0}, {0, 1}, 0.5f, 0},
};

struct Heard {
  rw::Transform* body;
  Vector3 bodyAtCall;
  Vector3 position;
  Quaternion rotation;
};

class Landing : public LocomotionTest, public testing::WithParamInterface<LandingRow> {};

TEST_P(Landing, PutsTheHeadAboveTheMarkerAndTheBodyAtItsHeight) {
  const LandingRow& row = GetParam();
  if (row.platform > 0) AddFloor("Platform", {0, row.platform / 2, 2.75f}, {6, row.platform, 4.5f});
  Build({});
  rw::TeleportController& teleport = *rig.teleport;
  ASSERT_EQ(teleport.landingPolicy.get(), rig.locomotion.get());
  ASSERT_EQ(teleport.body.get(), &root());
  ASSERT_EQ(teleport.head.get(), &head());
  EXPECT_EQ(teleport.aimHandler(), rig.aimHandler.get());
  std::vector<Heard> heard;
  teleport.Teleported.Subscribe([&](rw::Transform& body, Vector3 position, Quaternion rotation) {
    heard.push_back({&body, body.position(), position, rotation});
  });

  player->SetHeadPose(row.head);
  player->MoveHand(Hand::Left, {-0.2f, 1.2f, 0.2f}, Quaternion::Euler(30, 0, 0));
  player->Frames(2);
  const Vector3 before = root().position();
  const Vector3 headBefore = head().position();
  player->PushStick(Hand::Left, row.stick);
  player->Frames(3);
  ASSERT_EQ(teleport.currentState(), rw::TeleportState::Aim);
  ASSERT_TRUE(teleport.destination().valid);
  if (row.platform > 0) {
    EXPECT_EQ(teleport.destination().collider->name(), "Platform");
  }
  // Taken while aiming: the marker hangs under the rig, so the landing's turn swings it.
  const Vector3 marker = teleport.orientationIndicator->position();
  player->CentreStick(Hand::Left);
  player->Frames(1);

  ASSERT_EQ(heard.size(), 1u);
  const Heard& h = heard[0];
  // Heard before the move, with the values the body then took.
  EXPECT_EQ(h.body, &root());
  EXPECT_EQ(h.bodyAtCall, before);
  EXPECT_EQ(root().position(), h.position);
  EXPECT_FLOAT_EQ(h.position.y, kLandingHeight);
  EXPECT_NEAR(rw::math::DeltaAngle(root().eulerAngles().y, row.landedYaw), 0, 0.05f);
  EXPECT_LT(Quaternion::Angle(root().rotation(), h.rotation), 0.05f);
  // The head over the marker, whatever the facing: the offset was measured after the turn.
  EXPECT_NEAR(head().position().x, marker.x, 1e-4f);
  EXPECT_NEAR(head().position().z, marker.z, 1e-4f);
  // Where the player stands in the play area is kept.
  const Vector3 offsetBefore = headBefore - before;
  const Vector3 offsetAfter = head().position() - root().position();
  EXPECT_NEAR(offsetAfter.y, offsetBefore.y, 1e-4f);
  EXPECT_NEAR(Vector3::ProjectOnPlane(offsetAfter, Vector3::up()).magnitude(),
              Vector3::ProjectOnPlane(offsetBefore, Vector3::up()).magnitude(), 1e-4f);
  EXPECT_EQ(teleport.currentState(), rw::TeleportState::Ready);
}

INSTANTIATE_TEST_SUITE_P(Destinations, Landing, testing::ValuesIn(kLandings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocomotionTest, TheRightStickDoesNotTeleportInTheDefaultSettings) {
  Build({});
  player->MoveHand(Hand::Right, {0.2f, 1.2f, 0.2f}, Quaternion::Euler(30, 0, 0));
  player->PushStick(Hand::Right, {0, 1});
  player->Frames(3);
  EXPECT_EQ(rig.teleport->currentState(), rw::TeleportState::Ready);
}

TEST_F(LocomotionTest, TheAimHandlerLeavesTheFrameworkWhenDisabled) {
  Build({});
  rig.aimHandler->setEnabled(false);
  EXPECT_EQ(rig.teleport->aimHandler(), nullptr);
  rig.aimHandler->setEnabled(true);
  EXPECT_EQ(rig.teleport->aimHandler(), rig.aimHandler.get());
}

}  // namespace
}  // namespace locomotion_testing
