#pragma once
// Something a hand can pick up, carry, hand over, put down and throw. The hand's Grabber
// (grabber.h) decides when a grab begins and ends; the grabbable decides what a grab does.
//
// The default grab (GrabBegin/GrabEnd here):
//  - begin: the rigid body, if any, turns kinematic; the object's pose relative to the hand is
//    kept as the hold pose; the object becomes a child of the hand object, so code that asks
//    "is this carried by a hand?" finds the hand among its ancestors;
//  - while held: the grabber carries the object to the hold pose every fixed step and after the
//    frame updates, stopping a kinematic body short of static geometry it would pass through
//    (a dynamic body, which game code may make of it while held, is driven by velocity and the
//    solver stops it). Game code that re-parents a held object under anything but the hand
//    takes over its placement: the grabber leaves it where that code puts it;
//  - end: the object goes back to the top of the scene if it still hangs under the hand, the
//    body gets `grabbedKinematic` back and, when dynamic and `throwOnRelease`, the release
//    velocities (otherwise it drops from rest).
// Drives, joysticks and the like override GrabBegin and GrabEnd to replace all of that.

#include <vector>

#include "platform/core/world.h"

namespace rw {

class Collider;
class Grabber;
class Rigidbody;

class Grabbable : public Behaviour {
 public:
  // While true no hand can take the object (story code clears it to release the object).
  bool ignoreGrab = false;
  // Whether the object keeps the hand's velocity when let go.
  bool throwOnRelease = true;
  // The kinematic state the rigid body gets back on release: the body's own state when the
  // grabbable is created; game code may change it, also while the object is held.
  bool grabbedKinematic = false;
  // The colliders a hand may take the object by, each on the object or one of its descendants.
  // Empty: every collider on the object and its descendants.
  std::vector<Ref<Collider>> grabPoints;

  bool isGrabbed() const { return grabbedBy() != nullptr; }
  // The grabber holding the object; null while free.
  Grabber* grabbedBy() const;
  // The collider the holding hand took the object by; null while free.
  Collider* grabPoint() const;
  // The object's own rigid body, if it has one.
  Rigidbody* body() const;

  // Called by the grabber once it holds the object (grabbedBy() and grabPoint() already answer).
  virtual void GrabBegin(Grabber& hand, Collider* grabPoint);
  // Called by the grabber when it lets go, with the hand's velocities at the object's centre of
  // mass (zero for a hand-over or a forced release). grabbedBy() still answers during the call.
  virtual void GrabEnd(Vector3 linearVelocity, Vector3 angularVelocity);
  // Ends the grab at once from the object's side (the holding hand lets go without a throw).
  // Nothing happens while the object is free.
  virtual void EarlyEnd();

  // True when a hand may take the object by this collider (see grabPoints).
  bool IsGrabPoint(const Collider& collider) const;

 protected:
  void OnCreate() override;
  // Switching the grabbable off, deactivating or destroying its object lets go of it.
  void OnDisable() override;

  // For overrides of GrabEnd: forgets the holding grabber and grab point. The grabber also does
  // this once GrabEnd returns.
  void ForgetGrab();

 private:
  friend class Grabber;

  Ref<Grabber> grabbedBy_;
  Ref<Collider> grabPoint_;
  mutable Ref<Rigidbody> body_;
  bool kinematicTaken_ = false;  // grabbedKinematic has been read from the body

  // The default grab's hold: the pose in the hand object's frame, and where the grabber last
  // put the object.
  bool carried_ = false;
  Vector3 holdPosition_;
  Quaternion holdRotation_;
  Vector3 carriedPosition_;
};

}  // namespace rw
