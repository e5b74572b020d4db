// Drawers: what is left in a drawer rides with it, what is taken out comes free; the simple
// variant that takes throwables on first touch.

#include "hands/attach_to_drawer.h"
#include "hands/parent_to_drawer.h"
#include "hands_fixture.h"

namespace hands_testing {
namespace {

// An open drawer in front of the player: a kinematic moving part tagged "Drawer" with an inner
// trigger volume, which slides on z.
class DrawerTest : public HandsTest {
 protected:
  void SetUp() override {
    HandsTest::SetUp();
    drawer = world().CreateObject("Drawer");
    drawer->setTag("Drawer");
    drawer->transform().setPosition({0.1f, 0.9f, 0.5f});
    // Kinematic, so contacts don't push the drawer about; it moves when SlideDrawer writes its
    // position.
    drawer->AddComponent<rw::Rigidbody>()->setIsKinematic(true);
    // A child of the drawer, so the volume slides along with it. With the drawer at (0.1, 0.9,
    // 0.5) the box spans y 0.825 to 0.975 and z 0.35 to 0.65, the bounds that the tests place
    // objects inside or outside of.
    volume = world().CreateObject("DrawerInside", &drawer->transform());
    rw::BoxCollider* box = volume->AddComponent<rw::BoxCollider>();
    box->setSize({0.4f, 0.15f, 0.3f});
    box->setIsTrigger(true);
    attach = volume->AddComponent<AttachToDrawer>();
    // The component sits on the volume but attaches things to the moving part, so the tests expect
    // the drawer's transform as parent, not the volume's.
    attach->parentObject = drawer;
  }

  // Shifts from where the drawer is now, so -0.3 followed by 0.3 brings it back to z 0.5. The two
  // steps let the move take effect before anything is checked.
  void SlideDrawer(float dz) {
    const Vector3 p = drawer->transform().position();
    drawer->transform().setPosition({p.x, p.y, p.z + dz});
    player->Steps(2);
  }

