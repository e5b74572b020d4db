#pragma once
// A player rig with the teleport framework built on, standing on a 40 m floor marked as a
// teleport area, both hands held at waist height pointing 30 degrees down. Tests push and let go
// of the sticks through the headless player and read what the framework did during the frames.

#include <cmath>
#include <ostream>
#include <vector>

#include "platform/interaction/teleport.h"
#include "platform/interaction/teleport_builder.h"
#include "platform/interaction/teleport_surfaces.h"
#include "platform/media/visuals.h"
#include "platform/physics/collider.h"
#include "platform/vr/camera_rig.h"
#include "platform/vr/headless_input.h"
#include "tests/support/test_world.h"

namespace rw {
// Readable state lists in failure messages.
inline void PrintTo(TeleportState state, std::ostream* os) {
  *os << TeleportStateName(state);
}
}  // namespace rw

namespace teleport_testing {

using rw::Quaternion;
using rw::TeleportState;
using rw::Vector2;
using rw::Vector3;
using rw::vr::Hand;

inline constexpr float kHandHeight = 1.2f;
inline constexpr float kHandPitch = 30;  // degrees below level
inline constexpr float kLaunchSpeed = 8;
inline constexpr float kGravity = 9.81f;

class TeleportTest : public testing_support::TestWorld {
 protected:
  void SetUp() override { Build({}); }

  void Build(const rw::TeleportBuildOptions& options) {
    rigObject = world().CreateObject("PlayerRig");
    rig = rw::vr::CameraRig::Build(*rigObject);
    teleport = rw::BuildTeleportFramework(*rigObject, options);
    arcObject = &teleport->transform().Find("AimArc")->sceneObject();
    arc = arcObject->GetComponent<rw::Renderer>();
    floorObject = world().CreateObject("Floor");
    floorObject->transform().setPosition({0, -0.1f, 0});
    floor = floorObject->AddComponent<rw::BoxCollider>();
    floor->setSize({40, 0.2f, 40});
    area = floorObject->AddComponent<rw::TeleportArea>();
    player().SetHeadPose({0, 1.6f, 0}, Quaternion::identity());
    AimHands(0);
    teleport->stateChanged.Subscribe([this](TeleportState s) { states.push_back(s); });
    Frames(1);
  }

  rw::vr::HeadlessInput& player() { return world().system<rw::vr::HeadlessInput>(); }

  // Both hands at waist height, 20 cm either side, pointing down by kHandPitch and turned by
  // `yawDegrees` (clockwise from above).
  void AimHands(float yawDegrees, float pitchDegrees = kHandPitch) {
    const Quaternion r = Quaternion::Euler(pitchDegrees, yawDegrees, 0);
    player().SetHandPose(Hand::Left, {-0.2f, kHandHeight, 0}, r);
    player().SetHandPose(Hand::Right, {0.2f, kHandHeight, 0}, r);
  }

  void Stick(Hand hand, Vector2 value) { player().SetThumbstick(hand, value); }
  // Pushes the stick fully forward for a frame: the aim starts.
  void PushForward(Hand hand = Hand::Right) {
    Stick(hand, {0, 1});
    Frames(1);
  }
  void LetGo(Hand hand = Hand::Right) {
    Stick(hand, {0, 0});
    Frames(1);
  }

  bool MarkerShown() const { return teleport->marker->activeSelf(); }
  bool ArcShown() const { return arc->visible(); }

 public:
  // For table rows that arrange the surroundings.
  rw::World& scene() { return world(); }

  // Where a point thrown from the hand (pitched down by kHandPitch, yaw 0) meets the floor's top,
  // straight from the kinematics, as a distance ahead of the hand.
  static float ExpectedReach() {
    const float pitch = kHandPitch * rw::kDegToRad;
    const float down = kLaunchSpeed * std::sin(pitch), ahead = kLaunchSpeed * std::cos(pitch);
    const float t = (-down + std::sqrt(down * down + 2 * kGravity * kHandHeight)) / kGravity;
    return ahead * t;
  }

  rw::SceneObject* rigObject = nullptr;
  rw::vr::CameraRig* rig = nullptr;
  rw::TeleportController* teleport = nullptr;
  rw::SceneObject* arcObject = nullptr;
  rw::Renderer* arc = nullptr;  // the arc's ribbon
  rw::SceneObject* floorObject = nullptr;
  rw::BoxCollider* floor = nullptr;
  rw::TeleportArea* area = nullptr;
  std::vector<TeleportState> states;  // every state entered, in order
};

using States = std::vector<TeleportState>;
inline const States kTeleported = {TeleportState::Aim, TeleportState::PreTeleport,
                                   TeleportState::Teleporting, TeleportState::PostTeleport,
                                   TeleportState::Ready};
inline const States kAimCancelled = {TeleportState::Aim, TeleportState::CancelAim,
                                     TeleportState::Ready};

}  // namespace teleport_testing
