/*
 * Runs a claw machine try as a set of flags that OnFixedUpdate reads in a fixed order. Steering
 * leads to lowering, CloseClaw then raises dropPrize, and the return carries the claw to the
 * chute. There either OpenClawInBasket or, after a wall touch, HitGlassReset finishes through
 * EndTry, which hands control back. The routines only wait and set flags or animator bools; the
 * movement itself is done in the fixed step.
 */
#include "arcade/sports/claw_machine_manager.h"

#include <charconv>
#include <cmath>

#include "arcade/sports/lock_to_point3.h"
#include "arcade/sports/parenting_sphere.h"
#include "core/hint_system.h"
#include "platform/core/log.h"
#include "platform/core/validation.h"
#include "platform/media/animation.h"
#include "platform/media/text.h"
#include "platform/physics/rigidbody.h"

namespace {

constexpr int kPenguinTask = 3;

// Moves `t` by `delta` given in its own axes.
void MoveOwn(rw::Transform& t, rw::Vector3 delta) {
  // The rotation turns the step into the parent's axes. The hook moves along its own up while its
  // limits compare local z, so its local rotation must turn up towards +z, as 90 degrees about x
  // does.
  t.setLocalPosition(t.localPosition() + t.localRotation() * delta);
}

}  // namespace

void ClawMachineManager::OnStart() {
  const HintSystem* store = HintSystem::hintSystem.get();
  // Without a store the penguin counts as still inside.
  penguinInMachine = !(store && store->taskComplete[kPenguinTask]);
  scaleChange = {0, 0.01f, 0};
  timeOutLowerClaw = false;
  dropPrize = false;
  canBeControled = true;
  timeRemaining = kPlaySeconds;
  if (timeText) timeText->reserve(sizeof(timeDigits_));
  DisplayTime(kPlaySeconds);
}

void ClawMachineManager::GrowTube() {
  if (!tubeStretcher) return;
  // Grows by 0.01 per fixed step, not per second. The test comes before the step, so from 1 it
  // takes 189 steps and stops at about 2.89, just over the limit.
  if (tubeStretcher->localScale().y < kTubeMaxScale)
    tubeStretcher->setLocalScale(tubeStretcher->localScale() + scaleChange);
}

void ClawMachineManager::LowerHook(float s) {
  GrowTube();
  MoveOwn(*hookHeight, rw::Vector3::up() * -(speed_Claw * s));
  // Remembers that lowering has begun, so that letting go of the button closes the claw.
  clawStartsDown = true;
}

void ClawMachineManager::StartPlayTime() {
  timerIsRunning = true;
}

