/*
 * Swaps hand models through a helper that skips unset references, either for both hands at once or
 * for the hand whose holder is this object's parent.
 */
#include "arcade/story/gun_pick_up.h"

#include "platform/core/log.h"
#include "platform/core/validation.h"

namespace {
void Show(const rw::Ref<rw::SceneObject>& o, bool on) {
  if (rw::SceneObject* s = o.get()) s->SetActive(on);
}
}  // namespace

void GunPickUp::MakeGunHandsYea() {
  Show(rightHand, false);
  Show(leftHand, false);
  Show(rightHandGun, true);
  Show(leftHandGun, true);
}

void GunPickUp::GunPickUpTime() {
  const rw::Transform* parent = transform().parent();
  if (!parent) return;
  const std::string& holder = parent->sceneObject().name();
  if (holder == kRightHolder) {
    Show(rightHandGun, true);
    // Found by name at the moment of the pick-up, so Validate has no reference to check.
    highlight = world().Find(kRightControllerModel);
    Show(highlight, false);
    Show(gunModel, false);
  } else if (holder == kLeftHolder) {
    highlight = world().Find(kLeftControllerModel);
    Show(highlight, false);
    Show(leftHandGun, true);
    Show(gunModel, false);
  } else {
    return;
  }
  if (rw::SceneObject* h = world().Find(kHighlighter)) world().Destroy(h);
  world().Destroy(&sceneObject());
  // `holder` refers to the parent's name, not to that of the object just destroyed.
  rw::Log("The player took the gun with the ", holder == kRightHolder ? "right" : "left", " hand");
}

void GunPickUp::Validate(rw::Validator& v) const {
  v.Required(rightHandGun, "rightHandGun");
  v.Required(leftHandGun, "leftHandGun");
  v.Required(rightHand, "rightHand");
  v.Required(leftHand, "leftHand");
  v.Required(gunModel, "gunModel");
}
