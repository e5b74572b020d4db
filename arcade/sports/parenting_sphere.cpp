/*
 * Grips a tagged prize while the claw animator reports "CloseIt", by reparenting its body and
 * making it kinematic. OnTriggerStay attaches through Carry; OnFixedUpdate (the claw opened) and
 * OnTriggerExit (the prize left) detach it and end in LetGo. parentOnce blocks another grip until
 * an exit clears it, while carried_ names the body whose kinematic flag still has to be restored.
 */
#include "arcade/sports/parenting_sphere.h"

#include "arcade/sports/lock_to_point3.h"
#include "core/hint_system.h"
#include "platform/core/log.h"
#include "platform/core/validation.h"
#include "platform/media/animation.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

void ParentingSphere::OnTriggerStay(rw::Collider& other) {
  if (!other.CompareTag("ClawPrize") || parentOnce || !animatorClaw || !parentObject) return;
  if (!animatorClaw->GetBool("CloseIt")) return;
  rw::SceneObject& entered = other.sceneObject();
  if (rw::Rigidbody* own = entered.GetComponent<rw::Rigidbody>()) {
    Carry(*own);
  } else if (rw::Rigidbody* found = entered.GetComponentInParent<rw::Rigidbody>()) {
    // Reached when the body sits above the collider's own object, so the name tested for the task
    // is that of the body's object, not the collider's.
    collidedRigidbody = found;
    rw::SceneObject& prize = found->sceneObject();
    Carry(*found);
    HintSystem* store = HintSystem::hintSystem.get();
    if (prize.name() == LockToPoint3::kPenguinName && store && !store->taskComplete[kPenguinTask]) {
      store->taskComplete[kPenguinTask] = true;
      store->Save();
      rw::Log("Claw machine: the pink penguin is in the claw");
    }
  }
  parentOnce = true;
}

void ParentingSphere::Carry(rw::Rigidbody& body) {
  // Has to come first: LetGo restores the previous body from carriedWasKinematic_, which is
  // overwritten below.
  LetGo();
  body.sceneObject().transform().SetParent(parentObject.get());
  // Read before the flag is forced on, so that a body that was kinematic before the grip is
  // kinematic again after it.
  carriedWasKinematic_ = body.isKinematic();
  body.setIsKinematic(true);
  carried_ = &body;
}

void ParentingSphere::LetGo() {
  rw::Rigidbody* body = carried_.get();
  // Cleared before the null test, so a second call finds nothing to restore and returns.
  carried_ = {};
  if (!body) return;
  body->setIsKinematic(carriedWasKinematic_);
  // Set after the flag is restored, so a dynamic body begins its drop from rest.
  body->setVelocity(rw::Vector3::zero());
}

void ParentingSphere::OnFixedUpdate() {
  // The claw opened: what it carried drops (and leaves the volume, which detaches it).
  if (carried_ && animatorClaw && !animatorClaw->GetBool("CloseIt")) {
    carried_->sceneObject().transform().SetParent(nullptr);
    LetGo();
  }
}

void ParentingSphere::OnTriggerExit(rw::Collider& other) {
  if (other.CompareTag("ClawPrize")) {
    rw::SceneObject& left = other.sceneObject();
    rw::Rigidbody* body = left.GetComponent<rw::Rigidbody>();
    if (!body) body = left.GetComponentInParent<rw::Rigidbody>();
    if (body) {
      body->sceneObject().transform().SetParent(nullptr);
      // The exit may belong to another prize, which must not release the one being carried.
      if (body == carried_.get()) LetGo();
    }
  }
  collidedRigidbody = {};
  parentOnce = false;
}

void ParentingSphere::Validate(rw::Validator& v) const {
  v.Required(animatorClaw, "animatorClaw");
  v.Required(parentObject, "parentObject");
  v.Check(GetComponent<rw::Collider>() != nullptr, "volume", "the grip needs a trigger volume");
}
