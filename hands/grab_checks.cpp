/*
 * Watches for the first time an object is held and records it in the progress store. At start, a
 * check whose entry is already set marks itself as grabbed, which silences the per-frame watch,
 * and some also move the object to its place. Otherwise the first held frame runs the check's own
 * action, which sets its entry before saving. Without a store, the checks that depend on one
 * change nothing.
 */
#include "hands/grab_checks.h"

#include "core/hint_system.h"
#include "platform/core/log.h"
#include "platform/interaction/grabbable.h"
#include "platform/media/achievements.h"

namespace {

// The live progress store, or null (a scene started without one).
HintSystem* Store() {
  return HintSystem::hintSystem.get();
}

// A content error (an index outside the store's tables) is logged and the check does nothing.
bool InRange(const rw::Behaviour& check, const char* field, int value, int size) {
  // Rejecting negatives here also keeps the callers' casts to size_t from wrapping into huge
  // indices.
  if (value >= 0 && value < size) return true;
  rw::LogError(check.sceneObject().path(), ": ", field, " ", value, " is outside 0..", size - 1);
  return false;
}

}  // namespace

// ---- shared -----------------------------------------------------------------------------------

void GrabCheck::OnCreate() {
  grabbable_ = GetComponent<rw::Grabbable>();
}

void GrabCheck::OnUpdate() {
  if (hasBeenGrabbed) return;
  const rw::Grabbable* g = grabbable_.get();
  if (!g || !g->isGrabbed()) return;
  // Set before the action runs, so an action that returns early, for want of a store or a valid
  // index, is not retried on every held frame.
  hasBeenGrabbed = true;
  FirstGrab();
}

void GrabCheck::MoveTo(const rw::Ref<rw::Transform>& place) {
  if (const rw::Transform* p = place.get())
    transform().SetPositionAndRotation(p->position(), p->rotation());
}

void GrabCheck::Unlock(const char* achievement) {
  world().system<rw::Achievements>().Unlock(achievement);
}

// ---- task flags -------------------------------------------------------------------------------

void CheckIfGrabbed::OnStart() {
  HintSystem* store = Store();
  if (!store || !store->taskComplete[2]) return;
  hasBeenGrabbed = true;
  MoveTo(pogsSetTransform);
}

void CheckIfGrabbed::FirstGrab() {
  HintSystem* store = Store();
  if (!store || store->taskComplete[2]) return;
  store->taskComplete[2] = true;
  store->Save();
}

void GuideGrabCheck::OnStart() {
  HintSystem* store = Store();
  // Only the watch is silenced; the object stays where the scene put it.
  if (store && store->taskComplete[9]) hasBeenGrabbed = true;
}

void GuideGrabCheck::FirstGrab() {
  HintSystem* store = Store();
  if (!store || store->taskComplete[9]) return;
  store->taskComplete[9] = true;
  store->Save();
}

void GeneralGrabCheck::OnStart() {
  HintSystem* store = Store();
  if (!store || !InRange(*this, "taskNum", taskNum, HintSystem::kTaskCount)) return;
  if (!store->taskComplete[static_cast<size_t>(taskNum)]) return;
  hasBeenGrabbed = true;
  MoveTo(pogsSetTransform);
  // Task 3 has extra state to restore when already done: its object becomes grabbable again and
  // the separate grab sphere is switched off.
  if (taskNum == 3) {
    if (rw::Grabbable* g = grabbable()) g->ignoreGrab = false;
    if (rw::SceneObject* sphere = penguinGrabSphere.get()) sphere->SetActive(false);
  }
}

void GeneralGrabCheck::FirstGrab() {
  HintSystem* store = Store();
  if (!store || !InRange(*this, "taskNum", taskNum, HintSystem::kTaskCount)) return;
  // A reference into the store, so the assignment below changes what Save then writes.
  bool& flag = store->taskComplete[static_cast<size_t>(taskNum)];
  if (flag) return;
  flag = true;
  store->Save();
}

// ---- collectibles -----------------------------------------------------------------------------

void CollectibleGrabCheck::OnStart() {
  // Shared by both collectible kinds: the virtual Entry picks the tracker, and a null from it
  // leaves the object uncollected at its scene position.
  HintSystem* store = Store();
  bool* entry = store ? Entry(*store) : nullptr;
  if (!entry || !*entry) return;
  atFinalSpot = true;
  hasBeenGrabbed = true;
  MoveTo(pogsSetTransform);
}

bool* CheckIfPogGrabbed::Entry(HintSystem& store) const {
  if (!InRange(*this, "pogNum", pogNum, HintSystem::kPieceCount)) return nullptr;
  return &store.pieceTracker[static_cast<size_t>(pogNum)];
}

void CheckIfPogGrabbed::FirstGrab() {
  HintSystem* store = Store();
  bool* entry = store ? Entry(*store) : nullptr;
  // An entry already set ends here, so neither the story tasks nor the save are repeated.
  if (!entry || *entry) return;
  // Four of the pogs also complete a story task.
  if (pogNum == 0) store->taskComplete[10] = true;
  if (pogNum == 30) store->taskComplete[11] = true;
  if (pogNum == 8) store->taskComplete[12] = true;
  if (pogNum == 11) store->taskComplete[13] = true;
  *entry = true;
  // One save covers both the story task and the entry, as both are set by now.
  store->Save();
  // Asked after the entry is set, so the pog that completes the set counts itself.
  if (store->AllPiecesInCheck()) Unlock("milkCaps");
}

bool* CheckIfTCGrabbed::Entry(HintSystem& store) const {
  if (!InRange(*this, "pogNum", pogNum, HintSystem::kTapeCount)) return nullptr;
  return &store.tapeTracker[static_cast<size_t>(pogNum)];
}

void CheckIfTCGrabbed::FirstGrab() {
  HintSystem* store = Store();
  bool* entry = store ? Entry(*store) : nullptr;
  if (!entry || *entry) return;
  *entry = true;
  store->Save();
  // As with the pogs, the card just taken must already be in the tracker for the last one to
  // unlock this.
  if (store->AllTapesPlayedCheck()) Unlock("tradingCards");
}

// Nothing is read from the store, so the unlock is requested again at the first grab of each run.
void GrabLetter::FirstGrab() {
  Unlock("arcadeName");
}
