/*
 * Takes a tape into the recorder when its tagged collider enters the trigger: claims the slot,
 * ends the grab, points the progress store at the tape's save file and seats the tape under this
 * object. The tagged collider belongs to a child, and its parent is the tape itself.
 */
#include "core/vcr_collider_script.h"

#include "core/hint_system.h"
#include "core/vcr_manager.h"
#include "core/vhs_tape_save.h"
#include "hands/oculus_lock_object.h"
#include "platform/core/log.h"
#include "platform/interaction/grabbable.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

void VCRColliderScript::OnTriggerEnter(rw::Collider& other) {
  if (other.sceneObject().tag() != "VHS" || !vcrManager || vcrManager->tapeInVCR) return;
  rw::Transform* parent = other.transform().parent();
  if (!parent) return;
  rw::SceneObject& tape = parent->sceneObject();

  // Claimed before anything else, so another collider that enters is turned away by the test
  // above.
  vcrManager->tapeInVCR = true;
  other.setEnabled(false);
  if (auto* grab = tape.GetComponent<rw::Grabbable>()) grab->EarlyEnd();
  dvdParent = &tape;
  vcrManager->vhsTapeInVCR = &tape;

  if (HintSystem* store = HintSystem::hintSystem.get()) {
    if (auto* slot = tape.GetComponent<VHSTapeSave>()) {
      // The name has to be set first, because Load reads the file that saveFileName names.
      store->saveFileName = slot->saveName;
      store->Load();
    } else {
      rw::LogError(tape.path(), ": a tape without VHSTapeSave; the store keeps its save file");
    }
  }
  // Whichever tape went in last decides, so a story tape after the arcade tape is a story again.
  vcrManager->arcadeDisk = other.sceneObject().name() == "ArcadeMode";

  if (auto* lock = tape.GetComponent<OculusLockObject>()) lock->setEnabled(false);
  tape.transform().SetParent(&transform(), false);
  tape.transform().setLocalPosition(rw::Vector3::zero());
  tape.transform().setLocalRotation(rw::Quaternion::Euler(kSeatedEuler));
  // A kinematic body is not moved by forces or gravity, so the tape stays in its seat.
  if (auto* body = tape.GetComponent<rw::Rigidbody>()) body->setIsKinematic(true);
  if (auto* mesh = tape.GetComponent<rw::MeshCollider>()) mesh->setEnabled(false);
}