  rw::SceneObject* drawer = nullptr;
  rw::SceneObject* volume = nullptr;
  AttachToDrawer* attach = nullptr;
};

struct ContentCase {
  const char* name;
  // Goes on the object that carries the collider, which is the child when colliderOnChild is set;
  // the root then keeps its default tag.
  const char* tag;
  bool colliderOnChild;  // the grabbable's collider sits on a child object
  bool grabbable;
  bool rides;
};

class DrawerContentTest : public DrawerTest, public testing::WithParamInterface<ContentCase> {};

TEST_P(DrawerContentTest, WhatIsLeftInsideRidesOnlyIfItIsAGrabbableThatIsNoHat) {
  const ContentCase& c = GetParam();
  rw::SceneObject* thing = world().CreateObject("Thing");
  thing->transform().setPosition({0.1f, 0.9f, 0.5f});
  rw::SceneObject* shape = thing;
  if (c.colliderOnChild) shape = world().CreateObject("Shape", &thing->transform());
  shape->setTag(c.tag);
  shape->AddComponent<rw::BoxCollider>()->setSize({0.05f, 0.05f, 0.05f});
  // Without gravity the thing stays in the volume while the steps run, and a change in its z comes
  // from the drawer carrying it.
  thing->AddComponent<rw::Rigidbody>()->setUseGravity(false);
  if (c.grabbable) thing->AddComponent<rw::Grabbable>();
  player->Steps(3);

  EXPECT_EQ(thing->transform().parent() == &drawer->transform(), c.rides);
  SlideDrawer(-0.3f);
  const float z = thing->transform().position().z;
  if (c.rides)
    EXPECT_NEAR(z, 0.2f, 1e-4f) << "closed with the drawer";
  else
    EXPECT_NEAR(z, 0.5f, 1e-4f) << "left behind";
}

// Rows pair up to differ in one point: Hat is ColliderOnAChild with another tag, NoGrabbable is
// Grabbable without the component. The names become part of the test names, so they can't hold
// spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Contents, DrawerContentTest,
    testing::Values(ContentCase{"Grabbable", "Untagged", false, true, true},
                    ContentCase{"ColliderOnAChild", "Untagged", true, true, true},
                    ContentCase{"Hat", "Hat", true, true, false},
                    ContentCase{"NoGrabbable", "Untagged", false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawerTest, AHeldObjectIsTakenOnlyWhenLetGoAndComesFreeWhenLiftedOut) {
  rw::SceneObject* ball = Ball("Ball", {0.1f, 1.3f, 0.5f});
  ASSERT_TRUE(player->GrabWithRight(*ball));
  // Moves the hand so that the ball's centre, carried along, ends at the centre of the drawer.
  player->PlaceHandPoint(Hand::Right, ball->transform().position(), {0.1f, 0.9f, 0.5f});
  player->Steps(5);
  ASSERT_NEAR(ball->transform().position().y, 0.9f, 1e-3f) << "inside the drawer";
  EXPECT_NE(ball->transform().parent(), &drawer->transform()) << "the hand keeps it";

  player->ReleaseRight();
  player->Steps(2);
  EXPECT_EQ(ball->transform().parent(), &drawer->transform());
  // The hand leaves first, so the slides below show the drawer alone moving the ball: z 0.5 to 0.2
  // and back.
  player->RestHand(Hand::Right);
  SlideDrawer(-0.3f);
  EXPECT_NEAR(ball->transform().position().z, 0.2f, 1e-3f);
  SlideDrawer(0.3f);
  EXPECT_NEAR(ball->transform().position().z, 0.5f, 1e-3f);

  ASSERT_TRUE(player->GrabWithRight(*ball));
  // At y 1.4 the ball is clear of the volume's top at 0.975. Letting go there must leave it with
  // no parent, not hand it back to the drawer it was grabbed from.
  player->PlaceHandPoint(Hand::Right, ball->transform().position(), {0.1f, 1.4f, 0.5f});
  player->Steps(5);
  player->ReleaseRight();
  player->Steps(2);
  EXPECT_EQ(ball->transform().parent(), nullptr);
  SlideDrawer(-0.3f);
  EXPECT_NEAR(ball->transform().position().z, 0.5f, 1e-3f) << "no longer part of the drawer";
}

TEST_F(DrawerTest, AnObjectPushedOutOfTheVolumeIsDetached) {
  rw::SceneObject* ball = Ball("Ball", {0.1f, 0.9f, 0.5f});
  player->Steps(2);
  ASSERT_EQ(ball->transform().parent(), &drawer->transform());
  // Far past the volume's end at z 0.65, and moved with no hand involved, so leaving the volume is
  // what detaches the ball.
  ball->transform().setPosition({0.1f, 0.9f, 1.2f});
  player->Steps(2);
  EXPECT_EQ(ball->transform().parent(), nullptr);
  // Detaching ends only the parent link. The flag and the reference still point to the ball
  // afterwards, so neither tells whether it is in the drawer now.
  EXPECT_TRUE(attach->parentedToDrawer2);
  EXPECT_EQ(attach->objectToParent2.get(), ball);
  // The comparison is exact because detaching must keep the world position as it was set, without
  // even a rounding error.
  EXPECT_TRUE(ball->transform().position().ExactlyEquals({0.1f, 0.9f, 1.2f}));
}

TEST_F(DrawerTest, TheDrawersOwnHandleIsNeverParentedUnderItself) {
  // The moving part is itself grabbable (its handle drive) and its front touches the volume.
  drawer->AddComponent<rw::Grabbable>();
  // The ColliderOnAChild case shows that a collider on a child leads to the grabbable above it.
  // Here that grabbable is the drawer itself, and parenting it to itself would make a loop in the
  // hierarchy.
  rw::SceneObject* front = world().CreateObject("Front", &drawer->transform());
  front->AddComponent<rw::BoxCollider>()->setSize({0.4f, 0.15f, 0.02f});
  player->Steps(3);
  EXPECT_EQ(drawer->transform().parent(), nullptr);
  EXPECT_EQ(front->transform().parent(), &drawer->transform());
}

// The simple variant: anything tagged "Throwable" that touches it becomes its child.
struct TouchCase {
  const char* name;
  bool trigger;  // the drawer's collider is a trigger volume, else solid
  const char* tag;
  const char* how;
  bool parents;
};

class ParentToDrawerTest : public HandsTest, public testing::WithParamInterface<TouchCase> {};

TEST_P(ParentToDrawerTest, ThrowablesThatTouchItBecomeItsChildren) {
  const TouchCase& c = GetParam();
  rw::SceneObject* tray = world().CreateObject("Tray");
  tray->transform().setPosition({0.1f, 0.5f, 0.5f});
  rw::BoxCollider* box = tray->AddComponent<rw::BoxCollider>();
  box->setSize({0.5f, 0.1f, 0.5f});
  box->setIsTrigger(c.trigger);
  tray->AddComponent<ParentToDrawer>();
  // Cleared before the ball exists, so the words found below come from this ball's touch and not
  // from setting up.
  rw::log::Clear();
  // The ball falls from y 0.7 with radius 0.04 onto a tray whose top is at 0.55: a gap of 0.11 m,
  // crossed in about 0.15 s, well inside the half second played.
  rw::SceneObject* ball = Ball("Ball", {0.1f, 0.7f, 0.5f}, 0.04f, true);
  ball->setTag(c.tag);
  player->Advance(0.5);
  EXPECT_EQ(ball->transform().parent() == &tray->transform(), c.parents);
  // The tag and the kind of touch are logged for an object that is not taken too; only "parenting"
  // depends on the tag.
  EXPECT_TRUE(rw::log::Contains(c.tag));
  EXPECT_TRUE(rw::log::Contains(c.how));
  EXPECT_EQ(rw::log::Contains("parenting"), c.parents);
}

INSTANTIATE_TEST_SUITE_P(
    Touches, ParentToDrawerTest,
    testing::Values(TouchCase{"ThrowableLandsOn", false, "Throwable", "colliding", true},
                    TouchCase{"ThrowableFallsIn", true, "Throwable", "triggering", true},
                    TouchCase{"OtherLandsOn", false, "Untagged", "colliding", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hands_testing
