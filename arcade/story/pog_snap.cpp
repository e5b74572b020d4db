/*
 * Trigger callbacks keep a count of the pogs inside and remember the latest one, and OnUpdate
 * reads that state to pin the pog to the spot. The pose is written again every frame while the pog
 * stays ungrabbed, so it overrides whatever moved the pog in between.
 */
#include "arcade/story/pog_snap.h"

#include "platform/interaction/grabbable.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

void PogSnap::OnTriggerEnter(rw::Collider& other) {
  if (!other.sceneObject().CompareTag(kPogTag)) return;
  snapReady = true;
  ++pogOnMe;
  whatImCollidingWith = &other.sceneObject();
  pogGrab_ = other.sceneObject().GetComponent<rw::Grabbable>();
  pogBody_ = other.sceneObject().GetComponent<rw::Rigidbody>();
}

void PogSnap::OnTriggerExit(rw::Collider& other) {
  if (!other.sceneObject().CompareTag(kPogTag)) return;
  snapReady = false;
  --pogOnMe;
}

void PogSnap::OnUpdate() {
  if (!snapReady || pogOnMe != 1) return;
  rw::SceneObject* pog = whatImCollidingWith.get();
  if (!pog) return;
  // A pog without a Grabbable counts as not held and is pinned too.
  if (const rw::Grabbable* grab = pogGrab_.get(); grab && grab->isGrabbed()) return;
  pog->transform().SetPositionAndRotation(transform().position(), transform().rotation());
  // Held at the spot: a free body would otherwise gather speed falling between frames.
  if (rw::Rigidbody* body = pogBody_.get(); body && !body->isKinematic()) {
    body->setVelocity(rw::Vector3::zero());
    body->setAngularVelocity(rw::Vector3::zero());
  }
}
