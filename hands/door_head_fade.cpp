/*
 * Switches a door volume's head blackout on or off purely by rewriting its tag.
 */
#include "hands/door_head_fade.h"

void DoorHeadFade::AddHeadFade() {
  sceneObject().setTag(kHeadFadeTag);
}

void DoorHeadFade::RemoveHeadFade() {
  sceneObject().setTag("Untagged");
}
