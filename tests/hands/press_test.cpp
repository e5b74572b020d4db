// The press convention through physics: only the fingertip pointer presses, the pressing hand is
// the pointer's own, the pulse goes to that hand's controller, and a curled finger or a holding
// hand cannot press.
#include <functional>
#include <string>

#include "tests/hands/hands_fixture.h"

namespace hands_testing {
namespace {

// Moves a scripted player's hands into trigger volumes and checks which touches count as presses
// and which hand gets the light pulse. The fixture sets up one TestButton for the simpler tests,
// while the later ones build their own buttons, which pass the entering collider to the fingertip
// functions from trigger callbacks. A touch therefore takes effect only once physics has stepped
// after the hand moved. Pulses are measured as haptic samples counted per hand, so a test either
// starts from a fresh fixture or takes a count first and compares the difference.
class PressTest : public HandsTest {
 protected:
  void SetUp() override {
    HandsTest::SetUp();
    buttonObject = Button({0, 1.2f, 0.5f});
    button = buttonObject->GetComponent<TestButton>();
    player->Frames(1);
  }

  // The light pulse's copies are on (or have played from) the hand's channel.
  uint64_t PulseSamples(Hand hand) {
    // Adding played and queued samples gives a total that does not depend on how far playback has
    // got when it is read.
    rw::vr::HapticsChannel& ch = channel(hand);
    return ch.playedSampleCount() + static_cast<uint64_t>(ch.queuedSamples());
  }

