/*
 * Slides a door to a marker in a routine and then releases the prize behind it. `OpenThatDoor`
 * copies the marker's position when called, so moving the marker later has no effect on a slide
 * under way. `isMoving` keeps a second slide from running beside the first.
 */
#include "arcade/story/open_arcade_door.h"

#include <algorithm>

#include "platform/media/sound.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

void OpenArcadeDoor::OpenThatDoor() {
  if (objectectA && objectectB) StartRoutine(Slide(objectectB->transform().position()));
  if (auto* sound = GetComponent<rw::SoundSource>()) sound->Play();
}

rw::Routine OpenArcadeDoor::Slide(rw::Vector3 target) {
  if (isMoving) co_return;
  isMoving = true;
  rw::Transform& door = objectectA->transform();
  const rw::Vector3 start = door.position();
  float elapsed = 0;
  while (elapsed < kSlideSeconds) {
    // After 0.25 s the door is a quarter of the way.
    door.setPosition(rw::Vector3::Lerp(start, target, std::min(elapsed / kSlideSeconds, 1.0f)));
    co_await rw::NextFrame();
    elapsed += time().deltaTime;
  }
  // The loop ends without drawing the last step, so this puts the door exactly on the target.
  door.setPosition(target);
  isMoving = false;
  if (itsABoxCol) {
    if (keyBoxCollider) keyBoxCollider->setEnabled(true);
  } else if (diceMeshCollider) {
    diceMeshCollider->setEnabled(true);
  }
  // Comes after the collider, so the prize has its shape back when it starts to fall.
  if (diceRigidbody) diceRigidbody->setIsKinematic(false);
  if (itsARemote && buttonMonitor)
    if (auto* box = buttonMonitor->GetComponent<rw::BoxCollider>()) box->setEnabled(true);
}

void OpenArcadeDoor::Validate(rw::Validator& v) const {
  v.Required(objectectA, "objectectA");
  v.Required(objectectB, "objectectB");
  v.Required(diceRigidbody, "diceRigidbody");
  if (itsABoxCol)
    v.Required(keyBoxCollider, "keyBoxCollider");
  else
    v.Required(diceMeshCollider, "diceMeshCollider");
  if (itsARemote) v.Required(buttonMonitor, "buttonMonitor");
  v.Check(GetComponent<rw::SoundSource>() != nullptr, "sound", "the door has no sound source");
}
