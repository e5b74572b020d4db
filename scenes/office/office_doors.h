#pragma once
// The office's two locks: the office door in the far wall (its keypad on the wall beside it,
// the "HeadFade" volume in the doorway, the circular drive that swings it by its handle, and the
// loader to the comic) and the locker against the left wall (its keypad, the head volume inside
// it, and the pogs it keeps).
//
//   "OfficeDoor"                 OculusCircularDrive about Y, hinged on the doorway's right edge;
//     "Panel", "DoorHandle"      locked at 0 deg until the code frees it to -100 (into the room)
//   "OfficeDoorHeadFade"         trigger in the doorway, tagged "HeadFade", DoorHeadFade
//   "OfficeDoorTeleportBlock"    TeleportPrevention in the doorway
//   "OfficeDoorKeypad"           KeypadManager (isOfficeDoor, isOfficeOffice, changeSceneBool)
//   "ComicLoader"                MySceneLoader, sceneAfter "ComicTemp"
//   "Locker", "locker_door"      the locker and its drive; "LockerHeadFade" inside it
//   "LockerKeypad"               KeypadManager (officLocker)

#include "platform/core/world.h"

class KeypadManager;

namespace scenes::office {

struct OfficeDoors {
  rw::Ref<KeypadManager> doorKeypad;
  rw::Ref<KeypadManager> lockerKeypad;
  rw::Ref<rw::SceneObject> door;
  rw::Ref<rw::SceneObject> locker;
};

OfficeDoors BuildDoors(rw::World& w);

}  // namespace scenes::office