  rw::SceneObject* buttonObject = nullptr;
  TestButton* button = nullptr;
};

TEST_F(PressTest, TheFingertipPressesAndThePulseGoesToItsController) {
  // Both passes share one button, so the first must end with the finger out, the pulse over and
  // the press count back at zero.
  for (Hand hand : {Hand::Left, Hand::Right}) {
    SCOPED_TRACE(hand == Hand::Left ? "left" : "right");
    const Hand other = hand == Hand::Left ? Hand::Right : Hand::Left;
    // By the second pass the left hand has already pulsed, so both counts are compared with a
    // value taken just before the touch and not with zero.
    const uint64_t before = PulseSamples(hand), otherBefore = PulseSamples(other);
    player->FingertipInto(hand, *buttonObject);
    EXPECT_EQ(button->presses, 1);
    // The button records the hand object and not the pointer collider that entered it.
    EXPECT_EQ(button->handTouchingButton.get(), rig.hand(hand).object.get());
    // Pressed in a fixed step of 1/72 s: floor(0.2 * 72) + 1 = 15 light clips of 10 samples.
    EXPECT_EQ(PulseSamples(hand) - before, 150u);
    EXPECT_EQ(PulseSamples(other), otherBefore);
    player->FingertipOut(hand);
    player->RestHand(hand);
    // Half a second outlasts both the 0.2 s pulse and the button's own wait before it takes
    // another press.
    player->Advance(0.5);
    EXPECT_EQ(channel(hand).queuedSamples(), 0) << "cleared after 0.2 s";
    button->presses = 0;
  }
}

TEST_F(PressTest, TheLeftPointerIsTheLeftHandOnTheRightOfThePanel) {
  // The panel's right side is where a right hand would be expected, so a hand guessed from
  // position instead of from the pointer would fail here.
  rw::SceneObject* farRight = Button({0.45f, 1.2f, 0.5f});
  player->Frames(1);
  player->PokeWithLeft(*farRight);
  const TestButton* pressed = farRight->GetComponent<TestButton>();
  EXPECT_EQ(pressed->presses, 1);
  EXPECT_EQ(pressed->handTouchingButton.get(), rig.left.object.get());
  EXPECT_GT(PulseSamples(Hand::Left), 0u);
  EXPECT_EQ(PulseSamples(Hand::Right), 0u);
}

TEST_F(PressTest, OnlyThePointerPresses) {
  rw::SceneObject* ball = Ball("Ball", {0.6f, 1.0f, 0.3f});
  player->Frames(1);
  ASSERT_TRUE(player->GrabWithRight(*ball));
  struct Row {
    const char* what;
    // A function and not a stored position, because the hand and the ball move between rows and
    // the point must be read just before it is placed.
    std::function<Vector3()> pointOnHand;
  };
  const Row rows[] = {
      {"palm", [&] { return rig.right.handCollider->bounds().center; }},
      {"grab volume", [&] { return rig.right.grabVolume->bounds().center; }},
      {"held object", [&] { return ball->transform().position(); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Without this count a hand that missed the button would also give zero presses, and the test
    // would pass for the wrong reason.
    const int touches = button->touches;
    player->PlaceHandPoint(Hand::Right, row.pointOnHand(), buttonObject->transform().position());
    player->Steps(2);
    EXPECT_GT(button->touches, touches) << "something entered the volume";
    // Leaving the volume lets the next row cause a new trigger enter.
    player->MoveHand(Hand::Right, {0.6f, 1.0f, 0.3f});
    player->Steps(2);
  }
  EXPECT_EQ(button->presses, 0);
  EXPECT_EQ(PulseSamples(Hand::Right), 0u);
}

TEST_F(PressTest, ACurledFingerCannotPress) {
  player->CurlIndexFinger(Hand::Right);
  player->PokeWithRight(*buttonObject);
  EXPECT_EQ(button->presses, 0);
  // The same poke with the finger straight is the control: it shows that the curl alone stopped
  // the first one.
  player->CurlIndexFinger(Hand::Right, false);
  player->PokeWithRight(*buttonObject);
  EXPECT_EQ(button->presses, 1);
}

TEST_F(PressTest, AHandThatHoldsSomethingCannotPress) {
  rw::SceneObject* ball = Ball("Ball", {0.6f, 1.0f, 0.3f});
  player->Frames(1);
  ASSERT_TRUE(player->GrabWithRight(*ball));
  player->PokeWithRight(*buttonObject);
  EXPECT_EQ(button->presses, 0);
  // Once the ball is released the same poke presses, so it was the holding that blocked it.
  player->ReleaseRight();
  player->PokeWithRight(*buttonObject);
  EXPECT_EQ(button->presses, 1);
}

TEST_F(PressTest, ASelfDebouncedButtonIgnoresATouchUntilItRearms) {
  player->PokeWithRight(*buttonObject);
  // This second poke follows at once, before the button has rearmed, and must add neither a press
  // nor samples.
  player->PokeWithRight(*buttonObject);
  EXPECT_EQ(button->presses, 1);
  EXPECT_EQ(PulseSamples(Hand::Right), 150u) << "one pulse only";
  player->Advance(0.4);
  player->PokeWithRight(*buttonObject);
  EXPECT_EQ(button->presses, 2);
}

// A button pressed by a rule of its own (keypad pulse, tag, no pulse).
class RuleButton : public rw::Behaviour {
 public:
  fingertip::PressRule rule;
  // Nothing in this class sets the flag back to true; each row of the test makes a new button,
  // which starts ready.
  bool canPress = true;
  int presses = 0;
  void OnTriggerEnter(rw::Collider& other) override {
    if (fingertip::TakePress(other, canPress, rule)) ++presses;
  }
};

TEST_F(PressTest, EachButtonsRuleDecidesRecognitionAndPulse) {
  struct Row {
    const char* what;
    fingertip::PressRule rule;
    const char* pointerName;  // the pointer renamed for the touch, or null
    int presses;
    uint64_t samples;  // pressed in a fixed step of 1/72 s, 10 samples a clip
  };
  // Samples follow from the pulse length: 0.5 s gives floor(0.5 * 72) + 1 = 37 clips, or 370
  // samples, and the standard 0.2 s gives 150. A harder force leaves the count unchanged.
  const Row rows[] = {
      {"standard", {}, nullptr, 1, 150},
      {"keypad key: 0.5 s", {.pulseSeconds = 0.5f}, nullptr, 1, 370},
      {"no pulse", {.pulse = false}, nullptr, 1, 0},
      {"hard", {.force = VibrationForce::Hard}, nullptr, 1, 150},
      {"by name: another name is no pointer", {}, "Fingertip", 0, 0},
      {"by tag: the tag is enough", {.pointerBy = fingertip::PointerBy::Tag}, "Fingertip", 1,
       150},
  };
  float x = -0.4f;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Earlier buttons stay in the world, so x moves on by 0.12 before each use, from -0.28 for the
    // first row to 0.32 for the sixth.
    rw::SceneObject* o = Volume("Button", {x += 0.12f, 1.0f, 0.5f});
    RuleButton* b = o->AddComponent<RuleButton>();
    b->rule = row.rule;
    rw::SceneObject* pointer = rig.right.pointer();
    // A copy, since the name has to outlive the renaming below.
    const std::string name = pointer->name();
    if (row.pointerName) pointer->setName(row.pointerName);
    player->Frames(1);
    const uint64_t before = PulseSamples(Hand::Right);
    player->PokeWithRight(*o);
    // Restored before the checks so that the next row starts with the usual pointer name.
    pointer->setName(name);
    EXPECT_EQ(b->presses, row.presses);
    EXPECT_EQ(PulseSamples(Hand::Right) - before, row.samples);
    player->RestHand(Hand::Right);
    // Longer than the longest pulse in the table, 0.5 s, so no row's samples run into the next
    // row's count.
    player->Advance(0.6);
  }
  EXPECT_EQ(rig.right.pointer()->name(), "PointerCollider(Clone)");
}

// A manager-debounced group: two keys share their manager's flag, which a volume around the keys
// re-arms when the fingertip leaves it.
class KeyManager : public rw::Behaviour {
 public:
  bool canPressButton = true;
  rw::Ref<rw::SceneObject> handTouchingButton;
  int actions = 0;
  void Act() {
    if (fingertip::TakeManagerPress(canPressButton, handTouchingButton.get())) ++actions;
  }
};

class GroupKey : public rw::Behaviour {
 public:
  rw::Ref<KeyManager> manager;
  int presses = 0;  // the key's own, acted on or not
  void OnTriggerEnter(rw::Collider& other) override {
    // The key asks for no pulse because the manager gives it; otherwise one touch could pulse
    // twice.
    const fingertip::Press press = fingertip::TakePress(other, {.pulse = false});
    if (!press) return;
    ++presses;
    // The hand must be stored before Act, which reads it to choose where the pulse goes.
    manager->handTouchingButton = press.hand;
    manager->Act();
  }
};

class GroupRearm : public rw::Behaviour {
 public:
  rw::Ref<KeyManager> manager;
  void OnTriggerExit(rw::Collider& other) override {
    fingertip::RearmOnLeave(other, manager->canPressButton);
  }
};

TEST_F(PressTest, AManagerDebouncedGroupTakesOnePressUntilTheFingertipLeavesIt) {
  // The panel has to enclose both keys, at x -0.1 and 0.1; a gap between them would count as
  // leaving and rearm the group halfway across.
  rw::SceneObject* panel = Volume("Panel", {0, 1.0f, 0.5f}, {0.4f, 0.1f, 0.04f});
  KeyManager* manager = panel->AddComponent<KeyManager>();
  panel->AddComponent<GroupRearm>()->manager = manager;
  GroupKey* keys[2];
  for (int i = 0; i < 2; ++i) {
    keys[i] = Volume("Key", {i == 0 ? -0.1f : 0.1f, 1.0f, 0.5f})->AddComponent<GroupKey>();
    keys[i]->manager = manager;
  }
  player->Frames(1);

  player->FingertipInto(Hand::Right, keys[0]->sceneObject());
  EXPECT_EQ(manager->actions, 1);
  EXPECT_EQ(manager->handTouchingButton.get(), rig.right.object.get());
  EXPECT_EQ(PulseSamples(Hand::Right), 150u) << "the manager pulses, the key does not";
  EXPECT_FALSE(manager->canPressButton);

  // Across to the other key without leaving the panel: recorded, not acted on.
  const Vector3 tip = rig.right.pointer()->transform().position();
  // Moves the hand so that the point now at the fingertip lands on the second key, without drawing
  // the finger back first.
  player->PlaceHandPoint(Hand::Right, tip, keys[1]->transform().position());
  player->Steps(2);
  EXPECT_EQ(keys[1]->presses, 1);
  EXPECT_EQ(manager->actions, 1);
  EXPECT_EQ(PulseSamples(Hand::Right), 150u);

  player->FingertipOut(Hand::Right);
  EXPECT_TRUE(manager->canPressButton) << "re-armed as the fingertip left the panel";
  player->PokeWithRight(keys[1]->sceneObject());
  // Two touches recorded by this key, of which the manager acted on the second; its other action
  // came from the first key.
  EXPECT_EQ(keys[1]->presses, 2);
  EXPECT_EQ(manager->actions, 2);
}

}  // namespace
}  // namespace hands_testing
