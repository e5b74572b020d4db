/*
 * Accepts one bill, seats it in the slot and unlocks the penguin. `swallowed_` is the gate for
 * both ways in: a live trigger entry, which hides the leftover objects after a wait, and a start
 * with the task already saved, which goes straight to the end state.
 */
#include "arcade/story/dollar_detection_cube.h"

#include "arcade/story/story_flags.h"
#include "platform/interaction/grabbable.h"
#include "platform/media/animation.h"
#include "platform/media/sound.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

void DollarDetectionCube::OnCreate() {
  if (!story_flags::Get(kTask)) return;
  // Also closes the slot to new bills in a restored scene.
  swallowed_ = true;
  FreePenguin();
  if (penguinInside && pogsSetTransform)
    penguinInside->transform().SetPositionAndRotation(pogsSetTransform->position(),
                                                      pogsSetTransform->rotation());
  HideObjects();
}

void DollarDetectionCube::OnTriggerEnter(rw::Collider& other) {
  rw::SceneObject& bill = other.sceneObject();
  if (swallowed_ || !bill.CompareTag(kBillTag)) return;
  // Set before the bill is moved, so another trigger entry, by this bill or a second one, stops at
  // the test above.
  swallowed_ = true;
  // Out of the hand first, so the grab's end does not throw it back out of the slot.
  if (auto* grab = bill.GetComponent<rw::Grabbable>()) grab->EarlyEnd();
  if (auto* body = bill.GetComponent<rw::Rigidbody>()) body->setIsKinematic(true);
  bill.transform().SetParent(&transform(), false);
  if (auto* box = bill.GetComponent<rw::BoxCollider>()) box->setEnabled(false);
  // The local numbers are copied as they are and count from the slot, the bill's new parent,
  // whatever parent `setTheTransform` has.
  if (const rw::Transform* at = setTheTransform.get()) {
    bill.transform().setLocalPosition(at->localPosition());
    bill.transform().setLocalEulerAngles(at->localEulerAngles());
    bill.transform().setLocalScale(at->localScale());
  }
  if (auto* anim = bill.GetComponent<rw::Animator>()) {
    anim->setEnabled(true);
    anim->Play(kInsertState);
  }
  if (auto* sound = GetComponent<rw::SoundSource>()) sound->Play();
  FreePenguin();
  // Saved now and not after the wait, so leaving during those 6 s still restores the paid state
  // next time.
  story_flags::SetAndSave({kTask});
  StartRoutine(HideAfterWait());
}

rw::Routine DollarDetectionCube::HideAfterWait() {
  co_await rw::Wait(kHideAfterSeconds);
  HideObjects();
}

void DollarDetectionCube::FreePenguin() {
  if (!penguinInside) return;
  if (auto* grab = penguinInside->GetComponent<rw::Grabbable>()) grab->ignoreGrab = false;
}

void DollarDetectionCube::HideObjects() {
  if (dropCube) dropCube->SetActive(false);
  if (moneyMoney) moneyMoney->SetActive(false);
}

void DollarDetectionCube::Validate(rw::Validator& v) const {
  v.Required(dropCube, "dropCube");
  v.Required(moneyMoney, "moneyMoney");
  v.Required(setTheTransform, "setTheTransform");
  v.Required(pogsSetTransform, "pogsSetTransform");
  v.Required(penguinInside, "penguinInside");
  v.Check(!penguinInside || penguinInside->GetComponent<rw::Grabbable>(), "penguinInside",
          "carries no Grabbable");
  v.Check(GetComponent<rw::SoundSource>() != nullptr, "sound", "the slot has no sound source");
}
