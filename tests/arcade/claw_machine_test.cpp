// The claw machine played through the cabinet's joystick and drop button: the play time, the
// button's lowering and the close-return-open round, the timed auto-drop, the wall abort and its
// held routine, the penguin's lifts at the 5th and 10th try, the grip of a prize, and the
// keyboard-driven claw.

#include "arcade/sports/claw_machine_manager.h"
#include "arcade/sports/lock_to_point3.h"
#include "arcade/sports/movimientos_claw.h"
#include "arcade/sports/parenting_sphere.h"
#include "platform/media/animation.h"
#include "platform/interaction/grabbable.h"
#include "platform/media/text.h"
#include "tests/arcade/arcade_fixture.h"

namespace arcade_testing {
namespace {

class ClawMachine : public ArcadeWorld {
 protected:
  void SetUp() override {
    Load(scene_names::kArcadeMainGame);
    claw = world().FindFirstOfKind<ClawMachineManager>();
    ASSERT_NE(claw, nullptr);
    cabinet = &claw->transform();
    const Vector3 head = cabinet->TransformPoint({0, 1.6f, 1.35f});
    player->SetHeadPose(head, Quaternion::LookRotation(cabinet->TransformPoint({0, 1.0f, 0.9f}) - head));
    Steps(2);
  }
  rw::SceneObject& Knob() { return *world().Find("ClawMachine/JoystickMount/Joystick/Knob"); }
  rw::SceneObject& Button() { return *world().Find("ClawMachine/ClawButton"); }
  LockToPoint3& Penguin() { return *world().Find("PenguinStatuePink")->GetComponent<LockToPoint3>(); }
  float Lr() const { return claw->lrMotor->transform().localPosition().x; }
  float Fb() const { return claw->fbMotor->transform().localPosition().z; }
  float Hook() const { return claw->hookHeight->localPosition().z; }
  std::string Time() const { return std::string(claw->timeText->text()); }

  // Takes the stick and leans it towards `local` (the cabinet's axes) for `seconds`.
  void Lean(Vector3 local, double seconds) {
    ASSERT_TRUE(player->GrabWithRight(Knob()));
    const Vector3 at = player->HandPosition(Hand::Right);
    player->MoveHand(Hand::Right, at + cabinet->rotation() * (local.normalized() * 0.035f));
    Seconds(seconds);
    player->MoveHand(Hand::Right, at);
    Steps(4);
    player->ReleaseRight();
    player->RestHand(Hand::Right);
    Seconds(0.5);
  }
  // Holds the drop button down for `seconds` and lets it go.
  void HoldButton(double seconds) {
    player->FingertipInto(Hand::Left, Button());
    Seconds(seconds);
    player->FingertipOut(Hand::Left);
    Steps(2);
  }
  // Waits (at most `seconds`) until the machine takes the next try.
  bool WaitReady(double seconds) {
    for (double t = 0; t < seconds; t += 0.1) {
      if (claw->canBeControled && !claw->dropPrize && !claw->clawStartsDown) return true;
      Seconds(0.1);
    }
    return claw->canBeControled;
  }

