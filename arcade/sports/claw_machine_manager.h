#pragma once
// The claw machine: a carriage steered by the cabinet's joystick, a hook lowered while the drop
// button is held, a claw that closes and carries whatever it gripped back to the prize chute.
//
//  - Scene start: `penguinInMachine` unless task 3 is done; control on; 14 s of play time.
//  - Every fixed step, in order: the return (hook up first, then the carriage to the chute on
//    each axis, stopping once it reached or passed it); the timed-out lowering; then, only while
//    `canBeControled`: the play time (it starts with the first joystick movement), the joystick,
//    the drop button, and the release after lowering.
//  - A try ends at the chute: the claw opens (`OpenClawInBasket`), the try counts unless it
//    carried the pink penguin, and the 5th and the 10th counted try (penguin still inside) lift
//    the penguin and hold the machine 3 s and 5 s. After a wall touch (`ClawCollision`) the
//    return ends in `HitGlassReset` without opening.
//  - The wall routine (`GlassHitClaw`) is held in a handle: a try's end stops it, so a late
//    wall routine never sets off a second return while the next try is steered. A wall touch
//    during a return only marks the try: it ends at the chute without the claw opening.
// Every move is along the moved object's own axes; positions are compared as local positions.

#include <array>
#include <cstdint>

#include "hands/remove_ignore.h"
#include "platform/core/maths.h"
#include "platform/core/world.h"

namespace rw {
class Animator;
class TextLabel;
}  // namespace rw
class LockToPoint3;
class ParentingSphere;

class ClawMachineManager : public ClawMachineManagerBase {
 public:
  static constexpr float kPlaySeconds = 14;
  static constexpr float kTubeMaxScale = 2.887457f;
  static constexpr int kFirstLiftTry = 5;
  static constexpr int kSecondLiftTry = 10;
  // The lever at rest: r.z within +-kStickDeadZ, r.x between kStickForward and kStickBack.
  static constexpr float kStickDeadZ = 0.04f;
  static constexpr float kStickForward = -0.56f;
  static constexpr float kStickBack = -0.64f;

  rw::Ref<rw::SceneObject> lrMotor;  // moves along its local x
  rw::Ref<rw::SceneObject> fbMotor;  // moves along its local z
  bool canBeControled = true;
  bool dropPrize = false;
  // [0] hook at the top, [1] left-right at the chute, [2]/[3] front-back at the chute.
  std::array<bool, 4> arrivedInTheBasket{};
  bool insideTheBasket = false;
  bool hitGlass = false;
  rw::Ref<rw::Transform> leftLimit, rightLimit;  // the chute lies at leftLimit (larger x)
  rw::Ref<rw::Transform> frontLimit, backLimit;  // frontLimit's z is the larger
  rw::Ref<rw::Transform> frontBackDropPoint;     // its local z: the chute's front-back place
  float speed = 0.25f;        // joystick carriage speed, units per second
  float returnSpeed = 0.3f;   // carriage speed on the way back
  float speed_Claw = 0.25f;   // hook speed
  rw::Ref<rw::Animator> animatorClaw;  // bools "OpenIt", "CloseIt"
  rw::Ref<rw::Transform> hookHeight;   // its local z is the hook's height
  rw::Ref<rw::Transform> hookHeightMax, hookHeightMin;
  bool clawStartsDown = false;
  rw::Ref<rw::Transform> tubeStretcher;
  rw::Vector3 scaleChange{0, 0.01f, 0};
  bool buttonPressed = false;
  rw::Ref<rw::Transform> joyStick;  // its local rotation is read
  rw::Ref<rw::TextLabel> timeText;
  float timeRemaining = kPlaySeconds;
  bool timerIsRunning = false;
  bool timeOutLowerClaw = false;
  int32_t tryCount = 0;
  rw::Ref<LockToPoint3> lockToPoint3;
  rw::Ref<ParentingSphere> parentingSphere;

  rw::Routine CloseClaw(float waitTime);
  rw::Routine OpenClawInBasket(float waitTime);
  // Waits 0.5 s whatever it is given, then starts the return.
  rw::Routine GlassHitClaw(float waitTime);
  void OpenClawFunction();
  void CloseClawFunct();
  // Starts GlassHitClaw (held in its handle).
  void GlassHitClawFunc();
  void HitGlassReset();
  void DisplayTime(float timeToDisplay);

  // The wall sensor's report: the claw touched the chute's wall.
  void WallTouched();

  void Validate(rw::Validator& v) const override;

 protected:
  void OnStart() override;
  void OnFixedUpdate() override;

 private:
  void EndTry();
  void GrowTube();
  void LowerHook(float s);
  void StartPlayTime();
  void LiftPenguinIfDue();
  rw::RoutineHandle glassRoutine_;
  char timeDigits_[12]{};
};
