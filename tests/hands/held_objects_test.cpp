// The game's own held objects: the joystick, the object that floats back to its point, the
// prize chute and the centre-of-mass shift.
#include <string>

#include "core/hint_system.h"
#include "hands/change_center_of_mass.h"
#include "hands/oculus_joystick_grab.h"
#include "hands/oculus_lock_object.h"
#include "hands/remove_ignore.h"
#include "platform/media/achievements.h"
#include "platform/physics/hinge_joint.h"
#include "tests/hands/drive_fixture.h"

namespace hands_testing {
namespace {

// ---- joystick ---------------------------------------------------------------------------------

class JoystickTest : public HandsTest {
 protected:
  void SetUp() override {
    // The base SetUp comes first because it builds the rig and the player, and the last line here
    // already needs the player.
    HandsTest::SetUp();
    // A stick hinged at its foot so it tilts left and right; its trigger volume surrounds the
    // knob.
    stick = world().CreateObject("Joystick");
    stick->transform().setPosition({0, 0.92f, 0.45f});
    body = stick->AddComponent<rw::Rigidbody>();
    body->setUseGravity(false);
    // A hinge about z lets the stick swing only in the x-y plane, so the tests push the hand along
    // x and read the lean from the knob's x.
    stick->AddComponent<rw::HingeJoint>()->setAxis({0, 0, 1});
    knob = world().CreateObject("Knob", &stick->transform());
    knob->transform().setLocalPosition({0, 0.2f, 0});
    knob->AddComponent<rw::SphereCollider>()->setRadius(0.025f);
    // The knob carries two spheres: the solid one of 2.5 cm, and this trigger of 9 cm, which the
    // hand can be inside without touching the knob.
    rw::SphereCollider* volume = knob->AddComponent<rw::SphereCollider>();
    volume->setRadius(0.09f);
    volume->setIsTrigger(true);
    rw::CapsuleCollider* shaft =
        world().CreateObject("Shaft", &stick->transform())->AddComponent<rw::CapsuleCollider>();
    shaft->setRadius(0.012f);
    shaft->setHeight(0.2f);
    // Half the height up from the foot, so the 0.2 m shaft spans local y 0 to 0.2 and ends at the
    // knob's centre.
    shaft->setCenter({0, 0.1f, 0});
    joystick = stick->AddComponent<OculusJoystickGrab>();
    // One frame passes with the joystick in place, so that it has started before a test grabs it
    // or reads its original pose.
    player->Frames(1);
  }

