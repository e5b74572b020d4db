#include "hands/wearing_hat.h"

#include "hands/collide_with_stuff_oculus.h"
#include "platform/interaction/grabbable.h"

void WearingHat::OnCreate() {
  grabbable_ = GetComponent<rw::Grabbable>();
}

void WearingHat::OnStart() {
  headCollider = world().Find(CollideWithStuffOculus::kHeadColliderName);
}

void WearingHat::OnUpdate() {
  rw::Grabbable* g = grabbable_.get();
  if (!g) return;
  const bool grabbed = g->isGrabbed();

  if (grabbed && grabCheck) {
    // Taken in hand: off the head (if it was on) and back to the top of the scene, where the
    // hand carries it.
    transform().SetParent(nullptr, true);
    // Only the hat that was worn frees the head: picking up another hat while one is worn
    // leaves the worn one where it is and the head taken.
    if (wearingTheHat)
      if (CollideWithStuffOculus* head =
              headCollider ? headCollider->GetComponent<CollideWithStuffOculus>() : nullptr)
        head->hatOnHead = false;
    wearingTheHat = false;
    grabCheck = false;
  }
  if (grabbed && !grabCheck) {
    if (wearingTheHat) {
      // Put on while still in the hand: the hand lets go and the hat stays on the head.
      g->throwOnRelease = false;
      g->grabbedKinematic = true;
      g->EarlyEnd();
    } else {
      g->throwOnRelease = true;
      g->grabbedKinematic = false;
    }
  }
  if (!g->isGrabbed() && !grabCheck) grabCheck = true;
}
