#include "platform/interaction/teleport_surfaces.h"

#include "platform/physics/collider.h"

namespace rw {

namespace {

// The nearest mark of kind T from the collider's object upwards, if it is switched on. A
// disabled mark hides the ones above it: level data switches a zone by its own mark.
template <class T>
T* NearestLiveMark(const Collider& collider) {
  T* mark = collider.GetComponentInParent<T>();
  return mark && mark->isActiveAndEnabled() ? mark : nullptr;
}

}  // namespace

TeleportArea* TeleportArea::Of(const Collider& collider) {
  return NearestLiveMark<TeleportArea>(collider);
}

TeleportPrevention* TeleportPrevention::Of(const Collider& collider) {
  return NearestLiveMark<TeleportPrevention>(collider);
}

}  // namespace rw