void ClawMachineManager::OnFixedUpdate() {
  if (!lrMotor || !fbMotor || !hookHeight || !hookHeightMax || !hookHeightMin) return;
  const float s = time().deltaTime;
  rw::Transform& lr = lrMotor->transform();
  rw::Transform& fb = fbMotor->transform();
  rw::Transform& hook = *hookHeight;

  // 1. The return.
  if (dropPrize) {
    if (hook.localPosition().z < hookHeightMax->localPosition().z) {
      MoveOwn(hook, rw::Vector3::up() * (speed_Claw * s));
      if (tubeStretcher && tubeStretcher->localScale().y > 1)
        tubeStretcher->setLocalScale(tubeStretcher->localScale() - scaleChange);
    } else {
      // This flag releases the carriage: both axes wait for it, so the claw is up before it
      // travels sideways.
      arrivedInTheBasket[0] = true;
    }
    if (lr.localPosition().x >= leftLimit->localPosition().x)
      arrivedInTheBasket[1] = true;
    else if (arrivedInTheBasket[0])
      MoveOwn(lr, {returnSpeed * s, 0, 0});
    // Reached or passed on each side: a carriage standing exactly on the drop point would
    // otherwise be pushed forth and back in the same step for ever.
    const float dropZ = frontBackDropPoint->localPosition().z;
    // The flags stick once set. With the drop point at 0.5 and the carriage at 0.3, [3] is set at
    // once while the hook still rises; later the carriage moves forward, passes 0.5 and sets [2],
    // and [3] keeps it from being pushed back.
    if (fb.localPosition().z >= dropZ || arrivedInTheBasket[2])
      arrivedInTheBasket[2] = true;
    else if (arrivedInTheBasket[0])
      MoveOwn(fb, {0, 0, returnSpeed * s});
    if (fb.localPosition().z <= dropZ || arrivedInTheBasket[3])
      arrivedInTheBasket[3] = true;
    else if (arrivedInTheBasket[0])
      MoveOwn(fb, {0, 0, -returnSpeed * s});
    if (arrivedInTheBasket[0] && arrivedInTheBasket[1] && arrivedInTheBasket[2] &&
        arrivedInTheBasket[3] && !insideTheBasket) {
      // dropPrize stays up until EndTry, so without this latch each step of the routine's wait
      // would start another OpenClawInBasket.
      insideTheBasket = true;
      if (hitGlass)
        HitGlassReset();
      else
        StartRoutine(OpenClawInBasket(1));
    }
  }

  // 2. The timed-out lowering.
  if (timeOutLowerClaw) {
    if (hook.localPosition().z > hookHeightMin->localPosition().z) {
      LowerHook(s);
    } else {
      // Cleared before the routine starts, so the bottom is handled once.
      timeOutLowerClaw = false;
      canBeControled = false;
      StartRoutine(CloseClaw(1));
    }
  }

  // 3. Nothing more without control.
  if (!canBeControled) return;

  // 4. The play time.
  if (timerIsRunning) {
    if (timeRemaining > 0) {
      timeRemaining -= s;
      DisplayTime(timeRemaining);
    } else {
      // Control ends here, and the lowering in part 2 takes over from the next step.
      canBeControled = false;
      timeOutLowerClaw = true;
    }
  }

  // 5. The joystick.
  if (joyStick) {
    const rw::Quaternion r = joyStick->localRotation();
    const float step = speed * s;
    // r holds quaternion components, not degrees. The clock starts only when the carriage moves,
    // so pushing against a limit doesn't start it.
    if (lr.localPosition().x < leftLimit->localPosition().x && r.z < -kStickDeadZ) {
      MoveOwn(lr, {step, 0, 0});
      StartPlayTime();
    }
    if (lr.localPosition().x > rightLimit->localPosition().x && r.z > kStickDeadZ) {
      MoveOwn(lr, {-step, 0, 0});
      StartPlayTime();
    }
    // An r.x of -0.5 moves to the front, -0.7 to the back, and -0.6 is rest.
    if (fb.localPosition().z < frontLimit->localPosition().z && r.x > kStickForward) {
      MoveOwn(fb, {0, 0, step});
      StartPlayTime();
    }
    if (fb.localPosition().z > backLimit->localPosition().z && r.x < kStickBack) {
      MoveOwn(fb, {0, 0, -step});
      StartPlayTime();
    }
  }

  // 6. The drop button.
  if (!(hook.localPosition().z > hookHeightMin->localPosition().z)) {
    // At the bottom the claw closes even if the button is still held.
    canBeControled = false;
    StartRoutine(CloseClaw(1));
    return;
  }
  if (buttonPressed) {
    LowerHook(s);
    return;
  }

  // 7. Released after lowering.
  if (clawStartsDown && canBeControled) {
    StartRoutine(CloseClaw(1));
    canBeControled = false;
  }
}

// Control must be taken away by the caller, as this routine doesn't do it. With a waitTime of 1
// the return begins 1.5 s after the start.
rw::Routine ClawMachineManager::CloseClaw(float waitTime) {
  co_await rw::Wait(0.5f);
  CloseClawFunct();
  co_await rw::Wait(waitTime);
  dropPrize = true;
}

rw::Routine ClawMachineManager::OpenClawInBasket(float waitTime) {
  co_await rw::Wait(waitTime);
  OpenClawFunction();
  const bool carriedPenguin =
      parentingSphere && parentingSphere->collidedRigidbody &&
      parentingSphere->collidedRigidbody->sceneObject().name() == LockToPoint3::kPenguinName;
  // A try that brings the penguin leaves the count as it is; otherwise a count of 4 becomes 5 and
  // the lift follows.
  if (!carriedPenguin) ++tryCount;
  if (tryCount == kFirstLiftTry && penguinInMachine) {
    if (lockToPoint3) lockToPoint3->FirstFloatUp();
    // EndTry comes after this wait, so the machine stays without control during the lift.
    co_await rw::Wait(3.0f);
  }
  if (tryCount == kSecondLiftTry && penguinInMachine) {
    if (lockToPoint3) lockToPoint3->FirstFloatUp();
    co_await rw::Wait(5.0f);
  }
  EndTry();
}

rw::Routine ClawMachineManager::GlassHitClaw(float) {
  co_await rw::Wait(0.5f);
  dropPrize = true;
}

void ClawMachineManager::OpenClawFunction() {
  if (!animatorClaw) return;
  animatorClaw->SetBool("OpenIt", true);
  animatorClaw->SetBool("CloseIt", false);
}

