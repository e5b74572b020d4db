/*
 * Plays the claw cabinet with a scripted VR player until the prize is out or the tries are used
 * up. PlayClawMachine finds the machine and its parts and hands them to a ClawScript, whose Play
 * loop alternates steering by the right hand with a button press by the left. Game time passes in
 * the Run's waits and frame steps, while the script polls the manager's flags and moving parts to
 * decide when to go on.
 */
#include "scenes/arcade/arcade_claw_autoplay.h"

#include "arcade/sports/claw_machine_manager.h"
#include "arcade/sports/lock_to_point3.h"
#include "core/hint_system.h"
#include "platform/core/log.h"
#include "platform/vr/scripted_player.h"

using rw::Quaternion;
using rw::Vector3;
using rw::vr::Hand;

namespace scenes {

namespace {

constexpr int kMaxTries = 12;
constexpr float kLean = 0.035f;  // metres the hand pushes the knob

class ClawScript {
 public:
  ClawScript(autoplay::Run& run, ClawMachineManager& claw, rw::SceneObject& knob,
             rw::SceneObject& button, rw::SceneObject& penguin)
      : run_(run), claw_(claw), knob_(knob), button_(button), penguin_(penguin) {}

  bool Play() {
    rw::vr::ScriptedPlayer& p = *run_.player();
    const rw::Transform& cabinet = claw_.transform();
    // Both points are in the cabinet's frame, so the pose fits however the cabinet is turned: the
    // gaze drops 0.6 while going 0.45 towards the machine.
    const Vector3 head = cabinet.TransformPoint({0, 1.6f, 1.35f});
    p.SetHeadPose(head, Quaternion::LookRotation(cabinet.TransformPoint({0, 1.0f, 0.9f}) - head));
    run_.Frames(2);
    run_.Step("at the claw machine");
    for (int attempt = 1; attempt <= kMaxTries; ++attempt) {
      // A win on one try ends the loop at the top of the next; a win on the last try is left to
      // the check after the loop.
      if (!claw_.penguinInMachine) break;
      if (!run_.WaitFor([&] { return claw_.canBeControled && !claw_.dropPrize; }, 20,
                        "the claw machine to take a try"))
        return false;
      const Vector3 at = claw_.transform().InverseTransformPoint(penguin_.transform().position());
      const rw::Transform* holder = penguin_.transform().parent();
      run_.Step(rw::log::Format("try ", attempt, ": steering over the pink penguin (at ", at.x, ", ",
                                at.y, ", ", at.z, holder ? ", held by the claw" : "", ")"));
      if (!SteerOverPenguin()) return false;
      p.FingertipInto(Hand::Left, button_);
      // The hook's height is its local z, which shrinks on the way down. This wait's result is not
      // tested, so the finger comes off the button and the try goes on even when time runs out.
      run_.WaitFor([&] { return claw_.hookHeight->localPosition().z <= claw_.hookHeightMin->localPosition().z; },
                   6, "the hook to reach the bottom");
      p.FingertipOut(Hand::Left);
      run_.Step("the drop button is let go at the bottom");
      if (!run_.WaitFor([&] { return claw_.canBeControled && !claw_.dropPrize; }, 20,
                        "the claw to come back to the chute"))
        return false;
      run_.Advance(2.0);  // what it let go of drops through the chute
      const HintSystem* store = HintSystem::hintSystem.get();
      run_.Step(rw::log::Format("the claw is back (tries counted: ", claw_.tryCount,
                                ", task 3 = ", store && store->taskComplete[3], ")"));
    }
    if (claw_.penguinInMachine) return run_.Fail("the penguin is still in the claw machine");
    run_.Step("the pink penguin has come out of the chute");
    return true;
  }

 private:
  // Leans the stick one way and holds it there until `done`, or for at most 4 s (the carriage
  // may be at its limit, or the play time may run out): the try goes on from wherever it got.
  bool Hold(Vector3 local, const std::function<bool()>& done) {
    rw::vr::ScriptedPlayer& p = *run_.player();
    p.MoveHand(Hand::Right, grip_ + claw_.transform().rotation() * (local * kLean));
    // 288 frames in 4 s means 72 frames a second. The test comes before each frame, so a carriage
    // already in place gets no frame of lean.
    for (int frame = 0; frame < 288 && !done() && claw_.canBeControled; ++frame) run_.Frames(1);
    p.MoveHand(Hand::Right, grip_);
    run_.Frames(6);
    return true;
  }
  // Lines up x on lrMotor first, then z on fbMotor, against the penguin's place in the cabinet's
  // frame, which is read afresh at each test. The side to lean to is picked once per axis, with a
  // margin of 0.01: from x 0.30 with the penguin at 0.10, it leans to -x until x is 0.11 or less.
  bool SteerOverPenguin() {
    rw::vr::ScriptedPlayer& p = *run_.player();
    if (!p.GrabWithRight(knob_)) return run_.Fail("could not take the claw's joystick");
    // Must be read after the grab and before the first Hold, which leans from this point and
    // returns to it.
    grip_ = p.HandPosition(Hand::Right);
    const rw::Transform& lr = claw_.lrMotor->transform();
    const rw::Transform& fb = claw_.fbMotor->transform();
    const rw::Transform& cabinet = claw_.transform();
    auto target = [&] { return cabinet.InverseTransformPoint(penguin_.transform().position()); };
    bool ok = true;
    if (lr.localPosition().x > target().x)
      ok = ok && Hold({-1, 0, 0}, [&] { return lr.localPosition().x <= target().x + 0.01f; });
    else
      ok = ok && Hold({1, 0, 0}, [&] { return lr.localPosition().x >= target().x - 0.01f; });
    if (fb.localPosition().z > target().z)
      ok = ok && Hold({0, 0, -1}, [&] { return fb.localPosition().z <= target().z + 0.01f; });
    else
      ok = ok && Hold({0, 0, 1}, [&] { return fb.localPosition().z >= target().z - 0.01f; });
    p.Release(Hand::Right);
    p.RestHand(Hand::Right);
    run_.Frames(4);
    return ok;
  }

  autoplay::Run& run_;
  ClawMachineManager& claw_;
  rw::SceneObject& knob_;
  rw::SceneObject& button_;
  rw::SceneObject& penguin_;
  Vector3 grip_;
};

}  // namespace

bool PlayClawMachine(autoplay::Run& run) {
  ClawMachineManager* claw = run.world().FindFirstOfKind<ClawMachineManager>();
  if (!claw) return run.Fail("the arcade has no claw machine");
  if (!claw->penguinInMachine) {
    run.Step("the pink penguin was won on an earlier visit");
    return true;
  }
  rw::SceneObject* knob = run.Need("ClawMachine/JoystickMount/Joystick/Knob");
  rw::SceneObject* button = run.Need("ClawMachine/ClawButton");
  rw::SceneObject* penguin = run.Need(LockToPoint3::kPenguinName);
  // ClawScript keeps references and uses the player without a check, so null has to be ruled out
  // here.
  if (!knob || !button || !penguin || !run.player())
    return run.Fail("the claw machine is missing its joystick, button or penguin");
  ClawScript script(run, *claw, *knob, *button, *penguin);
  return script.Play();
}

}  // namespace scenes
