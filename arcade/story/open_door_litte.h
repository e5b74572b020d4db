#pragma once
// Turns an unlocked door or lid a little, so the player sees it is open: "locker_door" -1 deg
// about its own Z, "Door1Closet" -100 deg about its own Y on the first call after it is
// unlocked, anything else -10 deg about its own Y. The door turns by a normalised linear blend of
// the two orientations (not a spherical one) over `RotationDuration`, ending exactly on the target.

#include "platform/core/world.h"

class OpenDoorLitte : public rw::Behaviour {
 public:
  float RotationDuration = 0.5f;  // seconds
  bool _isRotating = false;
  bool isOpen = false;      // the closet door's large turn has happened
  bool isUnlocked = false;  // scene data

  void OpenDoorALitte();

 private:
  rw::Routine Rotate(rw::Quaternion from, rw::Quaternion to);
  rw::RoutineHandle rotation_;
};
