#pragma once
// A cabinet joystick: a grabbable whose dynamic body is pulled towards the holding hand by a
// damped spring at a holding point, dropped when the holding hand's joystick collider
// ("HandJoyColliderLeft" / "HandJoyColliderRight") leaves the stick's trigger volume, and, for
// an object named "Joystick", eased back to the pose it was created in once let go. Its
// mechanical limits (joint or constraints) are scene data.

#include "platform/core/world.h"
#include "platform/interaction/grabbable.h"

namespace rw {
class Rigidbody;
}

class OculusJoystickGrab : public rw::Grabbable {
 public:
  // Spring acceleration per metre between hand and holding point.
  float attachForce = 800;
  // Damping acceleration per unit of the holding point's velocity.
  float attachForceDamper = 25;
  // The object followed (the grabber's parent), the body pulled and the holding point in the
  // body's local coordinates.
  rw::Ref<rw::SceneObject> holdingHands;
  rw::Ref<rw::Rigidbody> holdingBodies;
  rw::Vector3 holdingPoints;
  // The object's own rigid body, found when it is created.
  rw::Ref<rw::Rigidbody> rigidBodies;
  // The grabber's parent object.
  rw::Ref<rw::SceneObject> parentOfHand;
  // World pose when created.
  rw::Quaternion originalRotation;
  rw::Vector3 originalPos;
  // Return factor per second of game time since the start.
  float rotateSpeed = 0.04f;
  // Returning to the starting pose.
  bool restoreRotation = false;

  void GrabBegin(rw::Grabber& hand, rw::Collider* grabPoint) override;
  void GrabEnd(rw::Vector3 linearVelocity, rw::Vector3 angularVelocity) override;
  void EarlyEnd() override;
  void PhysicsAttach(rw::SceneObject& hand);
  void PhysicsDetach(rw::SceneObject* hand);

  void OnTriggerExit(rw::Collider& other) override;

 protected:
  void OnCreate() override;
  void OnUpdate() override;
  void OnFixedUpdate() override;

 private:
  void ShowHandModel(rw::Grabber& hand);
  bool isJoystick_ = false;  // named "Joystick" when created
};