  // Plain pointers to objects the world owns; SetUp fills them anew for each test.
  rw::SceneObject* stick = nullptr;
  rw::SceneObject* knob = nullptr;
  rw::Rigidbody* body = nullptr;
  OculusJoystickGrab* joystick = nullptr;
};

TEST_F(JoystickTest, TheStickLeansTowardsTheHoldingHandWhichIsHidden) {
  ASSERT_TRUE(player->GrabWithLeft(*knob));
  EXPECT_FALSE(rig.left.model->activeSelf());
  EXPECT_FALSE(body->isKinematic());
  EXPECT_EQ(joystick->parentOfHand.get(), &rig.left.object->transform().parent()->sceneObject());
  const Vector3 before = knob->transform().position();
  player->MoveHand(Hand::Left, player->HandPosition(Hand::Left) + Vector3{0.04f, 0, 0});
  player->Advance(0.3);
  // The hand went 4 cm to the side and the knob must follow by more than half of that. The knob
  // moves on an arc and takes time to follow, so the full 4 cm is not demanded.
  EXPECT_GT(knob->transform().position().x, before.x + 0.02f);
  EXPECT_TRUE(joystick->isGrabbed());
}

TEST_F(JoystickTest, OnlyTheHoldingHandsJoystickColliderLeavingDropsTheStick) {
  ASSERT_TRUE(player->GrabWithLeft(*knob));
  // The right hand's joystick collider passes through the stick's volume and out.
  player->PlaceHandPoint(Hand::Right, rig.right.joyCollider->bounds().center,
                         knob->transform().position() + Vector3{0.03f, 0, 0});
  // Two physics steps with the collider inside let the entry register; without them, taking the
  // hand away would produce no exit to test.
  player->Steps(2);
  player->RestHand(Hand::Right);
  player->Steps(2);
  EXPECT_TRUE(joystick->isGrabbed());
  // The left hand pulls away: its collider leaves and the stick drops, grip still closed.
  player->MoveHand(Hand::Left, player->HandPosition(Hand::Left) + Vector3{0, 0.4f, -0.3f});
  // The move is 0.4 m up and 0.3 m back, 0.5 m in all, which takes the collider well clear of the
  // 9 cm volume.
  player->Steps(2);
  EXPECT_FALSE(joystick->isGrabbed());
  // The grabber has to let go too. No release was sent, so an empty hand here shows that the stick
  // ended the hold itself.
  EXPECT_EQ(grabber(Hand::Left).grabbedObject(), nullptr);
  EXPECT_TRUE(rig.left.model->activeSelf());
  EXPECT_TRUE(joystick->restoreRotation);
}

TEST_F(JoystickTest, ALetGoStickGoesBackToWhereItStarted) {
  ASSERT_TRUE(player->GrabWithLeft(*knob));
  player->MoveHand(Hand::Left, player->HandPosition(Hand::Left) + Vector3{0.05f, 0, 0});
  player->Advance(0.3);
  // Guards the checks at the end: a stick that never leaned would pass them without having gone
  // back.
  ASSERT_NE(stick->transform().rotation(), joystick->originalRotation);
  player->ReleaseLeft();
  EXPECT_TRUE(joystick->restoreRotation);
  // The return must start from rest, not carry on with the swing the hand gave it.
  EXPECT_LT(body->angularVelocity().magnitude(), 1e-3f) << "stopped when let go";
  player->RestHand(Hand::Left);
  player->Advance(6);
  EXPECT_FALSE(joystick->restoreRotation);
  EXPECT_EQ(stick->transform().rotation(), joystick->originalRotation);
  EXPECT_EQ(stick->transform().position(), joystick->originalPos);
}

TEST_F(JoystickTest, ReleasedWhileTheOverlayIsUpTheHandComesBackWithFocus) {
  ASSERT_TRUE(player->GrabWithLeft(*knob));
  player->OpenSystemOverlay();
  // Opening the overlay ends the hold at once, but the hand model stays hidden and inputReset
  // stays set until focus returns.
  EXPECT_FALSE(joystick->isGrabbed());
  EXPECT_TRUE(grabber(Hand::Left).inputReset);
  EXPECT_FALSE(rig.left.model->activeSelf());
  // The grip opens while the overlay is still up, so the closing that follows finds an open hand
  // and has to restore the model without a release of its own.
  player->SetGrip(Hand::Left, 0);
  player->CloseSystemOverlay();
  EXPECT_TRUE(rig.left.model->activeSelf());
  EXPECT_FALSE(grabber(Hand::Left).inputReset);
}

// ---- floating back to a point -----------------------------------------------------------------

class LockObjectTest : public HandsTest {
 protected:
  void SetUp() override {
    HandsTest::SetUp();
    home = world().CreateObject("TapeHome");
    home->transform().SetPositionAndRotation({0.1f, 1.0f, 0.45f}, Quaternion::Euler(0, 30, 0));
    tape = world().CreateObject("Tape");
    // The tape starts 0.3 m straight above its point, with gravity left on, so both the glide and
    // a plain fall take it downwards.
    tape->transform().setPosition({0.1f, 1.3f, 0.45f});
    tape->AddComponent<rw::BoxCollider>()->setSize({0.19f, 0.025f, 0.1f});
    body = tape->AddComponent<rw::Rigidbody>();
    body->setMass(1);
    tape->AddComponent<rw::Grabbable>();
    lock = tape->AddComponent<OculusLockObject>();
    // No frame runs after this, so a test's first Advance counts the glide from its very start.
    lock->snapTo = &home->transform();
  }

  // Placed on the point, not merely closing in on it.
  bool AtHomeExactly() const {
    // Comparing component by component lets no tolerance in: a rotation still a hair away fails,
    // and so would the same rotation with all four signs flipped.
    const Quaternion a = tape->transform().rotation(), b = home->transform().rotation();
    return tape->transform().position().ExactlyEquals(home->transform().position()) && a.x == b.x &&
           a.y == b.y && a.z == b.z && a.w == b.w;
  }

