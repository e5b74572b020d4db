/*
 * Switches a stand's base from the trigger callbacks. Both go through ShowBase, which takes the
 * base from the stand that crossed the volume, so the volume holds no reference to it.
 */
#include "story/penguin_detection_collider.h"

#include "platform/core/validation.h"
#include "platform/physics/collider.h"
#include "story/penguin_stand_change.h"

void PenguinDetectionCollider::ShowBase(rw::Collider& other, bool on) {
  rw::SceneObject& o = other.sceneObject();
  // The match is exact, so a stand under another name is ignored; PenguinStandChange checks its
  // own name in Validate for this reason.
  if (o.name() != PenguinStandChange::kStandName) return;
  if (const PenguinStandChange* stand = o.GetComponent<PenguinStandChange>())
    if (rw::SceneObject* base = stand->penguinCubeBase.get()) base->SetActive(on);
}

void PenguinDetectionCollider::OnTriggerEnter(rw::Collider& other) { ShowBase(other, true); }
void PenguinDetectionCollider::OnTriggerExit(rw::Collider& other) { ShowBase(other, false); }

void PenguinDetectionCollider::Validate(rw::Validator& v) const {
  const rw::Collider* volume = GetComponent<rw::Collider>();
  v.Check(volume && volume->isTrigger(), "volume", "the stand's place needs a trigger volume");
}
