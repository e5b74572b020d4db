/*
 * Sends the player on to the loader's `sceneAfter`; `used` is set before the load is asked for, so
 * later trigger entries are ignored.
 */
#include "scenes/sandbox/doorway.h"

#include "platform/core/log.h"
#include "core/my_scene_loader.h"
#include "platform/core/validation.h"
#include "platform/physics/collider.h"

void Doorway::OnTriggerEnter(rw::Collider& other) {
  if (used || !loader || !other.CompareTag("ThePlayer")) return;
  used = true;
  rw::Log("Through the doorway to ", loader->sceneAfter);
  loader->LoadTry(loader->sceneAfter);
}

void Doorway::Validate(rw::Validator& v) const {
  v.Required(loader, "loader");
}