  rw::SceneObject* home = nullptr;
  rw::SceneObject* tape = nullptr;
  rw::Rigidbody* body = nullptr;
  OculusLockObject* lock = nullptr;
};

TEST_F(LockObjectTest, FromTheSceneStartItRestsAtItsPointAfterHalfTheSnapTime) {
  // The two checks bracket one second: still dynamic at 0.9 s, kinematic by 1.05 s.
  player->Advance(0.9);
  EXPECT_FALSE(body->isKinematic());
  EXPECT_LT(tape->transform().position().y, 1.3f) << "on its way";
  player->Advance(0.15);
  EXPECT_TRUE(body->isKinematic());
  EXPECT_TRUE(AtHomeExactly());
}

TEST_F(LockObjectTest, DroppedMidAirItGlidesBackAndIsKinematicThere) {
  // Long enough for the tape to arrive and turn kinematic, so the grab below has to make it
  // dynamic again.
  player->Advance(1.2);
  ASSERT_TRUE(player->GrabWithRight(*tape));
  player->Steps(1);
  EXPECT_FALSE(body->isKinematic()) << "dynamic while held";
  // Carried to the side, held still there and let go, 30 cm from its point.
  player->MoveHand(Hand::Right, player->HandPosition(Hand::Right) + Vector3{0.3f, 0.1f, 0});
  player->Steps(8);
  const Vector3 released = tape->transform().position();
  // The tape began at x 0.1 and the hand moved 0.3, so a perfect follow ends at 0.4; 2 cm of lag
  // are allowed.
  EXPECT_GT(released.x, 0.38f) << "it followed the hand";
  player->ReleaseRight();
  player->RestHand(Hand::Right);
  player->Advance(0.5);
  // In free fall it would have dropped more than a metre by now.
  EXPECT_GT(tape->transform().position().y, 0.95f);
  EXPECT_LT(tape->transform().position().x, released.x);
  // This makes 1.8 s since the release, and the tape is still gliding; the next 0.3 s carry it
  // past two seconds, about twice the time it took from the scene start.
  player->Advance(1.3);
  EXPECT_FALSE(body->isKinematic());
  player->Advance(0.3);
  EXPECT_TRUE(body->isKinematic());
  EXPECT_TRUE(AtHomeExactly());
}

TEST_F(LockObjectTest, SwitchedOffItFallsLikeAnythingElse) {
  lock->setEnabled(false);
  player->Advance(0.5);
  // Half a second of free fall is about 1.2 m, which takes the tape from 1.3 m to below 0.1 m, far
  // past its point at 1.0 m.
  EXPECT_LT(tape->transform().position().y, 0.2f);
}

// ---- prize chute ------------------------------------------------------------------------------

class ChuteTest : public HandsTest {
 protected:
  void SetUp() override {
    // Created before the base SetUp, which runs a frame, so the hint system is already there when
    // the chute starts.
    world().CreateObject("HintSystem")->AddComponent<HintSystem>();
    HandsTest::SetUp();
    managerObject = world().CreateObject("ClawMachine");
    manager = managerObject->AddComponent<ClawMachineManagerBase>();
    rw::SceneObject* o = world().CreateObject("PrizeChute");
    o->transform().setPosition({2, 0.5f, 0});
    rw::BoxCollider* box = o->AddComponent<rw::BoxCollider>();
    box->setSize({0.4f, 0.4f, 0.4f});
    box->setIsTrigger(true);
    chute = o->AddComponent<RemoveIgnore>();
    chute->clawMachineManager = manager;
    // An unusual value, so that the mini ball test can recognise this material on the ball later.
    chute->bballPhysicMaterial.bounciness = 0.9f;
    player->Frames(1);
  }

  // Something that drops into the chute: a small ball placed just inside it.
  rw::SceneObject* Drop(std::string name, rw::Transform* parent = nullptr) {
    rw::SceneObject* o = world().CreateObject(std::move(name), parent);
    // The chute's box spans y 0.3 to 0.7, so the ball overlaps it from the outset. It has no
    // rigidbody and stays there; the next physics steps report the entry.
    o->transform().setPosition({2, 0.55f, 0});
    o->AddComponent<rw::SphereCollider>()->setRadius(0.03f);
    return o;
  }

