#pragma once
// Drives in front of the player: a door on a vertical hinge taken by its handle, and a slider
// between two markers, both turned and pulled by the scripted player's right hand.

#include <cmath>

#include "hands/oculus_circular_drive.h"
#include "hands/oculus_linear_drive.h"
#include "hands/oculus_linear_mapping.h"
#include "tests/hands/hands_fixture.h"

namespace hands_testing {

class DriveTest : public HandsTest {
 protected:
  static constexpr Vector3 kPivot{0, 1.2f, 0.5f};
  static constexpr float kHandleReach = 0.3f;

  // A door hinged about its local Y axis at kPivot, with a handle 0.3 m out along X.
  OculusCircularDrive* Door(bool limited = true, float minAngle = -45, float maxAngle = 45) {
    rw::SceneObject* door = world().CreateObject("Door");
    door->transform().setPosition(kPivot);
    rw::Rigidbody* body = door->AddComponent<rw::Rigidbody>();
    body->setUseGravity(false);
    rw::SceneObject* handle = world().CreateObject("Handle", &door->transform());
    handle->transform().setLocalPosition({kHandleReach, 0, 0});
    handle->AddComponent<rw::BoxCollider>()->setSize({0.04f, 0.04f, 0.04f});
    auto* drive = door->AddComponent<OculusCircularDrive>();
    drive->axisOfRotation = OculusCircularDrive::YAxis;
    drive->limited = limited;
    drive->minAngle = minAngle;
    drive->maxAngle = maxAngle;
    return drive;
  }

  // Grabs the drive's handle with the right hand and remembers where the hand took it.
  void GrabDoor(OculusCircularDrive& drive) {
    player->Frames(1);  // the drive starts
    rw::Transform* handle = drive.transform().Find("Handle");
    ASSERT_NE(handle, nullptr);
    ASSERT_TRUE(player->GrabWithRight(handle->sceneObject()));
    grabOffset_ = player->HandPosition(Hand::Right) - kPivot;
    handAngle_ = 0;
  }

  // The hand swung about the hinge to `degrees` from where it took the handle, in steps of
  // `step` degrees, one frame each.
  void SwingTo(float degrees, float step = 0.5f) {
    while (std::fabs(degrees - handAngle_) > 1e-4f) {
      const float delta = degrees - handAngle_;
      handAngle_ += std::fabs(delta) < step ? delta : std::copysign(step, delta);
      player->MoveHand(Hand::Right, HandAt(handAngle_));
      player->Frames(1);
    }
  }
  Vector3 HandAt(float degrees) const {
    return kPivot + Quaternion::AngleAxis(degrees, Vector3::up()) * grabOffset_;
  }

  // A slider from x = -0.2 to x = +0.2 at kPivot's height and depth, resting in the middle.
  OculusLinearDrive* Slider() {
    rw::SceneObject* from = world().CreateObject("SliderStart");
    from->transform().setPosition(kPivot + Vector3{-0.2f, 0, 0});
    rw::SceneObject* to = world().CreateObject("SliderEnd");
    to->transform().setPosition(kPivot + Vector3{0.2f, 0, 0});
    rw::SceneObject* knob = world().CreateObject("Slider");
    knob->transform().setPosition(kPivot);
    knob->AddComponent<rw::BoxCollider>()->setSize({0.04f, 0.04f, 0.04f});
    auto* drive = knob->AddComponent<OculusLinearDrive>();
    drive->startPosition = &from->transform();
    drive->endPosition = &to->transform();
    return drive;
  }

  void GrabSlider(OculusLinearDrive& drive) {
    player->Frames(1);  // the drive starts
    ASSERT_TRUE(player->GrabWithRight(drive.sceneObject()));
    sliderGrab_ = player->HandPosition(Hand::Right);
  }
  // The hand `offset` from where it took the slider, reached in one frame.
  void PullTo(Vector3 offset) {
    player->MoveHand(Hand::Right, sliderGrab_ + offset);
    player->Frames(1);
  }

  static float ValueOf(const rw::Behaviour& drive) {
    const auto* mapping = drive.sceneObject().GetComponent<OculusLinearMapping>();
    return mapping ? mapping->value : NAN;
  }

  Vector3 grabOffset_;
  float handAngle_ = 0;
  Vector3 sliderGrab_;
};

}  // namespace hands_testing
