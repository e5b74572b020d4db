#include "platform/interaction/grabbable.h"

#include "platform/interaction/grabber.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace rw {

Grabber* Grabbable::grabbedBy() const {
  return grabbedBy_.get();
}
Collider* Grabbable::grabPoint() const {
  return grabPoint_.get();
}

Rigidbody* Grabbable::body() const {
  if (!body_) body_ = GetComponent<Rigidbody>();
  return body_.get();
}

void Grabbable::OnCreate() {
  if (Rigidbody* rb = body()) {
    grabbedKinematic = rb->isKinematic();
    kinematicTaken_ = true;
  }
}

void Grabbable::OnDisable() {
  Grabber* hand = grabbedBy();
  if (!hand) return;
  if (hand->sceneObject().destroyRequested()) {
    // The hand leaves the world (a scene change takes hand and object together): nothing to
    // restore.
    hand->Unlink();
    return;
  }
  // Also when the object itself goes away: the grab ends as a release does, so a drive shows
  // the hand again (or leaves that to the focus return).
  hand->GetRidOfGrabbable();
}

bool Grabbable::IsGrabPoint(const Collider& collider) const {
  if (grabPoints.empty()) return true;
  for (const Ref<Collider>& point : grabPoints)
    if (point.get() == &collider) return true;
  return false;
}

void Grabbable::GrabBegin(Grabber& hand, Collider* /*grabPoint*/) {
  Rigidbody* rb = body();
  if (rb) {
    // A body added after the grabbable was created: its state is the one to give back.
    if (!kinematicTaken_) {
      grabbedKinematic = rb->isKinematic();
      kinematicTaken_ = true;
    }
    rb->setIsKinematic(true);
  }
  Transform& t = transform();
  Transform& handTransform = hand.transform();
  holdPosition_ = handTransform.InverseTransformPoint(t.position());
  holdRotation_ = Quaternion::Inverse(handTransform.rotation()) * t.rotation();
  carriedPosition_ = t.position();
  carried_ = true;
  t.SetParent(&handTransform, true);
}

void Grabbable::GrabEnd(Vector3 linearVelocity, Vector3 angularVelocity) {
  Grabber* hand = grabbedBy();
  carried_ = false;
  Transform& t = transform();
  if (hand && t.parent() == &hand->transform() && !sceneObject().destroyRequested())
    t.SetParent(nullptr, true);
  if (Rigidbody* rb = body()) {
    rb->setIsKinematic(grabbedKinematic);
    if (!grabbedKinematic) {
      const bool keep = throwOnRelease;
      rb->setVelocity(keep ? linearVelocity : Vector3::zero());
      rb->setAngularVelocity(keep ? angularVelocity : Vector3::zero());
    }
  }
  ForgetGrab();
}

void Grabbable::EarlyEnd() {
  if (Grabber* hand = grabbedBy()) hand->GetRidOfGrabbable();
}

void Grabbable::ForgetGrab() {
  grabbedBy_.reset();
  grabPoint_.reset();
}

}  // namespace rw
