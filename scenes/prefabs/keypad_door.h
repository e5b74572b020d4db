#pragma once
// A door that a keypad locks, as the office and the arcade's staff rooms build it:
//
//   "<leaf>"                     OculusCircularDrive about Y at the hinge, on a body without
//     "Panel", "<leaf>Handle"    gravity; locked shut (both limits 0) until the keypad frees it
//   "<prefix>HeadFade"           trigger across the doorway, 0.3 m deep, tagged "HeadFade",
//                                DoorHeadFade (the view fades while the head is in the door)
//   "<prefix>TeleportBlock"      TeleportPrevention across the doorway, 0.8 m deep
//   "<keypad>"                   KeypadManager with its code, the door to free, the doorway's
//     "KeypadUnlock", "KeypadLock"   two volumes, its lock sounds
//     "Keys"                     the twelve fingertip keys (scenes/prefabs/keypad.h)
//
// The pieces are built one by one, so a builder keeps its own order of objects and adds what
// only its door has (the office door's glass, the closet's nudge open, a safe's contents).
// Positions are local to `parent` (world positions when it is null).

#include <string>

#include "platform/core/world.h"
#include "scenes/prefabs/keypad.h"

class KeypadManager;
class OculusCircularDrive;

namespace scenes {

struct DoorLeaf {
  std::string name;
  rw::Vector3 hinge;        // the drive's pivot
  rw::Vector3 panelOffset;  // the panel's centre from the hinge
  rw::Vector3 panelSize;
  rw::Vector3 handle;       // the grab point's centre from the hinge (a brass knob)
  rw::Color color;
};

// The leaf on its hinge drive, locked shut.
OculusCircularDrive* BuildDoorLeaf(rw::World& w, rw::Transform* parent, const DoorLeaf& leaf);

struct Doorway {
  rw::SceneObject* headFade = nullptr;
  rw::SceneObject* teleportBlock = nullptr;
};

// The doorway's head-fade volume and teleport block, `size` across (x) and high (y), both
// centred at `at`, named "<prefix>HeadFade" and "<prefix>TeleportBlock".
Doorway BuildDoorway(rw::World& w, const std::string& prefix, rw::Transform* parent, rw::Vector3 at,
                     rw::Vector2 size);

struct DoorKeypad {
  std::string name;
  rw::Vector3 position;
  rw::Quaternion rotation;  // the keys face -z of it
  const char* code;
  KeypadLook look{};
  // Swinging the freed door back shut (its drive's limit) locks it again.
  bool lockOnClose = true;
};

// The keypad that frees `door`: the manager with the code, its unlock and lock sounds, the door
// to open, the doorway's volumes when given, and its keys.
KeypadManager* BuildDoorKeypad(rw::World& w, rw::Transform* parent, const DoorKeypad& keypad,
                               OculusCircularDrive& door, const Doorway* doorway = nullptr);

}  // namespace scenes
