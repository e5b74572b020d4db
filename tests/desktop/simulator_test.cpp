// The simulated headset: keys, mouse and gamepad reach the game as a headset's poses, buttons
// and focus would, through the real frame loop.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/collider.h"
#include "platform/vr/camera_rig.h"
#include "platform/vr/vr_device.h"
#include "platform/vr/vr_input.h"
#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/render_scene.h"

namespace desktop_testing {
namespace {

using rw::Vector3;
using rw::vr::Axis2D;
using rw::vr::Button;
using rw::vr::Controller;
using rw::vr::Hand;
using rw::vr::Key;

class SimulatorTest : public DesktopTest {
 protected:
  void SetUp() override {
    scene_ = BuildBoxOnFloor(world());
    Open();
    Frames(1);
  }
  rw::vr::CameraRig& rig() { return *world().FindFirstOfKind<rw::vr::CameraRig>(); }
  rw::Transform& eye() { return *rig().centerEyeAnchor; }
  rw::vr::VrInput& input() { return world().system<rw::vr::VrInput>(); }
  rw::vr::VrDevice& device() { return world().system<rw::vr::VrDevice>(); }

  RenderScene scene_;
};

TEST_F(SimulatorTest, KeysWalkAndRaiseTheHeadAndTheMouseTurnsIt) {
  const Vector3 start = eye().position();
  Hold(Key::W);
  Advance(1.0);
  Hold(Key::W, false);
  Frames(1);
  EXPECT_NEAR(eye().position().z - start.z, 1.5f, 0.05f);
  EXPECT_NEAR(eye().position().x, start.x, 1e-4f);

  Hold(Key::E);
  Advance(0.5);
  Hold(Key::E, false);
  Frames(1);
  EXPECT_NEAR(eye().position().y - start.y, 0.75f, 0.05f);

  // Right button held: the mouse turns the head (0.15 degrees a pixel), the hand stays put.
  controls().rightButton = true;
  controls().lookDelta = {100, 0};
  Frames(1);
  controls().rightButton = false;
  Frames(1);
  EXPECT_NEAR(eye().eulerAngles().y, 15.0f, 0.01f);
  EXPECT_EQ(device().modelName(), "Desktop Simulator");
}

struct KeyCase {
  Key key;
  Button button;
  Controller controller;
};

TEST_F(SimulatorTest, FaceButtonsTriggerAndStickClickReachTheControllers) {
  const KeyCase cases[] = {
      {Key::Digit1, Button::One, Controller::RTouch},   // A
      {Key::Digit2, Button::Two, Controller::RTouch},   // B
      {Key::Digit3, Button::One, Controller::LTouch},   // X
      {Key::Digit4, Button::Two, Controller::LTouch},   // Y
      {Key::Digit3, Button::Three, Controller::Touch},  // X through the pair
      {Key::T, Button::PrimaryIndexTrigger, Controller::RTouch},
      {Key::C, Button::PrimaryThumbstick, Controller::RTouch},
      {Key::RightArrow, Button::PrimaryThumbstickRight, Controller::RTouch},
  };
  for (const KeyCase& c : cases) {
    Hold(c.key);
    Frames(1);
    EXPECT_TRUE(input().GetDown(c.button, c.controller)) << static_cast<int>(c.key);
    Hold(c.key, false);
    Frames(1);
    EXPECT_FALSE(input().Get(c.button, c.controller)) << static_cast<int>(c.key);
  }
  Hold(Key::UpArrow);
  Frames(1);
  EXPECT_NEAR(input().GetAxis2D(Axis2D::PrimaryThumbstick, Controller::RTouch).y, 1.0f, 1e-6f);
  EXPECT_NEAR(input().GetAxis2D(Axis2D::PrimaryThumbstick, Controller::LTouch).y, 0.0f, 1e-6f);
  // The simulator's keys are its own: the game's development keyboard never sees them.
  EXPECT_FALSE(input().GetKey(Key::UpArrow));
}

TEST_F(SimulatorTest, TheSimulatorsKeysNeverReachTheGameUntilF2GivesItTheKeyboard) {
  const Vector3 start = eye().position();
  // Walking is the simulator's: the game sees no W. A key the simulator does not use is the
  // game's.
  Hold(Key::W);
  Hold(Key::K);
  Frames(10);
  EXPECT_GT(eye().position().z - start.z, 0.1f);
  EXPECT_FALSE(input().GetKey(Key::W));
  EXPECT_TRUE(input().GetKey(Key::K));
  Hold(Key::W, false);
  Hold(Key::K, false);
  Frames(1);

  // F2: every key goes to the game; W no longer walks, Tab no longer switches hands.
  Tap(Key::F2);
  EXPECT_TRUE(backend().gameKeyboard());
  const Vector3 parked = eye().position();
  Hold(Key::W);
  Frames(1);
  EXPECT_TRUE(input().GetKeyDown(Key::W));
  Frames(9);
  EXPECT_NEAR(Vector3::Distance(eye().position(), parked), 0.0f, 1e-5f);
  Hold(Key::W, false);
  Tap(Key::Tab);
  EXPECT_EQ(backend().activeHand(), Hand::Right);
  EXPECT_FALSE(input().GetKey(Key::F2));  // the switch itself stays the simulator's
  // The mouse still drives the hand: a grip works in either mode.
  controls().leftButton = true;
  Frames(1);
  EXPECT_TRUE(input().Get(Button::PrimaryHandTrigger, Controller::RTouch));
  controls().leftButton = false;

  // F2 again: back to walking.
  Tap(Key::F2);
  EXPECT_FALSE(backend().gameKeyboard());
  Hold(Key::W);
  Frames(10);
  EXPECT_GT(eye().position().z - parked.z, 0.1f);
  EXPECT_FALSE(input().GetKey(Key::W));
}

// The window's own events, posted as a player's keyboard and mouse would send them.
class TapTest : public DesktopTest {
 protected:
  void SetUp() override {
    BuildBoxOnFloor(world());
    rw::DesktopOptions o = SmallWindow();
    o.readInput = true;
    Open(o);
    Frames(1);
  }
  static void Post(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  // Down and up again before the next frame: quicker than one frame.
  static void QuickTap(SDL_Scancode code) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = code;
    Post(e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    Post(e);
  }
  static void QuickClick() {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    Post(e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    Post(e);
  }
  rw::vr::VrInput& input() { return world().system<rw::vr::VrInput>(); }
};

TEST_F(TapTest, EveryTapWithinOneFrameCountsAsOnePress) {
  int presses = 0;
  for (int i = 0; i < 10; ++i) {
    QuickTap(SDL_SCANCODE_K);
    Frames(1);
    presses += input().GetKeyDown(Key::K) ? 1 : 0;
    Frames(1);
    EXPECT_FALSE(input().GetKey(Key::K)) << "a tap is let go on the next frame";
  }
  EXPECT_EQ(presses, 10);

  // The simulator's keys latch too: a quick Tab switches the hand.
  QuickTap(SDL_SCANCODE_TAB);
  Frames(1);
  EXPECT_EQ(backend().activeHand(), Hand::Left);

  // So does the mouse: a quick click grips for one frame.
  QuickClick();
  Frames(1);
  EXPECT_TRUE(input().GetDown(Button::PrimaryHandTrigger, Controller::LTouch));
  Frames(1);
  EXPECT_FALSE(input().Get(Button::PrimaryHandTrigger, Controller::LTouch));

  // While the hand grips, the mouse keeps moving it past the window's edge; letting go brings the
  // cursor back inside.
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  press.button.state = SDL_PRESSED;
  Post(press);
  Frames(2);
  for (int i = 0; i < 4; ++i) {
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.xrel = 200;
    move.motion.x = backend().viewWidth() - 1;  // the real cursor stops at the edge
    Post(move);
  }
  Frames(1);
  EXPECT_GT(controls().mouse.x, static_cast<float>(backend().viewWidth()) + 100);
  SDL_Event letGo = press;
  letGo.type = SDL_MOUSEBUTTONUP;
  letGo.button.state = SDL_RELEASED;
  Post(letGo);
  Frames(2);
  EXPECT_LE(controls().mouse.x, static_cast<float>(backend().viewWidth()));

  // A key held across frames stays held until its release arrives.
  SDL_Event down{};
  down.type = SDL_KEYDOWN;
  down.key.state = SDL_PRESSED;
  down.key.keysym.scancode = SDL_SCANCODE_L;
  Post(down);
  Frames(3);
  EXPECT_TRUE(input().GetKey(Key::L));
  SDL_Event up = down;
  up.type = SDL_KEYUP;
  up.key.state = SDL_RELEASED;
  Post(up);
  Frames(1);
  EXPECT_FALSE(input().GetKey(Key::L));
}

TEST_F(SimulatorTest, CtrlAndTheMouseTurnTheWristWhileTheHandStaysPut) {
  controls().mouse = {160, 120};
  Frames(2);
  rw::Transform& hand = *rig().rightHandAnchor;
  const Vector3 forward = hand.forward();
  const Vector3 tip = hand.position() + hand.rotation() * Vector3(-0.03f, 0, 0.115f);
  // Ctrl held: the mouse's movement turns the wrist (0.3 degrees a pixel) about the fingertip.
  Hold(Key::LeftControl);
  controls().wristDelta = {150, 0};
  Frames(1);
  controls().wristDelta = {};
  Hold(Key::LeftControl, false);
  Frames(1);
  const float turned = std::acos(std::clamp(Vector3::Dot(forward, hand.forward()), -1.0f, 1.0f));
  EXPECT_NEAR(turned * 180 / 3.14159265f, 45.0f, 1.0f);
  const Vector3 tipAfter = hand.position() + hand.rotation() * Vector3(-0.03f, 0, 0.115f);
  EXPECT_LT(Vector3::Distance(tip, tipAfter), 0.005f) << "the fingertip stays under the cursor";
  EXPECT_FALSE(input().GetKey(Key::LeftControl)) << "the wrist key is the simulator's";

  // The wheel moves the hand 5 cm a notch, 2 cm while it grips.
  const auto depth = [&] { return Vector3::Distance(eye().position(), hand.position()); };
  const float d0 = depth();
  controls().wheel = 1;
  Frames(1);
  const float free = depth() - d0;
  controls().leftButton = true;
  Frames(1);
  const float d1 = depth();
  controls().wheel = 1;
  Frames(1);
  controls().leftButton = false;
  EXPECT_NEAR(free, 0.05f, 0.01f);
  EXPECT_NEAR(depth() - d1, 0.02f, 0.01f);
}

TEST_F(SimulatorTest, GripFollowsTheActiveHandAndGLatchesIt) {
  controls().leftButton = true;
  Frames(1);
  EXPECT_TRUE(input().Get(Button::PrimaryHandTrigger, Controller::RTouch));
  controls().leftButton = false;
  Tap(Key::Tab);
  EXPECT_EQ(backend().activeHand(), Hand::Left);
  controls().leftButton = true;
  Frames(1);
  EXPECT_TRUE(input().Get(Button::PrimaryHandTrigger, Controller::LTouch));
  EXPECT_FALSE(input().Get(Button::PrimaryHandTrigger, Controller::RTouch));
  controls().leftButton = false;
  Frames(1);
  EXPECT_FALSE(input().Get(Button::PrimaryHandTrigger, Controller::LTouch));

  // G closes the active hand until G is pressed again, also after switching hands.
  Tap(Key::G);
  Tap(Key::Tab);
  Frames(5);
  EXPECT_TRUE(input().Get(Button::PrimaryHandTrigger, Controller::LTouch));
  Tap(Key::Tab);
  Tap(Key::G);
  EXPECT_FALSE(input().Get(Button::PrimaryHandTrigger, Controller::LTouch));
}

TEST_F(SimulatorTest, GamepadDrivesBothControllers) {
  rw::DesktopControls::Gamepad& pad = controls().gamepad;
  pad.connected = true;
  pad.leftStick = {0, 1};
  pad.rightTrigger = 1;
  pad.leftShoulder = true;
  pad.a = true;
  pad.y = true;
  Frames(1);
  EXPECT_NEAR(input().GetAxis2D(Axis2D::PrimaryThumbstick, Controller::LTouch).y, 1.0f, 1e-6f);
  EXPECT_TRUE(input().Get(Button::PrimaryIndexTrigger, Controller::RTouch));
  EXPECT_TRUE(input().Get(Button::PrimaryHandTrigger, Controller::LTouch));
  EXPECT_TRUE(input().Get(Button::One, Controller::RTouch));
  EXPECT_TRUE(input().Get(Button::Four, Controller::Touch));
  pad = {};
  Frames(1);
  EXPECT_FALSE(input().Get(Button::One, Controller::RTouch));
}

TEST_F(SimulatorTest, HeadsetOffOverlayAndRecentreReachTheDevice) {
  int recentred = 0;
  device().recentered.Subscribe([&] { ++recentred; });

  Tap(Key::H);
  EXPECT_FALSE(device().isHeadsetMounted());
  EXPECT_FALSE(device().hasVrFocus());
  Tap(Key::H);
  EXPECT_TRUE(device().hasVrFocus());

  // While the system overlay is open the controllers read as released.
  Hold(Key::Digit1);
  Tap(Key::Escape);
  EXPECT_FALSE(device().hasInputFocus());
  EXPECT_FALSE(input().Get(Button::One, Controller::RTouch));
  Tap(Key::O);
  EXPECT_TRUE(device().hasInputFocus());
  EXPECT_TRUE(input().Get(Button::One, Controller::RTouch));
  Hold(Key::Digit1, false);

  // Recentring puts the origin back under the head, facing where it faces.
  Hold(Key::D);
  Advance(0.5);
  Hold(Key::D, false);
  ASSERT_GT(backend().simulatedFrame().head.position.x, 0.5f);
  Tap(Key::R);
  EXPECT_EQ(recentred, 1);
  EXPECT_NEAR(backend().simulatedFrame().head.position.x, 0.0f, 1e-6f);
  EXPECT_NEAR(eye().position().x, 0.0f, 1e-5f);
}

TEST_F(SimulatorTest, PokeMovesTheFingertipOntoWhatTheCursorPointsAtAndBack) {
  // The game's fingertip pointer sits 10 cm ahead of the right hand's anchor.
  rw::SceneObject* pointer =
      world().CreateObject("PointerCollider(Clone)", rig().rightHandAnchor.get());
  pointer->transform().setLocalPosition({0, 0, 0.1f});
  rig().rightFingertip = &pointer->transform();
  Frames(31);  // the backend looks for the rig's fingertip now and then, not every frame

  int x = 0, y = 0;
  ASSERT_TRUE(ProjectToPixel(scene_.objectPosition, eye(), 90, 320, 180, x, y));
  controls().mouse = {static_cast<float>(x), static_cast<float>(y)};
  Frames(2);
  const float restDistance = Vector3::Distance(pointer->transform().position(), eye().position());
  EXPECT_NEAR(restDistance, 0.45f, 0.01f);  // the hand's resting depth

  Tap(Key::F);
  float nearest = 1e9f;
  for (int i = 0; i < 20; ++i) {
    Frames(1);
    // The box is 0.6 m across: inside it or on its surface is within 0.3 m of its centre on
    // each axis.
    const Vector3 d = pointer->transform().position() - scene_.objectPosition;
    nearest = std::min(nearest, std::max({std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)}));
  }
  EXPECT_LT(nearest, 0.3f);
  EXPECT_GT(nearest, 0.27f);  // pushed just past the surface, not through the box
  Advance(0.5);
  EXPECT_NEAR(Vector3::Distance(pointer->transform().position(), eye().position()), restDistance,
              0.01f);

  // The wheel moves the hand farther away.
  controls().wheel = 2;
  Frames(1);
  EXPECT_NEAR(Vector3::Distance(pointer->transform().position(), eye().position()),
              restDistance + 0.1f, 0.01f);
}

TEST_F(SimulatorTest, ReachPutsThePalmJustInsideWhatTheCursorPointsAt) {
  // Within arm's reach of the box first.
  Hold(Key::W);
  Advance(1.0);
  Hold(Key::W, false);
  Frames(1);
  int x = 0, y = 0;
  ASSERT_TRUE(ProjectToPixel(scene_.objectPosition, eye(), 90, 320, 180, x, y));
  controls().mouse = {static_cast<float>(x), static_cast<float>(y)};
  Frames(1);
  Tap(Key::Space);
  Frames(2);
  // The palm, 5 cm ahead of the anchor, is inside the 0.6 m box, near its front face.
  const rw::Transform& hand = *rig().rightHandAnchor;
  const Vector3 palm = hand.TransformPoint({0, 0, 0.05f});
  const Vector3 d = palm - scene_.objectPosition;
  EXPECT_LT(std::max({std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)}), 0.3f);
  EXPECT_GT(std::max({std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)}), 0.27f);
  // It stays there: the mouse carries the hand at that depth.
  controls().mouse.x += 3;
  Frames(2);
  const Vector3 moved = hand.TransformPoint({0, 0, 0.05f}) - scene_.objectPosition;
  EXPECT_LT(std::max({std::fabs(moved.x), std::fabs(moved.y), std::fabs(moved.z)}), 0.3f);
}

TEST_F(SimulatorTest, PokeFindsCollidersThatAreNotDrawnAndLooksPastTheHandsOwn) {
  // An invisible panel straight ahead, its front face 1.15 m from the eyes; the fingertip carries
  // a collider of its own, right on the cursor's ray.
  rw::SceneObject* panel = world().CreateObject("Panel");
  panel->transform().setPosition(eye().position() + Vector3(0, 0, 1.2f));
  panel->AddComponent<rw::BoxCollider>()->setSize({1, 1, 0.1f});
  rw::SceneObject* pointer =
      world().CreateObject("PointerCollider(Clone)", rig().rightHandAnchor.get());
  pointer->transform().setLocalPosition({0, 0, 0.1f});
  rig().rightFingertip = &pointer->transform();
  pointer->AddComponent<rw::SphereCollider>()->setRadius(0.01f);
  controls().mouse = {160, 90};
  Frames(31);

  Tap(Key::F);
  float deepest = 0;
  for (int i = 0; i < 20; ++i) {
    Frames(1);
    deepest = std::max(deepest, pointer->transform().position().z - eye().position().z);
  }
  EXPECT_NEAR(deepest, 1.17f, 0.005f);  // 2 cm past the face
}

}  // namespace
}  // namespace desktop_testing