  rw::SceneObject* managerObject = nullptr;
  ClawMachineManagerBase* manager = nullptr;
  RemoveIgnore* chute = nullptr;
};

TEST_F(ChuteTest, ThePenguinLeavesTheMachine) {
  EXPECT_FALSE(chute->penguinIsOut);
  // The ball has no tag, so only its name sets it apart from the other things dropped here.
  rw::SceneObject* sphere = Drop("PengSphere");
  player->Steps(2);
  EXPECT_FALSE(sphere->activeSelf());
  EXPECT_TRUE(chute->penguinIsOut);
  EXPECT_FALSE(manager->penguinInMachine);
}

TEST_F(ChuteTest, APrizeBecomesGrabbableOnItselfOrThroughItsParent) {
  rw::SceneObject* prize = Drop("Prize");
  prize->setTag("ClawPrize");
  rw::Grabbable* own = prize->AddComponent<rw::Grabbable>();
  own->ignoreGrab = true;
  rw::SceneObject* plush = world().CreateObject("Plush");
  // Here the tagged collider is on the child and the grabbable on the parent, so the chute has to
  // look upwards to find it.
  rw::Grabbable* parents = plush->AddComponent<rw::Grabbable>();
  parents->ignoreGrab = true;
  rw::SceneObject* part = Drop("PlushCollider", &plush->transform());
  part->setTag("ClawPrize");
  player->Steps(2);
  EXPECT_FALSE(own->ignoreGrab);
  EXPECT_FALSE(parents->ignoreGrab);
}

TEST_F(ChuteTest, TheMiniBallUnlocksItsAchievementAndBouncesLater) {
  rw::SceneObject* ball = Drop("DreamBall");
  player->Steps(2);
  EXPECT_TRUE(world().system<rw::Achievements>().IsUnlocked("miniBall"));
  EXPECT_EQ(chute->bballObject.get(), ball);
  rw::Collider* collider = ball->GetComponent<rw::Collider>();
  EXPECT_FALSE(collider->hasMaterial());
  // The material comes after a delay: absent two steps after the entry, present 2.1 s later.
  player->Advance(2.1);
  ASSERT_TRUE(collider->hasMaterial());
  EXPECT_FLOAT_EQ(collider->material().bounciness, 0.9f);
}

TEST_F(ChuteTest, WithThePenguinTaskDoneTheChuteStartsWithThePenguinOut) {
  // Set before the second chute exists, because the chute takes this in as it starts, during the
  // frame below.
  HintSystem::hintSystem->taskComplete[3] = true;
  rw::SceneObject* o = world().CreateObject("SecondChute");
  RemoveIgnore* second = o->AddComponent<RemoveIgnore>();
  player->Frames(1);
  EXPECT_TRUE(second->penguinIsOut);
}

// ---- centre of mass ---------------------------------------------------------------------------

TEST_F(HandsTest, ShiftCenterOfMassMovesItToTheMarker) {
  rw::SceneObject* bat = world().CreateObject("Bat");
  bat->AddComponent<rw::BoxCollider>()->setSize({0.05f, 0.8f, 0.05f});
  rw::Rigidbody* rb = bat->AddComponent<rw::Rigidbody>();
  rw::SceneObject* marker = world().CreateObject("Heavy", &bat->transform());
  marker->transform().setLocalPosition({0, 0.3f, 0});
  ChangeCenterOfMass* shift = bat->AddComponent<ChangeCenterOfMass>();
  shift->massObject = &marker->transform();
  // Already filled in right after AddComponent, with no frame run in between.
  EXPECT_EQ(shift->rb.get(), rb);
  shift->ShiftCenterOfMass();
  EXPECT_EQ(rb->centerOfMass(), (Vector3{0, 0.3f, 0}));
}

// ---- a held control that goes away ------------------------------------------------------------

TEST_F(DriveTest, DestroyingAHeldControlGivesTheHandBackAsALetGoWould) {
  enum Kind { kDoor, kSlider, kJoystick };
  // All three rounds share one world and one right hand, so each must end with its props destroyed
  // and the hand open and at rest.
  for (Kind kind : {kDoor, kSlider, kJoystick}) {
    SCOPED_TRACE(kind == kDoor ? "door" : kind == kSlider ? "slider" : "joystick");
    rw::SceneObject* control = nullptr;
    if (kind == kDoor) {
      OculusCircularDrive* door = Door();
      GrabDoor(*door);
      control = &door->sceneObject();
    } else if (kind == kSlider) {
      OculusLinearDrive* slider = Slider();
      GrabSlider(*slider);
      control = &slider->sceneObject();
    } else {
      // Built by hand at the right side, with only the trigger sphere on the knob, which is enough
      // for a grab.
      control = world().CreateObject("Joystick");
      control->transform().setPosition({0.2f, 0.92f, 0.45f});
      control->AddComponent<rw::Rigidbody>()->setUseGravity(false);
      control->AddComponent<rw::HingeJoint>()->setAxis({0, 0, 1});
      rw::SceneObject* knob = world().CreateObject("Knob", &control->transform());
      knob->transform().setLocalPosition({0, 0.2f, 0});
      rw::SphereCollider* volume = knob->AddComponent<rw::SphereCollider>();
      volume->setRadius(0.09f);
      volume->setIsTrigger(true);
      control->AddComponent<OculusJoystickGrab>();
      player->Frames(1);
      ASSERT_TRUE(player->GrabWithRight(*knob));
    }
    ASSERT_FALSE(rig.right.model->activeSelf()) << "the glove hides while it holds";
    // The control goes while the hand still holds it; no release is sent first, so the cleanup has
    // to come from the destruction itself.
    world().Destroy(control);
    player->Frames(2);
    EXPECT_EQ(grabber(Hand::Right).grabbedObject(), nullptr);
    EXPECT_TRUE(rig.right.model->activeSelf());
    // The fingertip presses again.
    rw::SceneObject* button = Button({0.1f, 1.0f, 0.35f});
    player->Frames(1);
    player->PokeWithRight(*button);
    // A visible glove is not enough: the press counts only if the fingertip pointer works again as
    // well.
    EXPECT_EQ(button->GetComponent<TestButton>()->presses, 1);
    player->Release(Hand::Right);
    player->RestHand(Hand::Right);
    world().Destroy(button);
    player->Frames(2);
  }
}

}  // namespace
}  // namespace hands_testing
