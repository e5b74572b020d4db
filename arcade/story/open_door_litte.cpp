#include "arcade/story/open_door_litte.h"

void OpenDoorLitte::OpenDoorALitte() {
  const std::string& name = sceneObject().name();
  rw::Vector3 turn{0, -10, 0};
  if (name == "locker_door") {
    turn = {0, 0, -1};
  } else if (name == "Door1Closet" && !isOpen && isUnlocked) {
    turn = {0, -100, 0};
    isOpen = true;
  }
  const rw::Quaternion from = transform().localRotation();
  // Combined in the door's own frame.
  const rw::Quaternion to = (from * rw::Quaternion::Euler(turn)).normalized();
  // A second call while turning starts again from where the door is now.
  StopRoutine(rotation_);
  rotation_ = StartRoutine(Rotate(from, to));
}

rw::Routine OpenDoorLitte::Rotate(rw::Quaternion from, rw::Quaternion to) {
  _isRotating = true;
  float elapsed = 0;
  while (elapsed < RotationDuration) {
    transform().setLocalRotation(rw::Quaternion::Lerp(from, to, elapsed / RotationDuration));
    co_await rw::NextFrame();
    elapsed += time().deltaTime;
  }
  transform().setLocalRotation(to);
  _isRotating = false;
}
