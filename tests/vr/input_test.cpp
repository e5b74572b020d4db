// Controller and keyboard input as behaviours read it, driven through the headless player and
// the engine loop.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "tests/vr/vr_fixture.h"

namespace {

using rw::Vector2;
using rw::vr::Axis1D;
using rw::vr::Axis2D;
using rw::vr::Button;
using rw::vr::Controller;
using rw::vr::Hand;
using rw::vr::Key;
using rw::vr::VrInput;

// The answers of the three queries for one control in one frame. The defaulted comparison lets a
// test compare a whole recorded sequence at once.
struct Edge {
  bool held, down, up;
  bool operator==(const Edge&) const = default;
};

// Records, every frame update and every fixed step, what a behaviour reads for one control.
class ButtonProbe : public rw::Behaviour {
 public:
  Button button = Button::One;
  Controller controller = Controller::Active;
  // Gets one entry per frame from the first frame after the probe is added, so the length of the
  // list is checked along with its contents.
  std::vector<Edge> frames;
  std::vector<Edge> fixedSteps;

 protected:
  void OnUpdate() override { frames.push_back(Read()); }
  void OnFixedUpdate() override { fixedSteps.push_back(Read()); }

 private:
  // Asks the three queries together, so an entry describes a single moment as seen from the phase
  // that called it.
  Edge Read() const {
    const VrInput& in = world().system<VrInput>();
    return {in.Get(button, controller), in.GetDown(button, controller),
            in.GetUp(button, controller)};
  }
};

class VrInputTest : public vr_testing::VrTest {
 protected:
  // Sets the control before any frame runs, so the first entry already reads the right one. The
  // probe belongs to the world's object and the reference is good only while that object exists.
  ButtonProbe& Probe(Button b, Controller c) {
    auto* probe = world().CreateObject("Probe")->AddComponent<ButtonProbe>();
    probe->button = b;
    probe->controller = c;
    return *probe;
  }
};

// The four states a control passes through in a press. The frame that goes down also counts as
// held, while the frame that goes up does not.
constexpr Edge kIdle{false, false, false};
constexpr Edge kWentDown{true, true, false};
constexpr Edge kHeld{true, false, false};
constexpr Edge kWentUp{false, false, true};

// The name becomes part of the test's name, so it has to be unique in the table and made of
// letters, digits or underscores.
struct EdgeCase {
  const char* name;
  Button button;
  Controller controller;
};

// The same pair is given to the player's Press and to the probe's queries, so a row shows that
// both sides agree on it. Which physical control a pair stands for is checked separately by
// kMappingCases.
const EdgeCase kEdgeCases[] = {
    {"OneRight", Button::One, Controller::RTouch},
    {"TwoRight", Button::Two, Controller::RTouch},
    {"OneLeft", Button::One, Controller::LTouch},
    {"TwoLeft", Button::Two, Controller::LTouch},
    {"OneActive", Button::One, Controller::Active},
    {"TwoActive", Button::Two, Controller::Active},
    {"ThreeActive", Button::Three, Controller::Active},
    {"FourActive", Button::Four, Controller::Active},
    {"StickClickLeft", Button::PrimaryThumbstick, Controller::LTouch},
    {"StickClickSecondary", Button::SecondaryThumbstick, Controller::Touch},
    {"IndexTriggerRight", Button::PrimaryIndexTrigger, Controller::RTouch},
    {"IndexTriggerLeft", Button::PrimaryIndexTrigger, Controller::LTouch},
    {"IndexTriggerSecondary", Button::SecondaryIndexTrigger, Controller::Touch},
    {"HandTriggerLeft", Button::PrimaryHandTrigger, Controller::LTouch},
    {"HandTriggerSecondary", Button::SecondaryHandTrigger, Controller::Touch},
    {"StickLeftOnLeft", Button::PrimaryThumbstickLeft, Controller::LTouch},
    {"StickRightOnLeft", Button::PrimaryThumbstickRight, Controller::LTouch},
    {"StickLeftOnRight", Button::PrimaryThumbstickLeft, Controller::RTouch},
    {"StickRightOnRight", Button::PrimaryThumbstickRight, Controller::RTouch},
    {"SecondaryStickLeft", Button::SecondaryThumbstickLeft, Controller::Touch},
    {"SecondaryStickRight", Button::SecondaryThumbstickRight, Controller::Touch},
};

class VrButtonEdgeTest : public VrInputTest, public ::testing::WithParamInterface<EdgeCase> {};

// Two idle frames, then a press seen over three frames, then a release seen over two, which makes
// seven entries. Controls are changed between frames, so the next frame is the first to see the
// change.
TEST_P(VrButtonEdgeTest, WentDownAndWentUpLastExactlyOneFrame) {
  const EdgeCase& c = GetParam();
  ButtonProbe& probe = Probe(c.button, c.controller);
  Frames(2);
  player().Press(c.button, c.controller);
  Frames(3);
  player().Release(c.button, c.controller);
  Frames(2);
  // Comparing the fixed steps with this same list also requires exactly one fixed step per frame;
  // a skipped or doubled step would change the length.
  const std::vector<Edge> want = {kIdle, kIdle, kWentDown, kHeld, kHeld, kWentUp, kIdle};
  EXPECT_EQ(probe.frames, want);
  // A fixed step runs after the Input phase, so it reads the same frame's edges.
  EXPECT_EQ(probe.fixedSteps, want);
}

// Input is sampled per frame and not per unit of game time, so a paused game still gets its edges,
// for example to work a menu. Fixed steps follow scaled time and do not run at all here.
TEST_P(VrButtonEdgeTest, EdgesHoldWhileTheTimeScaleIsZero) {
  const EdgeCase& c = GetParam();
  ButtonProbe& probe = Probe(c.button, c.controller);
  world().setTimeScale(0);
  Frames(1);
  player().Press(c.button, c.controller);
  Frames(2);
  player().Release(c.button, c.controller);
  Frames(2);
  EXPECT_EQ(probe.frames, (std::vector<Edge>{kIdle, kWentDown, kHeld, kWentUp, kIdle}));
  EXPECT_TRUE(probe.fixedSteps.empty());
}

INSTANTIATE_TEST_SUITE_P(EveryButtonKind, VrButtonEdgeTest, ::testing::ValuesIn(kEdgeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Which game-facing queries see one physical control, set straight in the raw frame.
struct MappingCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table must not capture anything.
  void (*press)(rw::vr::TrackedInputFrame&);
  std::vector<std::pair<Button, Controller>> held;  // every other (button, controller) is not
};

// Asked alone, a controller reports its own controls as One, Two and Primary. Asked as the Touch
// pair, the left one is Primary with Three and Four, and the right one is Secondary with One and
// Two. The left controller's first button is therefore One on LTouch but Three on Touch.
const MappingCase kMappingCases[] = {
    {"ButtonA",
     [](auto& f) { f.right.buttonOne = true; },
     {{Button::One, Controller::RTouch}, {Button::One, Controller::Touch}}},
    {"ButtonB",
     [](auto& f) { f.right.buttonTwo = true; },
     {{Button::Two, Controller::RTouch}, {Button::Two, Controller::Touch}}},
    {"ButtonX",
     [](auto& f) { f.left.buttonOne = true; },
     {{Button::One, Controller::LTouch}, {Button::Three, Controller::Touch}}},
    {"ButtonY",
     [](auto& f) { f.left.buttonTwo = true; },
     {{Button::Two, Controller::LTouch}, {Button::Four, Controller::Touch}}},
    {"LeftStickClick",
     [](auto& f) { f.left.thumbstickClick = true; },
     {{Button::PrimaryThumbstick, Controller::LTouch},
      {Button::PrimaryThumbstick, Controller::Touch}}},
    {"RightStickClick",
     [](auto& f) { f.right.thumbstickClick = true; },
     {{Button::PrimaryThumbstick, Controller::RTouch},
      {Button::SecondaryThumbstick, Controller::Touch}}},
    {"LeftIndexTrigger",
     [](auto& f) { f.left.indexTrigger = 1; },
     {{Button::PrimaryIndexTrigger, Controller::LTouch},
      {Button::PrimaryIndexTrigger, Controller::Touch}}},
    {"RightIndexTrigger",
     [](auto& f) { f.right.indexTrigger = 1; },
     {{Button::PrimaryIndexTrigger, Controller::RTouch},
      {Button::SecondaryIndexTrigger, Controller::Touch}}},
    {"LeftGrip",
     [](auto& f) { f.left.handTrigger = 0.8f; },
     {{Button::PrimaryHandTrigger, Controller::LTouch},
      {Button::PrimaryHandTrigger, Controller::Touch}}},
    {"RightGrip",
     [](auto& f) { f.right.handTrigger = 0.8f; },
     {{Button::PrimaryHandTrigger, Controller::RTouch},
      {Button::SecondaryHandTrigger, Controller::Touch}}},
    {"LeftStickPushedLeft",
     [](auto& f) {
       // Past the threshold sideways with a little forward tilt, which must not hide the turn.
       f.left.thumbstick = {-0.9f, 0.2f};
     },
     {{Button::PrimaryThumbstickLeft, Controller::LTouch},
      {Button::PrimaryThumbstickLeft, Controller::Touch}}},
    {"RightStickPushedRight",
     [](auto& f) {
       // Almost as far back as sideways. Only the sideways part decides, so this is still a push
       // to the right.
       f.right.thumbstick = {0.7f, -0.6f};
     },
     {{Button::PrimaryThumbstickRight, Controller::RTouch},
      {Button::SecondaryThumbstickRight, Controller::Touch}}},
    {"StickPushedForwardIsNoTurn",
     [](auto& f) {
       // Fully forward with a sideways drift of 0.1, well under the threshold. The empty list
       // means that every query in the loop must answer false.
       f.left.thumbstick = {0.1f, 1.0f};
     },
     {}},
};

class VrButtonMappingTest : public VrInputTest,
                            public ::testing::WithParamInterface<MappingCase> {};

// Tries every button against three controller choices, so a control that leaks into a query it
// does not belong to fails as surely as one that is missing.
TEST_P(VrButtonMappingTest, EachQueryReadsItsPhysicalControl) {
  const MappingCase& c = GetParam();
  c.press(player().frame());
  Frames(1);
  // Casting the index relies on the Button values running from 0 to kButtonCount - 1 without gaps.
  for (int b = 0; b < rw::vr::kButtonCount; ++b) {
    for (Controller ctl : {Controller::LTouch, Controller::RTouch, Controller::Touch}) {
      const Button button = static_cast<Button>(b);
      bool want = false;
      for (const auto& [hb, hc] : c.held)
        want = want || (hb == button && hc == ctl);
      EXPECT_EQ(input().Get(button, ctl), want)
          << "button " << b << " controller " << static_cast<int>(ctl);
      // The control was set before the first frame, so being held and having just gone down must
      // coincide. Nothing earlier counts as already held.
      EXPECT_EQ(input().GetDown(button, ctl), want)
          << "button " << b << " controller " << static_cast<int>(ctl);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(PhysicalControls, VrButtonMappingTest, ::testing::ValuesIn(kMappingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Analogue values read as buttons through a dead band: one press per crossing, no chatter.
struct DeadBandCase {
  const char* name;
  Button button;
  Controller controller;
  // Writes one analogue value into the raw frame, leaving the conversion to a button entirely to
  // the code under test.
  void (*set)(rw::vr::TrackedInputFrame&, float);
  std::vector<float> values;  // one per frame
  // One entry for each of the values, in the same order.
  std::vector<Edge> want;
};

// Going down takes a higher value than staying down. The index trigger ignores 0.5 and goes down
// at 0.55, still holds at 0.4 and goes up at 0.34, and then 0.5 is again too little. Sticks go
// down at 0.5 but not at 0.49, and still hold at 0.36.
const DeadBandCase kDeadBandCases[] = {
    {"IndexTrigger",
     Button::PrimaryIndexTrigger,
     Controller::RTouch,
     [](auto& f, float v) { f.right.indexTrigger = v; },
     {0.5f, 0.55f, 0.4f, 0.6f, 0.34f, 0.5f, 0.55f},
     {kIdle, kWentDown, kHeld, kHeld, kWentUp, kIdle, kWentDown}},
    {"HandTrigger",
     Button::PrimaryHandTrigger,
     Controller::LTouch,
     [](auto& f, float v) { f.left.handTrigger = v; },
     {0.2f, 1.0f, 0.36f, 0.1f, 0.54f},
     {kIdle, kWentDown, kHeld, kWentUp, kIdle}},
    {"StickLeft",
     Button::PrimaryThumbstickLeft,
     Controller::LTouch,
     [](auto& f, float v) {
       // The left direction needs a negative value, so 0.9 after the release reads as idle and not
       // as a new press.
       f.left.thumbstick = {v, 0};
     },
     {-0.45f, -0.5f, -0.4f, -0.3f, 0.9f, -1.0f},
     {kIdle, kWentDown, kHeld, kWentUp, kIdle, kWentDown}},
    {"StickRight",
     Button::PrimaryThumbstickRight,
     Controller::RTouch,
     [](auto& f, float v) {
       // The jump from 0.36 to -0.8 releases the right direction in one frame, and 0.5 is then
       // just enough to press it again.
       f.right.thumbstick = {v, 0};
     },
     {0.49f, 0.8f, 0.36f, -0.8f, 0.5f},
     {kIdle, kWentDown, kHeld, kWentUp, kWentDown}},
};

class VrDeadBandTest : public VrInputTest, public ::testing::WithParamInterface<DeadBandCase> {};

// Each value lasts exactly one frame, so the recorded edges line up one to one with the values.
TEST_P(VrDeadBandTest, AnalogueButtonsGoDownAndUpOnce) {
  const DeadBandCase& c = GetParam();
  ButtonProbe& probe = Probe(c.button, c.controller);
  for (float v : c.values) {
    c.set(player().frame(), v);
    Frames(1);
  }
  EXPECT_EQ(probe.frames, c.want);
}

INSTANTIATE_TEST_SUITE_P(Thresholds, VrDeadBandTest, ::testing::ValuesIn(kDeadBandCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The raw frame holds values a device should not send, and the queries must still answer within
// range: the stick at 2 reads 1, the trigger at 1.5 reads 1, and a value that is not a number
// reads 0.
TEST_F(VrInputTest, AxesReadTheirControllerAndAreClampedToTheirRange) {
  constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
  auto& f = player().frame();
  f.left.thumbstick = {0.3f, -0.4f};
  f.right.thumbstick = {2.0f, 0.0f};  // beyond the stick's range
  f.left.indexTrigger = 0.25f;
  f.right.indexTrigger = 1.5f;
  // Comparisons with this value are false, so a clamp made of plain comparisons can let it
  // through. It needs handling of its own.
  f.left.handTrigger = kNan;
  f.right.handTrigger = 0.75f;
  Frames(1);

  struct Case2D {
    Axis2D axis;
    Controller controller;
    Vector2 want;
  };
  // A single controller has no secondary stick, so those rows read zero even though the right
  // stick is pushed. Active gives the left stick as primary, just as the pair does. The left value
  // has length 0.5 and comes through unchanged.
  const Case2D sticks[] = {
      {Axis2D::PrimaryThumbstick, Controller::LTouch, {0.3f, -0.4f}},
      {Axis2D::PrimaryThumbstick, Controller::Active, {0.3f, -0.4f}},
      {Axis2D::PrimaryThumbstick, Controller::RTouch, {1.0f, 0.0f}},
      {Axis2D::SecondaryThumbstick, Controller::Touch, {1.0f, 0.0f}},
      {Axis2D::SecondaryThumbstick, Controller::LTouch, {0, 0}},
      {Axis2D::SecondaryThumbstick, Controller::RTouch, {0, 0}},
  };
  for (const Case2D& c : sticks) {
    const Vector2 got = input().GetAxis2D(c.axis, c.controller);
    EXPECT_TRUE(got == c.want) << static_cast<int>(c.axis) << "/" << static_cast<int>(c.controller)
                               << ": " << got.x << ", " << got.y;
  }

  struct Case1D {
    Axis1D axis;
    Controller controller;
    float want;
  };
  const Case1D triggers[] = {
      {Axis1D::PrimaryIndexTrigger, Controller::LTouch, 0.25f},
      {Axis1D::PrimaryIndexTrigger, Controller::Touch, 0.25f},
      {Axis1D::PrimaryIndexTrigger, Controller::RTouch, 1.0f},
      {Axis1D::SecondaryIndexTrigger, Controller::Touch, 1.0f},
      {Axis1D::PrimaryHandTrigger, Controller::LTouch, 0.0f},  // not a number reads as rest
      {Axis1D::SecondaryHandTrigger, Controller::Touch, 0.75f},
      {Axis1D::SecondaryHandTrigger, Controller::RTouch, 0.0f},
  };
  // A value that is not a number equals nothing, so one that slipped through would fail here too.
  for (const Case1D& c : triggers)
    EXPECT_FLOAT_EQ(input().GetAxis1D(c.axis, c.controller), c.want)
        << static_cast<int>(c.axis) << "/" << static_cast<int>(c.controller);
}

// Limits the length and not each axis: (1, 1) has length 1.41 and comes out near (0.71, 0.71).
// Clamping the axes one by one would leave it at (1, 1), and a diagonal push would count for more
// than a straight one.
TEST_F(VrInputTest, ADiagonalStickIsKeptInsideTheUnitCircle) {
  player().SetThumbstick(Hand::Left, {1, 1});
  Frames(1);
  const Vector2 v = input().GetAxis2D(Axis2D::PrimaryThumbstick, Controller::LTouch);
  EXPECT_NEAR(v.magnitude(), 1.0f, 1e-6f);
  EXPECT_NEAR(v.x, v.y, 1e-6f);
}

TEST_F(VrInputTest, AStateWithoutNewSubmissionsStaysHeldWithoutASecondPress) {
  // A backend that submits once and then stays quiet.
  rw::vr::TrackedInputFrame frame;
  frame.right.buttonOne = true;
  // Goes straight to the device and leaves player() alone, so this is the one frame the test
  // submits. The later frames must keep its state without taking it for a fresh press.
  device().Submit(frame);
  ButtonProbe& probe = Probe(Button::One, Controller::RTouch);
  Frames(3);
  EXPECT_EQ(probe.frames, (std::vector<Edge>{kWentDown, kHeld, kHeld}));
}

// Losing focus reads as a release, with a proper up edge, so a behaviour is not left believing
// that a control is still held. While focus is away the controller also counts as not connected
// and its axes read zero.
TEST_F(VrInputTest, LosingInputFocusReleasesEverythingUntilItComesBack) {
  ButtonProbe& probe = Probe(Button::PrimaryIndexTrigger, Controller::RTouch);
  player().Press(Button::PrimaryIndexTrigger, Controller::RTouch);
  player().SetThumbstick(Hand::Left, {0, 1});
  Frames(1);
  player().SetInputFocus(false);
  Frames(2);
  EXPECT_FALSE(input().IsConnected(Hand::Right));
  EXPECT_TRUE(input().GetAxis2D(Axis2D::PrimaryThumbstick, Controller::LTouch) == Vector2::zero());
  EXPECT_EQ(input().GetAxis1D(Axis1D::PrimaryIndexTrigger, Controller::RTouch), 0.0f);
  // The test does not press again: the player still holds the trigger and the stick, so their
  // return shows as a new down edge and the old stick position.
  player().SetInputFocus(true);
  Frames(1);
  EXPECT_EQ(probe.frames, (std::vector<Edge>{kWentDown, kWentUp, kIdle, kWentDown}));
  EXPECT_TRUE(input().GetAxis2D(Axis2D::PrimaryThumbstick, Controller::LTouch) == Vector2(0, 1));
}

// The left button stays pressed in the player, yet it reads released because its controller is
// gone. The right controller must go on working, also through Active, where One is the right
// button and Three the left.
TEST_F(VrInputTest, ADisconnectedControllerReadsReleased) {
  player().Press(Button::One, Controller::LTouch);
  player().Press(Button::One, Controller::RTouch);
  player().SetConnected(Hand::Left, false);
  Frames(1);
  EXPECT_FALSE(input().IsConnected(Hand::Left));
  EXPECT_TRUE(input().IsConnected(Hand::Right));
  EXPECT_FALSE(input().Get(Button::Three, Controller::Active));
  EXPECT_TRUE(input().Get(Button::One, Controller::Active));
}

// The keyboard counterpart of ButtonProbe: one entry per frame for one key, with no controller to
// choose.
class KeyProbe : public rw::Behaviour {
 public:
  Key key = Key::A;
  std::vector<Edge> frames;

 protected:
  void OnUpdate() override {
    const VrInput& in = world().system<VrInput>();
    frames.push_back({in.GetKey(key), in.GetKeyDown(key), in.GetKeyUp(key)});
  }
};

TEST_F(VrInputTest, KeyboardKeysGoDownAndUpForOneFrameEvenWithoutInputFocus) {
  // A selection of letters, a digit, an arrow, a function key and others, each taken through a
  // full press with a probe of its own.
  for (Key key : {Key::A, Key::D, Key::W, Key::S, Key::Space, Key::Digit7, Key::Escape,
                  Key::LeftArrow, Key::F12}) {
    SCOPED_TRACE(static_cast<int>(key));
    auto* probe = world().CreateObject("KeyProbe")->AddComponent<KeyProbe>();
    probe->key = key;
    player().SetInputFocus(false);  // the development keyboard is not a controller
    // An idle frame before the press, so the first entry shows the key up and the down edge has
    // something to follow.
    Frames(1);
    player().PressKey(key);
    Frames(2);
    player().ReleaseKey(key);
    Frames(2);
    EXPECT_EQ(probe->frames, (std::vector<Edge>{kIdle, kWentDown, kHeld, kWentUp, kIdle}));
    // Has to come after the comparison, since the probe goes away with its object. Removing it
    // keeps earlier probes from recording during the later keys.
    world().Destroy(&probe->sceneObject());
    // Restores focus so that each pass starts from the same state and takes it away anew.
    player().SetInputFocus(true);
  }
}

// One key down must not show in the others, neither as held nor as an edge. ReleaseAll covers keys
// as well as controls, and the next frame reports the up edge as it would after ReleaseKey.
TEST_F(VrInputTest, OtherKeysStayUp) {
  player().PressKey(Key::Space);
  Frames(1);
  EXPECT_TRUE(input().GetKey(Key::Space));
  EXPECT_FALSE(input().GetKey(Key::A));
  EXPECT_FALSE(input().GetKeyDown(Key::Return));
  player().ReleaseAll();
  Frames(1);
  EXPECT_TRUE(input().GetKeyUp(Key::Space));
}

}  // namespace