void ClawMachineManager::CloseClawFunct() {
  if (!animatorClaw) return;
  animatorClaw->SetBool("OpenIt", false);
  animatorClaw->SetBool("CloseIt", true);
}

void ClawMachineManager::GlassHitClawFunc() {
  // A repeated touch restarts the wait instead of adding a second routine.
  StopRoutine(glassRoutine_);
  glassRoutine_ = StartRoutine(GlassHitClaw(0.5f));
}

void ClawMachineManager::WallTouched() {
  timerIsRunning = false;
  // Stops a timed-out lowering, which would otherwise go on and start CloseClaw at the bottom.
  timeOutLowerClaw = false;
  hitGlass = true;
  canBeControled = false;
  GlassHitClawFunc();
}

void ClawMachineManager::LiftPenguinIfDue() {
  if (!penguinInMachine || !lockToPoint3) return;
  // Used on the wall path, where EndTry follows at once and the lift doesn't hold the machine.
  if (tryCount == kFirstLiftTry || tryCount == kSecondLiftTry) lockToPoint3->FirstFloatUp();
}

void ClawMachineManager::HitGlassReset() {
  ++tryCount;
  LiftPenguinIfDue();
  EndTry();
}

void ClawMachineManager::EndTry() {
  StopRoutine(glassRoutine_);
  timerIsRunning = false;
  timeRemaining = kPlaySeconds;
  DisplayTime(kPlaySeconds);
  // Left set, this would make part 7 close the claw again as soon as control is back. The arrival
  // flags are cleared for a similar reason: the next return would count as finished at once.
  clawStartsDown = false;
  arrivedInTheBasket = {};
  canBeControled = true;
  dropPrize = false;
  insideTheBasket = false;
  hitGlass = false;
}

void ClawMachineManager::DisplayTime(float timeToDisplay) {
  if (!timeText) return;
  // Rounds up to the second in progress: 13.98 shows 14, 0.5 shows 01, and a value just below 0
  // shows 00.
  const int whole = static_cast<int>(std::floor(timeToDisplay + 1));
  char* out = timeDigits_;
  if (whole >= 0 && whole < 10) *out++ = '0';
  out = std::to_chars(out, timeDigits_ + sizeof(timeDigits_), whole).ptr;
  // The digits have no terminating zero, so the view's length marks their end.
  timeText->setText(std::string_view(timeDigits_, static_cast<size_t>(out - timeDigits_)));
}

void ClawMachineManager::Validate(rw::Validator& v) const {
  v.Required(lrMotor, "lrMotor");
  v.Required(fbMotor, "fbMotor");
  v.Required(leftLimit, "leftLimit");
  v.Required(rightLimit, "rightLimit");
  v.Required(frontLimit, "frontLimit");
  v.Required(backLimit, "backLimit");
  v.Required(frontBackDropPoint, "frontBackDropPoint");
  v.Required(animatorClaw, "animatorClaw");
  v.Required(hookHeight, "hookHeight");
  v.Required(hookHeightMax, "hookHeightMax");
  v.Required(hookHeightMin, "hookHeightMin");
  v.Required(tubeStretcher, "tubeStretcher");
  v.Required(joyStick, "joyStick");
  v.Required(timeText, "timeText");
  v.Required(lockToPoint3, "lockToPoint3");
  v.Required(parentingSphere, "parentingSphere");
  // Both the return and the joystick reach leftLimit by moving towards larger x, so the order of
  // the limits matters.
  if (leftLimit && rightLimit)
    v.Check(leftLimit->localPosition().x > rightLimit->localPosition().x, "leftLimit",
            "its x must be the larger one (the chute's side)");
  if (frontLimit && backLimit)
    v.Check(frontLimit->localPosition().z > backLimit->localPosition().z, "frontLimit",
            "its z must be the larger one");
  if (hookHeightMax && hookHeightMin)
    v.Check(hookHeightMax->localPosition().z > hookHeightMin->localPosition().z, "hookHeightMax",
            "must be above hookHeightMin");
  if (animatorClaw && animatorClaw->controller())
    v.Check(animatorClaw->controller()->FindBool("OpenIt") >= 0 &&
                animatorClaw->controller()->FindBool("CloseIt") >= 0,
            "animatorClaw", "needs the bools \"OpenIt\" and \"CloseIt\"");
  // With a returnSpeed of 0 a carriage away from the chute would never arrive, and the try would
  // not end.
  v.Check(speed > 0 && returnSpeed > 0 && speed_Claw > 0, "speed", "speeds must be above 0");
}
