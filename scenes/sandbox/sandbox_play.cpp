#include "scenes/sandbox/sandbox_play.h"

#include <string>

#include "phone/smart_phone_manager.h"
#include "platform/core/log.h"
#include "platform/interaction/grabbable.h"
#include "platform/physics/rigidbody.h"
#include "scenes/autoplay/autoplay.h"
#include "scenes/sandbox/phone_visit.h"
#include "hands/fingertip_button.h"
#include "scenes/sandbox/sandbox_scene.h"

namespace scenes {

namespace {

using rw::Quaternion;
using rw::Vector3;
using rw::vr::Hand;

// Hands held before the chest while walking, relative to the head.
constexpr Vector3 kLeftCarry{-0.25f, -0.6f, 0.25f};
constexpr Vector3 kRightCarry{0.25f, -0.6f, 0.25f};

std::string Describe(Vector3 v) {
  return rw::log::Format("(", rw::math::Round(v.x * 100) / 100, ", ",
                         rw::math::Round(v.y * 100) / 100, ", ", rw::math::Round(v.z * 100) / 100,
                         ")");
}

bool PressTheButton(autoplay::Run& run, rw::vr::ScriptedPlayer& p) {
  rw::SceneObject* button = run.Need("Button");
  const FingertipButton* state = button ? button->GetComponent<FingertipButton>() : nullptr;
  if (!state) return run.Fail("the button is not a button");
  const int before = state->presses;
  p.PokeWithRight(*button);
  if (state->presses == before) return run.Fail("the button took no press");
  run.Step("pressed the button with the right fingertip");
  p.RestHand(Hand::Right);
  p.Advance(0.5);
  return true;
}

bool GrabAndThrowTheBall(autoplay::Run& run, rw::vr::ScriptedPlayer& p) {
  rw::SceneObject* ball = run.Need("Ball");
  if (!ball) return false;
  if (!p.GrabWithRight(*ball)) return run.Fail("the ball slipped past the hand");
  run.Step("holding the ball");
  // A quick swing forward, up and to the right: towards the right wall, clear of the doorway.
  p.ThrowWithRight({1.8f, 1.2f, 1.8f});
  p.Steps(2);
  if (const rw::Rigidbody* body = ball->GetComponent<rw::Rigidbody>())
    run.Step("threw the ball at " + Describe(body->velocity()) + " m/s");
  p.Advance(1.5);
  run.Step("the ball came down at " + Describe(ball->transform().position()));
  p.RestHand(Hand::Right);
  p.Advance(0.5);
  return true;
}

bool TeleportDownTheRoom(autoplay::Run& run, rw::vr::ScriptedPlayer& p) {
  rw::SceneObject* rig = run.Need("PlayerRig");
  if (!rig) return false;
  const Vector3 before = rig->transform().position();
  // The left hand aims to the left, in front of the counter; the stick forward aims, letting go
  // lands.
  p.MoveHand(Hand::Left, p.HandPosition(Hand::Left), Quaternion::Euler(10, -70, 0));
  p.PushStick(Hand::Left, {0, 1});
  p.Advance(0.5);
  p.CentreStick(Hand::Left);
  p.Advance(0.3);
  const Vector3 after = rig->transform().position();
  if (Vector3::Distance(before, after) < 0.5f) return run.Fail("the teleport did not move the rig");
  run.Step("after the teleport the rig stands at " + Describe(after));
  p.RestHand(Hand::Left);
  p.Advance(0.5);
  return true;
}

bool HeadsetOffAndOn(autoplay::Run& run, rw::vr::ScriptedPlayer& p) {
  p.TakeHeadsetOff();
  p.Advance(1.0);
  if (run.world().timeScale() != 0) return run.Fail("the game went on with the headset off");
  run.Step("headset off, time scale 0");
  p.PutHeadsetOn();
  p.Advance(0.2);
  if (run.world().timeScale() != 1) return run.Fail("the game did not resume");
  run.Step("headset on again, time scale 1");
  return true;
}

// The head walks to the doorway at walking pace, the hands carried along; the body follows the
// head through the door, which starts the scene change.
bool WalkThroughTheDoorway(autoplay::Run& run, rw::vr::ScriptedPlayer& p) {
  rw::SceneObject* door = run.Need("Doorway");
  rw::SceneObject* eye = run.Need("CenterEyeAnchor");
  if (!door || !eye) return false;
  run.Step("walking through the doorway");
  Vector3 head = eye->transform().position();
  const float step = static_cast<float>(p.frameSeconds);  // 1 m/s
  for (int frame = 0; frame < 12 * 72; ++frame) {
    if (run.world().activeSceneName() != kSandboxScene) return true;
    Vector3 towards = door->transform().position() - head;
    towards.y = 0;
    // Past the door's middle, keep going the same way until the loader takes over.
    if (towards.magnitude() > 0.05f) head += towards.normalized() * step;
    else head += Vector3::forward() * step;
    p.SetHeadPose(head);
    p.MoveHand(Hand::Left, head + kLeftCarry, Quaternion::identity());
    p.MoveHand(Hand::Right, head + kRightCarry, Quaternion::identity());
    p.Frames(1);
  }
  return run.Fail("the doorway did not lead on");
}

}  // namespace

bool PlaySandbox(autoplay::Run& run) {
  rw::vr::ScriptedPlayer* player = run.player();
  if (!player) return run.Fail("no player rig in the sandbox");
  rw::vr::ScriptedPlayer& p = *player;
  run.Step("standing in the sandbox");
  p.Advance(1.5);  // the scene fades in
  return PressTheButton(run, p) && GrabAndThrowTheBall(run, p) && TeleportDownTheRoom(run, p) &&
         HeadsetOffAndOn(run, p) && PlayPhoneVisit(run, PhoneVisitEnd::StayHere) &&
         WalkThroughTheDoorway(run, p);
}

bool PlaySandboxAnnex(autoplay::Run& run) {
  run.Step("arrived in the annex");
  run.Advance(1.0);
  // Out by the phone's main-menu item; the visit ends once the title screen is up.
  const SmartPhoneManager* phone = run.world().FindFirstOfKind<SmartPhoneManager>();
  if (!phone) return run.Fail("no phone in the annex");
  const std::string title = phone->mainMenuScene;
  if (!LeaveByThePhonesMainMenu(run)) return false;
  if (!run.WaitFor([&] { return run.world().activeSceneName() == title; }, 30, title))
    return false;
  run.Finish("the sandbox visit is over, back at " + title);
  return true;
}

}  // namespace scenes
