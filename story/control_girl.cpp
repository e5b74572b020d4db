/*
 * Turns the tilt of the joystick into the girl's sideways run and mirrors its direction in two
 * animator flags. OnCreate looks up the flag ids once, OnUpdate moves her and passes both flags
 * through SetFlag, and Validate tests that the joystick's mount allows such a reading.
 */
#include "story/control_girl.h"

#include <algorithm>
#include <cmath>

#include "arcade/sports/game_manager.h"
#include "platform/core/validation.h"
#include "platform/media/animation.h"

void ControlGirl::OnCreate() {
  anim = GetComponent<rw::Animator>();
  // Without a controller both ids stay -1, which SetFlag skips, so she still runs but sets no
  // flags.
  if (const rw::Animator* a = anim.get(); a && a->controller()) {
    moveRightId_ = a->controller()->FindBool("moveRight");
    moveLeftId_ = a->controller()->FindBool("moveLeft");
  }
}

void ControlGirl::SetFlag(int id, bool on) {
  rw::Animator* a = anim.get();
  if (a && id >= 0 && a->GetBool(id) != on) a->SetBool(id, on);
}

void ControlGirl::OnUpdate() {
  const GameManager* game = gameManager.get();
  const rw::SceneObject* stick = joyStick.get();
  if (!game || !stick || !game->gameOn || !game->gameStart) return;
  const float q = stick->transform().rotation().z;
  const float step = kRunSpeed * time().deltaTime;
  rw::Transform& t = transform();
  const bool right = q > kTiltThreshold;
  if (right) t.Translate(rw::Vector3::right() * step);
  // Called with false too, which clears the flag once the stick is back near the centre.
  SetFlag(moveRightId_, right);
  const bool left = q < -kTiltThreshold;
  if (left) t.Translate(rw::Vector3::left() * step);
  SetFlag(moveLeftId_, left);
  rw::Vector3 p = t.localPosition();
  // Clamping after the move takes back an overshoot in the same frame: a local x of 1.403 becomes
  // 1.4.
  p.x = std::clamp(p.x, kMinX, kMaxX);
  t.setLocalPosition(p);
}

void ControlGirl::Validate(rw::Validator& v) const {
  v.Required(gameManager, "gameManager");
  v.Required(joyStick, "joyStick");
  v.Required(anim, "anim");
  if (const rw::Animator* a = anim.get())
    v.Check(a->controller() && a->controller()->FindBool("moveRight") >= 0 &&
                a->controller()->FindBool("moveLeft") >= 0,
            "anim", "needs the bools \"moveRight\" and \"moveLeft\"");
  if (const rw::SceneObject* stick = joyStick.get()) {
    const rw::Quaternion rest = stick->transform().rotation();
    v.Check(std::abs(rest.z) <= kTiltThreshold, "joyStick",
            "reads as tilted at rest (the z of its world orientation is beyond 0.05)");
    // A 15-degree sideways tilt, as a player gives it, must read beyond the threshold.
    const rw::Quaternion tilted = rest * rw::Quaternion::AngleAxis(15, rw::Vector3::forward());
    // On an unrotated mount z is sin(7.5°), about 0.13, and passes; on one turned 180 degrees
    // about Y it is 0 and fails.
    v.Check(std::abs(tilted.z) > kTiltThreshold, "joyStick",
            "its mount turns a sideways tilt out of the z of its world orientation");
  }
}
