/*
 * Decides each frame whether the fingertip can touch anything, from the finger bone's rotation and
 * the hand's grabber.
 */
#include "hands/activate_point.h"

#include "hands/which_hand.h"
#include "platform/core/validation.h"
#include "platform/interaction/grabbable.h"
#include "platform/interaction/grabber.h"
#include "platform/physics/collider.h"

void ActivatePoint::OnCreate() {
  capsule_ = GetComponent<rw::CapsuleCollider>();
  whichHand_ = GetComponent<WhichHand>();
}

void ActivatePoint::OnStart() {
  if (pointChecker) return;
  for (rw::Transform* t = transform().parent(); t; t = t->parent()) {
    if (t->sceneObject().name() == kPointCheckerBone) {
      pointChecker = t;
      return;
    }
  }
}

void ActivatePoint::OnUpdate() {
  rw::CapsuleCollider* capsule = capsule_.get();
  if (!capsule) return;
  // The hand is named once the pointer exists; look its grabber up once per hand.
  rw::SceneObject* hand = whichHand_ ? whichHand_->handObject.get() : nullptr;
  // Compared with the hand of the last lookup, so a hand named late or changed later is picked up,
  // and a lost one clears the grabber.
  if (hand != grabberFrom_.get()) {
    grabberFrom_ = hand;
    grabber_ = hand ? hand->GetComponent<rw::Grabber>() : nullptr;
  }
  const rw::Transform* checker = pointChecker.get();
  // A turn of +30 degrees about Z gives z = 0.26 and points; -30 degrees gives -0.26. Without a
  // bone the capsule stays off.
  const bool points = checker && checker->localRotation().normalized().z > 0;
  // A hand without a grabber counts as free.
  const bool handFree = !grabber_ || grabber_->grabbedObject() == nullptr;
  const bool on = points && handFree;
  if (capsule->enabled() != on) capsule->setEnabled(on);
}

void ActivatePoint::Validate(rw::Validator& v) const {
  v.Check(GetComponent<rw::CapsuleCollider>() != nullptr, "CapsuleCollider", "is missing on the pointer");
  v.Check(GetComponent<WhichHand>() != nullptr, "WhichHand", "is missing on the pointer");
}
