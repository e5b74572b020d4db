/*
 * Sets the friction and restitution of a contact point when Bullet adds it. The installed hook
 * finds the collider on each side, takes its material or the default one, and merges the two
 * values by the combine modes.
 */
#include "materials.h"

#include <algorithm>

#include "bullet.h"
#include "records.h"

namespace rw::physics_detail {

namespace {

const PhysicsMaterial kDefaultMaterial{};

// The collider a wrapper stands for: its own shape's, or (for a triangle of a mesh, or a child
// of a compound) the nearest enclosing shape's.
const ColliderRec* ColliderOf(const btCollisionObjectWrapper* w) {
  for (const btCollisionObjectWrapper* at = w; at; at = at->m_parent)
    if (void* p = at->getCollisionShape()->getUserPointer()) return static_cast<ColliderRec*>(p);
  return nullptr;
}

bool CombineAtContact(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                      const btCollisionObjectWrapper* w1, int, int) {
  const ColliderRec* a = ColliderOf(w0);
  const ColliderRec* b = ColliderOf(w1);
  const PhysicsMaterial& ma = a ? a->material : kDefaultMaterial;
  const PhysicsMaterial& mb = b ? b->material : kDefaultMaterial;
  cp.m_combinedFriction = CombineMaterialValues(ma.dynamicFriction, mb.dynamicFriction,
                                                ma.frictionCombine, mb.frictionCombine);
  cp.m_combinedRestitution =
      CombineMaterialValues(ma.bounciness, mb.bounciness, ma.bounceCombine, mb.bounceCombine);
  return true;
}

}  // namespace

float CombineMaterialValues(float a, float b, PhysicsMaterialCombine modeA,
                            PhysicsMaterialCombine modeB) {
  // The mode with the larger enum value wins, so swapping the colliders changes nothing. Friction
  // 0.2 and 0.8 give 0.5 under Average and 0.16 under Multiply.
  switch (std::max(modeA, modeB)) {
    case PhysicsMaterialCombine::Average:
      return (a + b) * 0.5f;
    case PhysicsMaterialCombine::Minimum:
      return std::min(a, b);
    case PhysicsMaterialCombine::Multiply:
      return a * b;
    case PhysicsMaterialCombine::Maximum:
      return std::max(a, b);
  }
  // Reached only by a mode outside the four enumerators.
  return (a + b) * 0.5f;
}

void InstallMaterialCallback() {
  // Bullet calls the hook only for pairs in which at least one object has the
  // CF_CUSTOM_MATERIAL_CALLBACK flag.
  gContactAddedCallback = CombineAtContact;
}

}  // namespace rw::physics_detail
