#pragma once
// The girl of the falling-items cabinet's game, steered by the cabinet's joystick. Every frame
// while the game has both `gameOn` and `gameStart` set, the z component of the joystick's world
// orientation (a unit quaternion) decides: above 0.05 (a tilt of about 6 degrees) she runs along
// her own right axis at 0.2 units per second with "moveRight" set, below -0.05 along her left
// with "moveLeft" set; otherwise each flag is cleared. Her local x stays within -2.7 to 1.4.
//
// The reading is of the world orientation, so the joystick's mount must stand in the hall so
// that a sideways tilt shows in that z component (the validator checks it).

#include "platform/core/world.h"

namespace rw {
class Animator;
}
class GameManager;

class ControlGirl : public rw::Behaviour {
 public:
  static constexpr float kTiltThreshold = 0.05f;
  static constexpr float kRunSpeed = 0.2f;
  static constexpr float kMinX = -2.7f, kMaxX = 1.4f;

  rw::Ref<GameManager> gameManager;
  rw::Ref<rw::SceneObject> joyStick;
  rw::Ref<rw::Animator> anim;  // her own, taken when she is created; bools "moveRight", "moveLeft"

  void Validate(rw::Validator& v) const override;

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  void SetFlag(int id, bool on);
  int moveRightId_ = -1, moveLeftId_ = -1;
};