  ClawMachineManager* claw = nullptr;
  rw::Transform* cabinet = nullptr;
};

TEST_F(ClawMachine, TheStickStartsThePlayTimeAndAReleasedButtonSendsTheClawRound) {
  EXPECT_EQ(Time(), "15");
  EXPECT_TRUE(claw->penguinInMachine);
  // Lowering with the button alone runs without a time limit.
  HoldButton(0.5);
  EXPECT_FALSE(claw->timerIsRunning);
  ASSERT_TRUE(WaitReady(15));
  EXPECT_EQ(claw->tryCount, 1);

  const float lr0 = Lr();
  Lean({-1, 0, 0}, 0.2);
  EXPECT_TRUE(claw->timerIsRunning);
  EXPECT_LT(Lr(), lr0);
  EXPECT_EQ(Time(), "14");
  const float top = Hook();
  HoldButton(1.0);
  EXPECT_LT(Hook(), top - 0.15f);
  EXPECT_FALSE(claw->canBeControled);  // released after lowering: the claw closes
  Seconds(0.6);
  EXPECT_TRUE(claw->animatorClaw->GetBool("CloseIt"));
  EXPECT_FALSE(claw->dropPrize);
  Seconds(1.0);
  EXPECT_TRUE(claw->dropPrize);
  ASSERT_TRUE(WaitReady(15));
  EXPECT_TRUE(claw->animatorClaw->GetBool("OpenIt"));
  EXPECT_EQ(claw->tryCount, 2);
  EXPECT_EQ(Time(), "15");
  EXPECT_FALSE(claw->timerIsRunning);
  // The carriage waits at the chute with the hook up.
  EXPECT_GE(Lr(), claw->leftLimit->localPosition().x);
  EXPECT_GE(Fb(), claw->frontBackDropPoint->localPosition().z);
  EXPECT_GE(Hook(), claw->hookHeightMax->localPosition().z);
}

TEST_F(ClawMachine, WhenThePlayTimeRunsOutTheHookDropsByItselfAndTheClawCloses) {
  Lean({0, 0, -1}, 0.3);
  ASSERT_TRUE(claw->timerIsRunning);
  Seconds(ClawMachineManager::kPlaySeconds - 1.0);
  EXPECT_FALSE(claw->timeOutLowerClaw);
  Seconds(1.0);
  EXPECT_TRUE(claw->timeOutLowerClaw || claw->clawStartsDown);
  EXPECT_FALSE(claw->canBeControled);
  // The stick no longer steers while the hook goes down by itself.
  const float fb = Fb();
  Lean({0, 0, -1}, 0.3);
  EXPECT_FLOAT_EQ(Fb(), fb);
  ASSERT_TRUE(WaitReady(20));
  EXPECT_EQ(claw->tryCount, 1);
  EXPECT_EQ(Time(), "15");
}

TEST_F(ClawMachine, TouchingTheChuteWallAbortsTheTryWithoutOpening) {
  Lean({-1, 0, 0}, 1.0);
  ASSERT_LT(Lr(), 0.44f);  // the claw's sides reach over the chute's inner wall
  HoldButton(2.6);
  EXPECT_TRUE(claw->hitGlass);
  EXPECT_FALSE(claw->canBeControled);
  EXPECT_FALSE(claw->timerIsRunning);
  ASSERT_TRUE(WaitReady(15));
  EXPECT_EQ(claw->tryCount, 1);
  EXPECT_FALSE(claw->hitGlass);
  EXPECT_FALSE(claw->animatorClaw->GetBool("CloseIt"));  // never closed
}

TEST_F(ClawMachine, AWallTouchAtTheEndOfAReturnEndsTheTryOnceAndLeavesNoRoutineBehind) {
  Lean({-1, 0, -1}, 1.5);
  HoldButton(0.3);
  ASSERT_TRUE(WaitReady(0) == false);
  // The sensor reports a touch just before the carriage reaches the chute.
  for (int i = 0; i < 2000 && !(claw->arrivedInTheBasket[0] &&
                                Lr() > claw->leftLimit->localPosition().x - 0.03f);
       ++i)
    Steps(1);
  ASSERT_TRUE(claw->dropPrize);
  claw->WallTouched();
  ASSERT_TRUE(WaitReady(5));
  EXPECT_EQ(claw->tryCount, 1);
  // Half a second on, the wall routine would have started a second return.
  Seconds(1.5);
  EXPECT_FALSE(claw->dropPrize);
  EXPECT_TRUE(claw->canBeControled);
  EXPECT_EQ(claw->tryCount, 1);
}

TEST_F(ClawMachine, TheFifthAndTenthTriesLiftThePenguinAndHoldTheMachine) {
  const rw::Transform* second = Penguin().snapTo2.get();
  for (int tryNo = 1; tryNo <= 10; ++tryNo) {
    HoldButton(0.2);
    // From the claw opening at the chute to the machine taking the next try.
    const rw::Time& clock = world().time();
    double openedAt = -1;
    for (const double giveUp = clock.time + 20; !(claw->canBeControled && !claw->dropPrize);) {
      ASSERT_LT(clock.time, giveUp) << "try " << tryNo;
      Steps(1);
      if (openedAt < 0 && claw->insideTheBasket && claw->animatorClaw->GetBool("OpenIt")) {
        openedAt = clock.time;
        if (tryNo == 5) {
          EXPECT_FALSE(Penguin().notActive);  // on its way up
        }
      }
    }
    const double held = openedAt < 0 ? 0 : clock.time - openedAt;  // unseen: ended at once
    EXPECT_EQ(claw->tryCount, tryNo);
    EXPECT_EQ(Penguin().floatUpCounter, (tryNo >= 5) + (tryNo >= 10)) << "try " << tryNo;
    const double expected = tryNo == 5 ? 3.0 : tryNo == 10 ? 5.0 : 0.0;
    EXPECT_NEAR(held, expected, 0.05) << "try " << tryNo;
    if (tryNo == 5) {
      // It floated to its lift point and hovers there, then drops.
      EXPECT_TRUE(Penguin().hoverTime);
      EXPECT_LT(Vector3::Distance(Penguin().transform().position(), Penguin().snapTo->position()), 0.06f);
    }
    if (tryNo == 10) {
      EXPECT_EQ(Penguin().snapTo.get(), second);
    }
  }
}

TEST_F(ClawMachine, AfterThePenguinWasWonTheMachineHoldsNoPenguin) {
  store().taskComplete[3] = true;
  Load(scene_names::kArcadeMainGame);
  claw = world().FindFirstOfKind<ClawMachineManager>();
  EXPECT_FALSE(claw->penguinInMachine);
}

TEST_F(ClawMachine, AClosedClawGripsThePenguinAndATryWithItDoesNotCount) {
  // Over the penguin: steer left-right, then front-back, holding the stick until it is there.
  const Vector3 target = cabinet->InverseTransformPoint(Penguin().transform().position());
  ASSERT_TRUE(player->GrabWithRight(Knob()));
  const Vector3 at = player->HandPosition(Hand::Right);
  auto hold = [&](Vector3 local, auto done) {
    player->MoveHand(Hand::Right, at + cabinet->rotation() * (local * 0.035f));
    for (int i = 0; i < 1500 && !done(); ++i) Steps(1);
    player->MoveHand(Hand::Right, at);
    Steps(6);
  };
  hold({-1, 0, 0}, [&] { return Lr() <= target.x + 0.01f; });
  hold({0, 0, -1}, [&] { return Fb() <= target.z + 0.01f; });
  player->ReleaseRight();
  player->RestHand(Hand::Right);
  EXPECT_NEAR(Lr(), target.x, 0.04f);
  EXPECT_NEAR(Fb(), target.z, 0.04f);
  HoldButton(4.0);  // to the bottom
  Seconds(2.0);     // closed, rising
  EXPECT_TRUE(store().taskComplete[3]);
  EXPECT_EQ(claw->parentingSphere->collidedRigidbody.get(),
            world().Find("PenguinStatuePink")->GetComponent<rw::Rigidbody>());
  EXPECT_TRUE(world().Find("PenguinStatuePink")->GetComponent<rw::Rigidbody>()->isKinematic());
  ASSERT_TRUE(WaitReady(20));
  Seconds(2.0);  // let go at the chute, it drops through
  // A try that brings the penguin to the chute is not counted; the outlet makes it grabbable.
  EXPECT_FALSE(claw->penguinInMachine);
  EXPECT_EQ(claw->tryCount, 0);
  EXPECT_FALSE(world().Find("PenguinStatuePink")->GetComponent<rw::Grabbable>()->ignoreGrab);
  EXPECT_FALSE(world().Find("PenguinStatuePink")->GetComponent<rw::Rigidbody>()->isKinematic());
  EXPECT_EQ(world().Find("PenguinStatuePink")->transform().parent(), nullptr);
}

// The keyboard claw on a small rig: W/A/S/D within its limits, the space bar down, then the
// round trip to the chute corner; no key acts while its screen is off.
class KeyboardClaw : public ArcadeWorld {
 protected:
  void SetUp() override {
    Load(scene_names::kArcadeOnlyMode);
    rw::World& w = world();
    rw::SceneObject* body = w.CreateObject("KeyboardClaw");
    body->transform().setPosition({0, 2, -5});
    rw::SceneObject* hook = w.CreateObject("Gancho", &body->transform());
    hook->transform().setLocalPosition({0, -0.2f, 0});
    auto c = std::make_shared<rw::AnimatorController>();
    c->AddState("Idle", 0);
    c->AddBool("Abrir", true);
    c->AddBool("Cerrar", false);
    hook->AddComponent<rw::Animator>()->setController(c);
    auto limit = [&](const char* name, Vector3 at) {
      rw::SceneObject* o = w.CreateObject(name);
      o->transform().setPosition(at);
      return &o->transform();
    };
    screenObject = w.CreateObject("KeyboardClawScreen");
    keyClaw = body->AddComponent<MovimientosClaw>();
    keyClaw->Gancho = hook;
    keyClaw->AlturaGancho = &hook->transform();
    keyClaw->alturaMaxima = 1.8f;
    keyClaw->alturaMinima = 1.3f;
    keyClaw->speed = 0.5f;
    keyClaw->speed_Claw = 0.5f;
    keyClaw->limitadorLeft = limit("Left", {-0.5f, 2, -5});
    keyClaw->limitadorRight = limit("Right", {0.5f, 2, -5});
    keyClaw->limitadorFront = limit("Front", {0, 2, -5.5f});
    keyClaw->limitadorBack = limit("Back", {0, 2, -4.5f});
    keyClaw->screen = screenObject;
    Steps(1);
  }
  void Hold(rw::vr::Key key, double seconds) {
    player->input().PressKey(key);
    Seconds(seconds);
    player->input().ReleaseKey(key);
    Steps(1);
  }
  Vector3 At() const { return keyClaw->transform().position(); }
  MovimientosClaw* keyClaw = nullptr;
  rw::SceneObject* screenObject = nullptr;
};

TEST_F(KeyboardClaw, KeysSteerOnlyWhileTheScreenIsOnAndTheClawGoesRound) {
  screenObject->SetActive(false);
  Hold(rw::vr::Key::D, 0.5);
  EXPECT_FLOAT_EQ(At().x, 0);
  screenObject->SetActive(true);
  Hold(rw::vr::Key::D, 0.5);
  EXPECT_GT(At().x, 0.2f);
  Hold(rw::vr::Key::D, 2);
  EXPECT_LT(At().x, 0.52f);  // stops at the right limit
  Hold(rw::vr::Key::W, 0.4);
  EXPECT_GT(At().z, -5);
  Hold(rw::vr::Key::Space, 1.5);  // down to the bottom: the claw takes over
  EXPECT_FALSE(keyClaw->PuedeControlarse);
  Seconds(2.1);
  rw::Animator& hook = *keyClaw->Gancho->GetComponent<rw::Animator>();
  EXPECT_TRUE(hook.GetBool("Cerrar"));
  Seconds(2.0);
  EXPECT_TRUE(keyClaw->SoltarPremio);
  for (int i = 0; i < 3000 && !keyClaw->PuedeControlarse; ++i) Steps(1);
  EXPECT_TRUE(keyClaw->PuedeControlarse);
  EXPECT_TRUE(hook.GetBool("Abrir"));
  EXPECT_LT(At().x, -0.5f + 0.5f + 0.02f);  // at the chute corner
  EXPECT_LT(At().z, -5.5f + 0.5f + 0.02f);
}

}  // namespace
}  // namespace arcade_testing
