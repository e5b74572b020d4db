/*
 * Drags a held dynamic body towards the hand with a damped spring instead of placing it, so it
 * still obeys its joints and collisions. A grab picks a hold point on the body, and each fixed
 * step accelerates that point towards the tracked hand until GrabEnd or a trigger exit detaches
 * it. An object named "Joystick" is then stopped and led back by OnUpdate to the world pose
 * recorded at creation.
 */
#include "hands/oculus_joystick_grab.h"

#include <algorithm>

#include "hands/rig_names.h"
#include "platform/interaction/grabber.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

void OculusJoystickGrab::OnCreate() {
  Grabbable::OnCreate();
  rigidBodies = GetComponent<rw::Rigidbody>();
  originalRotation = transform().rotation();
  originalPos = transform().position();
  isJoystick_ = sceneObject().name() == "Joystick";
}

void OculusJoystickGrab::GrabBegin(rw::Grabber& hand, rw::Collider* /*grabPoint*/) {
  // The grabber has already recorded itself and the grab point. The body stays dynamic.
  rw::Transform* parent = hand.transform().parent();
  // Without a parent there is nothing to follow: the grab stands, but no spring is attached.
  parentOfHand = parent ? &parent->sceneObject() : nullptr;
  hand.HideHandModel();
  if (rw::SceneObject* followed = parentOfHand.get()) PhysicsAttach(*followed);
}

void OculusJoystickGrab::PhysicsAttach(rw::SceneObject& hand) {
  rw::Rigidbody* body = rigidBodies.get();
  if (!body) return;
  const rw::Vector3 c = body->worldCenterOfMass();
  const rw::Vector3 h = hand.transform().position();
  const rw::Vector3 toHand = h - c;
  // The hold point lies at the hand, but at most 1 m from the centre of mass: a hand 0.3 m away is
  // used as it is, one 2.5 m away gives a point 1 m along the way.
  const rw::Vector3 point = c + toHand.normalized() * std::min(toHand.magnitude(), 1.0f);
  // Kept in the body's own space so that the point moves and turns with the body.
  holdingPoints = body->transform().InverseTransformPoint(point);
  holdingHands = &hand;
  holdingBodies = body;
}

void OculusJoystickGrab::OnFixedUpdate() {
  if (!isGrabbed()) return;
  rw::Rigidbody* body = holdingBodies.get();
  rw::SceneObject* hand = holdingHands.get();
  if (!body || !hand) return;
  const rw::Vector3 p = body->transform().TransformPoint(holdingPoints);
  const rw::Vector3 h = hand->transform().position();
  body->AddForceAtPosition((h - p) * attachForce, p, rw::ForceMode::Acceleration);
  // Opposes the point's own velocity; without it the spring would keep swinging about the hand.
  body->AddForceAtPosition(-body->GetPointVelocity(p) * attachForceDamper, p,
                           rw::ForceMode::Acceleration);
}

void OculusJoystickGrab::ShowHandModel(rw::Grabber& hand) {
  if (rw::SceneObject* model = hand.handModel.get()) model->SetActive(true);
}

void OculusJoystickGrab::GrabEnd(rw::Vector3 /*linearVelocity*/, rw::Vector3 /*angularVelocity*/) {
  if (rw::Rigidbody* body = rigidBodies.get()) body->setIsKinematic(grabbedKinematic);
  if (rw::Grabber* hand = grabbedBy()) hand->RestoreHandModel();
  // The grab is forgotten before detaching, so that PhysicsDetach does not go through EarlyEnd and
  // release the hand a second time.
  ForgetGrab();
  PhysicsDetach(holdingHands.get());
}

void OculusJoystickGrab::PhysicsDetach(rw::SceneObject* /*hand*/) {
  if (isGrabbed()) EarlyEnd();
  if (isJoystick_) {
    if (rw::Rigidbody* body = rigidBodies.get()) {
      body->setVelocity(rw::Vector3::zero());
      body->setAngularVelocity(rw::Vector3::zero());
    }
    restoreRotation = true;
  }
  holdingHands.reset();
  holdingBodies.reset();
}

void OculusJoystickGrab::EarlyEnd() {
  rw::Grabber* hand = grabbedBy();
  if (!hand) return;
  // The grabber lets go first, while this object still knows it; ForgetGrab comes last.
  hand->GetRidOfGrabbable();
  ShowHandModel(*hand);
  ForgetGrab();
}

void OculusJoystickGrab::OnTriggerExit(rw::Collider& other) {
  const rw::Grabber* hand = grabbedBy();
  if (!hand) return;
  const std::string& collider = other.sceneObject().name();
  const std::string& holder = hand->sceneObject().name();
  // Both sides must match, so the right hand's collider leaving does not break a hold by the left
  // hand.
  if ((collider == rig_names::kJoyColliderRight && holder == rig_names::kHandRight) ||
      (collider == rig_names::kJoyColliderLeft && holder == rig_names::kHandLeft))
    PhysicsDetach(holdingHands.get());
}

void OculusJoystickGrab::OnUpdate() {
  if (!isJoystick_ || !restoreRotation) return;
  rw::Transform& t = transform();
  const float factor = rw::math::Clamp01(time().time * rotateSpeed);
  t.SetPositionAndRotation(rw::Vector3::Lerp(t.position(), originalPos, factor),
                           rw::Quaternion::Slerp(t.rotation(), originalRotation, factor));
  // The flag stays set until both match exactly, so the pose is written on every update until
  // then.
  if (t.rotation() == originalRotation && t.position() == originalPos) restoreRotation = false;
}
