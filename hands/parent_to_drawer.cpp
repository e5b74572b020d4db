/*
 * Funnels solid contacts and trigger entries into one method that filters by tag and reparents the
 * object.
 */
#include "hands/parent_to_drawer.h"

#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"

void ParentToDrawer::OnContactBegin(const rw::Contact& contact) {
  if (contact.collider) Take(contact.collider->sceneObject(), "colliding");
}

void ParentToDrawer::OnTriggerEnter(rw::Collider& other) {
  Take(other.sceneObject(), "triggering");
}

// Logs each touch before filtering, so objects without the tag appear too. Parenting an ancestor
// here would close the hierarchy into a loop, hence the walk upwards.
void ParentToDrawer::Take(rw::SceneObject& other, const char* how) {
  rw::Log(other.tag());
  rw::Log(how);
  if (other.tag() != "Throwable") return;
  // Never under itself or one of its own ancestors.
  for (const rw::Transform* t = &transform(); t; t = t->parent())
    if (&t->sceneObject() == &other) return;
  rw::Log("parenting");
  other.transform().SetParent(&transform(), true);
}
