/*
 * Sorts what enters the trigger by object name or tag and applies the matching effect; a mini ball
 * also starts a routine that finishes its change later through bballObject.
 */
#include "hands/remove_ignore.h"

#include "core/hint_system.h"
#include "platform/interaction/grabbable.h"
#include "platform/media/achievements.h"
#include "platform/physics/collider.h"

void RemoveIgnore::OnStart() {
  const HintSystem* store = HintSystem::hintSystem.get();
  if (store && store->taskComplete[3]) penguinIsOut = true;
}

void RemoveIgnore::OnTriggerEnter(rw::Collider& other) {
  rw::SceneObject& entered = other.sceneObject();
  if (entered.name() == "PengSphere") {
    entered.SetActive(false);
    penguinIsOut = true;
    if (ClawMachineManagerBase* manager = clawMachineManager.get())
      manager->penguinInMachine = false;
  }
  if (entered.CompareTag("ClawPrize")) {
    // The collider may sit on a child of the grabbable object, so one level up is tried, but no
    // further.
    rw::Grabbable* g = entered.GetComponent<rw::Grabbable>();
    if (!g) {
      if (rw::Transform* parent = entered.transform().parent())
        g = parent->sceneObject().GetComponent<rw::Grabbable>();
    }
    if (g) g->ignoreGrab = false;
  }
  if (entered.name() == "DreamBall") {
    world().system<rw::Achievements>().Unlock("miniBall");
    bballObject = &entered;
    StartRoutine(ChangeBallMaterial());
  }
}

rw::Routine RemoveIgnore::ChangeBallMaterial() {
  co_await rw::Wait(2.0f);
  // Fetched only after the wait, so a reference that has become empty by then is skipped.
  if (rw::SceneObject* ball = bballObject.get())
    if (rw::Collider* c = ball->GetComponent<rw::Collider>()) c->setMaterial(bballPhysicMaterial);
}
