/*
 * Checks each frame whether the object is held and, the first time it is while the task is still
 * open, sets and saves the flag. hasBeenGrabbed stops repeated saves.
 */
#include "arcade/story/arcade_end_grab.h"

#include "arcade/story/story_flags.h"
#include "platform/interaction/grabbable.h"

void ArcadeEndGrab::OnCreate() {
  grabbable_ = GetComponent<rw::Grabbable>();
}

void ArcadeEndGrab::OnUpdate() {
  if (hasBeenGrabbed || !grabbable_ || !grabbable_->isGrabbed() || story_flags::Get(kTask)) return;
  hasBeenGrabbed = true;
  story_flags::SetAndSave({kTask});
}

void ArcadeEndGrab::Validate(rw::Validator& v) const {
  v.Check(GetComponent<rw::Grabbable>() != nullptr, "grabbable", "the object has no Grabbable");
}
