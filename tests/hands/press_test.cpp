// The press convention through physics: only the fingertip pointer presses, the pressing hand is
// the pointer's own, the pulse goes to that hand's controller, and a curled finger or a holding
// hand cannot press.
#include <functional>

#include "tests/hands/hands_fixture.h"

namespace hands_testing {
namespace {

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
    rw::vr::HapticsChannel& ch = channel(hand);
    return ch.playedSampleCount() + static_cast<uint64_t>(ch.queuedSamples());
  }

  rw::SceneObject* buttonObject = nullptr;
  TestButton* button = nullptr;
};

TEST_F(PressTest, TheFingertipPressesAndThePulseGoesToItsController) {
  for (Hand hand : {Hand::Left, Hand::Right}) {
    SCOPED_TRACE(hand == Hand::Left ? "left" : "right");
    const Hand other = hand == Hand::Left ? Hand::Right : Hand::Left;
    const uint64_t before = PulseSamples(hand), otherBefore = PulseSamples(other);
    player->FingertipInto(hand, *buttonObject);
    EXPECT_EQ(button->presses, 1);
    EXPECT_EQ(button->handTouchingButton.get(), rig.hand(hand).object.get());
    // Pressed in a fixed step of 1/72 s: floor(0.2 * 72) + 1 = 15 light clips of 10 samples.
    EXPECT_EQ(PulseSamples(hand) - before, 150u);
    EXPECT_EQ(PulseSamples(other), otherBefore);
    player->FingertipOut(hand);
    player->RestHand(hand);
    player->Advance(0.5);
    EXPECT_EQ(channel(hand).queuedSamples(), 0) << "cleared after 0.2 s";
    button->presses = 0;
  }
}

TEST_F(PressTest, TheLeftPointerIsTheLeftHandOnTheRightOfThePanel) {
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
    std::function<Vector3()> pointOnHand;
  };
  const Row rows[] = {
      {"palm", [&] { return rig.right.handCollider->bounds().center; }},
      {"grab volume", [&] { return rig.right.grabVolume->bounds().center; }},
      {"held object", [&] { return ball->transform().position(); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const int touches = button->touches;
    player->PlaceHandPoint(Hand::Right, row.pointOnHand(), buttonObject->transform().position());
    player->Steps(2);
    EXPECT_GT(button->touches, touches) << "something entered the volume";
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
  player->ReleaseRight();
  player->PokeWithRight(*buttonObject);
  EXPECT_EQ(button->presses, 1);
}

TEST_F(PressTest, ASelfDebouncedButtonIgnoresATouchUntilItRearms) {
  player->PokeWithRight(*buttonObject);
  player->PokeWithRight(*buttonObject);
  EXPECT_EQ(button->presses, 1);
  EXPECT_EQ(PulseSamples(Hand::Right), 150u) << "one pulse only";
  player->Advance(0.4);
  player->PokeWithRight(*buttonObject);
  EXPECT_EQ(button->presses, 2);
}

}  // namespace
}  // namespace hands_testing
