/*
 * Holds the base for others to switch and checks the name the stand is recognised by.
 */
#include "story/penguin_stand_change.h"

#include "platform/core/validation.h"

void PenguinStandChange::Validate(rw::Validator& v) const {
  v.Required(penguinCubeBase, "penguinCubeBase");
  v.Check(sceneObject().name() == kStandName, "name", "the stand must be named \"PenguinStand\"");
}
