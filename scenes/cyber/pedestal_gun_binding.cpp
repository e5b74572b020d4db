/*
 * Polls the gun each frame until a hand holds it, then runs the hand-over once and switches itself
 * off. An early return leaves the component enabled, so a hand whose holder isn't found is tried
 * again on the next frame.
 */
#include "scenes/cyber/pedestal_gun_binding.h"

#include "arcade/story/gun_pick_up.h"
#include "hands/rig_names.h"
#include "platform/core/validation.h"
#include "platform/interaction/grabbable.h"
#include "platform/interaction/grabber.h"

void PedestalGunBinding::OnUpdate() {
  rw::Grabbable* g = gun.get();
  GunPickUp* pick = pickUp.get();
  if (!g || !pick || !g->isGrabbed()) return;
  rw::Transform& hand = g->grabbedBy()->transform();
  const bool right = hand.sceneObject().name() == rig_names::kHandRight;
  rw::Transform* holder = hand.Find(right ? GunPickUp::kRightHolder : GunPickUp::kLeftHolder);
  if (!holder) return;
  g->transform().SetParent(holder, true);
  pick->GunPickUpTime();
  setEnabled(false);
}

void PedestalGunBinding::Validate(rw::Validator& v) const {
  v.Required(gun, "gun");
  v.Required(pickUp, "pickUp");
}
