/*
 * Keeps a running count from enter and exit events; both must filter by the same tag, or the count
 * drifts.
 */
#include "arcade/story/bill_collector.h"

#include "platform/media/achievements.h"
#include "platform/physics/collider.h"

void BillCollector::OnTriggerEnter(rw::Collider& other) {
  if (!other.sceneObject().CompareTag(kBillTag)) return;
  ++billCounter;
  // A tenth bill asks for nothing more.
  if (billCounter == kBillsForAchievement) world().system<rw::Achievements>().Unlock(kAchievement);
}

void BillCollector::OnTriggerExit(rw::Collider& other) {
  if (!other.sceneObject().CompareTag(kBillTag)) return;
  --billCounter;
}
