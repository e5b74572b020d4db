#pragma once
// Friction and bounce of a contact point from the two colliders' materials.

#include "platform/physics/physics_material.h"

namespace rw::physics_detail {

float CombineMaterialValues(float a, float b, PhysicsMaterialCombine modeA,
                            PhysicsMaterialCombine modeB);
// Points Bullet's contact-added hook at our combiner (once per process; every world shares it).
void InstallMaterialCallback();

}  // namespace rw::physics_detail
