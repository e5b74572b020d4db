// Animation clips through the engine loop: an animator state moves the objects below it by its
// keys on the right frames (position, rotation, scale, active flag, colour; linear, stepped and
// smooth keys; clamped and looping clips), bool transitions between clips, the end pose after a
// long frame, a held end that leaves the object to game code, and a timeline that plays clips.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/media/animation.h"
#include "platform/media/animation_clip.h"
#include "platform/media/material.h"
#include "platform/media/timeline.h"
#include "platform/media/visuals.h"
#include "tests/support/test_world.h"

namespace {

using rw::AnimationClip;
using rw::Animator;
using rw::AnimatorController;
using rw::Color;
using rw::KeyShape;
using rw::Quaternion;
using rw::Vector3;

constexpr Vector3 kRest{0, 0.05f, 0};
constexpr Vector3 kTravel{0, -0.02f, 0};

class MediaClipTest : public testing_support::TestWorld {
 protected:
  MediaClipTest() {
    button = world().CreateObject("Button");
    cap = world().CreateObject("Cap");
    cap->transform().SetParent(&button->transform(), false);
    cap->transform().setLocalPosition(kRest);
  }
  // The animator on the button, created after its cap exists (as a scene build does).
  Animator* AddAnimator(std::shared_ptr<AnimatorController> controller) {
    auto* a = button->AddComponent<Animator>();
    a->setController(std::move(controller));
    return a;
  }
  Vector3 capPosition() const { return cap->transform().localPosition(); }

  rw::SceneObject* button = nullptr;
  rw::SceneObject* cap = nullptr;
};

TEST_F(MediaClipTest, APressMovesTheKeyCapByItsKeysOnTheRightFrames) {
  // 0.25 s is 18 frames: all the way down at frame 9, back up at frame 18.
  Animator* a = AddAnimator(rw::OneShotController(
      "PadButtonPush", rw::clips::Press("PadButtonPush", "Cap", kRest, kTravel, 0.25)));
  Frames(5);
  EXPECT_TRUE(capPosition() == kRest) << "the resting state moves nothing";
  a->Play("PadButtonPush");
  const struct {
    int frame;    // frames since Play
    float depth;  // fraction of the travel
  } cases[] = {{3, 3.0f / 9}, {9, 1}, {12, 6.0f / 9}, {17, 1.0f / 9}, {18, 0}, {30, 0}};
  int ran = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE("frame " + std::to_string(c.frame));
    Frames(c.frame - ran);
    ran = c.frame;
    EXPECT_NEAR(capPosition().y, kRest.y + kTravel.y * c.depth, 1e-6f);
  }
  EXPECT_EQ(a->currentStateName(), "Idle");
}

TEST_F(MediaClipTest, EveryPropertyAndKeyShapeIsSampledAsKeyed) {
  auto lamp = world().CreateObject("Lamp");
  lamp->transform().SetParent(&cap->transform(), false);
  auto shared = std::make_shared<rw::Material>();
  shared->color = Color::white();
  lamp->AddComponent<rw::Renderer>(rw::MeshKind::Box, shared);
  auto* sharer =
      world().CreateObject("Sharer")->AddComponent<rw::Renderer>(rw::MeshKind::Box, shared);

  auto clip = std::make_shared<AnimationClip>("Everything");
  clip->EulerKey("Cap", 0, {0, 0, 0});
  clip->EulerKey("Cap", 1, {0, 90, 0});
  clip->ScaleKey("Cap", 0, Vector3::one(), KeyShape::Step);
  clip->ScaleKey("Cap", 0.5, {2, 2, 2});
  clip->ActiveKey("Cap/Lamp", 0, true);
  clip->ActiveKey("Cap/Lamp", 0.75, false);
  clip->ColorKey("Cap/Lamp", 0, Color::black());
  clip->ColorKey("Cap/Lamp", 0.5, Color{1, 0, 0, 1});
  clip->PositionKey("", 0, {0, 0, 0}, KeyShape::Smooth);
  clip->PositionKey("", 1, {1, 0, 0});
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("All", clip);
  AddAnimator(controller);

  const struct {
    int frame;
    float yaw, scale;
    bool lampOn;
    float red, x;
  } cases[] = {
      {18, 22.5f, 1, true, 0.5f, 0.15625f},  // 0.25 s: smooth x is 3u^2 - 2u^3 = 0.15625
      {36, 45, 2, true, 1, 0.5f},            // 0.5 s: the stepped scale jumps to its next key
      {54, 67.5f, 2, false, 1, 0.84375f},    // 0.75 s: the lamp goes off on its key's frame
      {72, 90, 2, false, 1, 1},              // the end, held
      {144, 90, 2, false, 1, 1},
  };
  int ran = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE("frame " + std::to_string(c.frame));
    Frames(c.frame - ran);
    ran = c.frame;
    EXPECT_NEAR(cap->transform().localEulerAngles().y, c.yaw, 1e-3f);
    EXPECT_TRUE(cap->transform().localScale() == Vector3::one() * c.scale);
    EXPECT_EQ(lamp->activeSelf(), c.lampOn);
    EXPECT_NEAR(lamp->GetComponent<rw::Renderer>()->material->color.r, c.red, 1e-5f);
    EXPECT_NEAR(button->transform().localPosition().x, c.x, 1e-5f);
  }
  EXPECT_TRUE(sharer->material->color == Color::white()) << "a sharer keeps its colour";
}

TEST_F(MediaClipTest, ALoopingClipWrapsByItsLength) {
  auto clip = std::make_shared<AnimationClip>("Bob", rw::ClipWrap::Loop);
  clip->PositionKey("Cap", 0, {0, 0, 0});
  clip->PositionKey("Cap", 0.5, {0, 1, 0});
  clip->PositionKey("Cap", 1, {0, 0, 0});
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Bob", clip);
  AddAnimator(controller);
  Frames(72 * 3 + 18);  // three loops and a quarter
  EXPECT_NEAR(capPosition().y, 0.5f, 1e-5f);
}

TEST_F(MediaClipTest, ALongFrameStillEndsThePressWithTheCapUp) {
  Animator* a = AddAnimator(rw::OneShotController(
      "NewButtonPush2", rw::clips::Press("NewButtonPush2", "Cap", kRest, kTravel, 0.2)));
  a->Play("NewButtonPush2");
  Frames(3);  // part way down
  EXPECT_LT(capPosition().y, kRest.y);
  frameSeconds = 0.3;  // one frame past the whole press
  Frames(1);
  EXPECT_EQ(a->currentStateName(), "Idle");
  EXPECT_TRUE(capPosition() == kRest);
}

TEST_F(MediaClipTest, AHeldEndLeavesTheObjectToGameCode) {
  auto open = rw::clips::Move("DVDOpen", "Cap", kRest, Quaternion::identity(), {0, 0, 0.1f},
                              Quaternion::Euler(-80, 0, 0), 0.5);
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Shut", 0, true);
  controller->AddState("DVDOpen", open);
  Animator* a = AddAnimator(controller);
  a->Play("DVDOpen");
  Frames(40);
  EXPECT_TRUE(capPosition() == Vector3(0, 0, 0.1f));
  EXPECT_NEAR(Quaternion::Angle(cap->transform().localRotation(), Quaternion::Euler(-80, 0, 0)), 0,
              1e-2f);
  cap->transform().setLocalPosition({5, 5, 5});
  Frames(10);
  EXPECT_TRUE(capPosition() == Vector3(5, 5, 5));
  a->Play("DVDOpen");  // played again: from its first key
  Frames(1);
  EXPECT_LT(Vector3::Distance(capPosition(), kRest), 0.01f);
}

TEST_F(MediaClipTest, BoolParametersMoveTheClawBetweenItsClips) {
  auto fingers = [](const char* name, float from, float to) {
    auto clip = std::make_shared<AnimationClip>(name);
    clip->EulerKey("Cap", 0, {from, 0, 0});
    clip->EulerKey("Cap", 0.5, {to, 0, 0});
    return clip;
  };
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Idle", 0, true);
  c->AddState("Open", fingers("Open", 0, 40));
  c->AddState("Close", fingers("Close", 40, 0));
  c->AddBool("OpenIt");
  c->AddBool("CloseIt");
  c->AddTransition("Idle", "Open", {{"OpenIt", true}});
  c->AddTransition("Open", "Close", {{"CloseIt", true}, {"OpenIt", false}});
  c->AddTransition("Close", "Open", {{"OpenIt", true}, {"CloseIt", false}});
  Animator* a = AddAnimator(c);
  a->SetBool("OpenIt", true);
  Frames(37);  // the transition at the next advance, then 36 frames of opening
  EXPECT_EQ(a->currentStateName(), "Open");
  EXPECT_NEAR(cap->transform().localEulerAngles().x, 40, 1e-2f);
  a->SetBool("OpenIt", false);
  a->SetBool("CloseIt", true);
  Frames(19);  // half closed
  EXPECT_EQ(a->currentStateName(), "Close");
  EXPECT_NEAR(cap->transform().localEulerAngles().x, 20, 1e-2f);
}

TEST_F(MediaClipTest, ATrackNamingNoObjectIsLoggedAndSkipped) {
  auto clip = std::make_shared<AnimationClip>("Lost");
  clip->PositionKey("Nowhere", 0, {0, 0, 0});
  clip->PositionKey("Nowhere", 1, {0, 1, 0});
  clip->PositionKey("Cap", 0, {0, 0, 0});
  clip->PositionKey("Cap", 1, {0, 1, 0});
  clip->PositionKey("Cap", std::nan(""), {0, 1, 0});
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Go", clip);
  AddAnimator(c);
  Frames(36);
  EXPECT_TRUE(rw::log::Contains("Animation clip 'Lost' on Button has no object 'Nowhere'"));
  EXPECT_TRUE(rw::log::Contains("Animation clip 'Lost': key at nan s on 'Cap'"));
  EXPECT_NEAR(capPosition().y, 0.5f, 1e-5f);
}

TEST_F(MediaClipTest, ATimelinePlaysClipsOnItsTimeAndPausesThem) {
  Animator* a = AddAnimator(std::make_shared<AnimatorController>());
  auto lift = std::make_shared<AnimationClip>("Lift");
  lift->PositionKey("Cap", 0, {0, 0, 0});
  lift->PositionKey("Cap", 1, {0, 2, 0});
  auto turn = std::make_shared<AnimationClip>("Turn");
  turn->EulerKey("Cap", 0, {0, 0, 0});
  turn->EulerKey("Cap", 0.5, {0, 90, 0});
  auto asset = std::make_shared<rw::TimelineAsset>();
  const int track = asset->AddAnimationTrack(a);
  asset->AddAnimation(track, 1.0, lift);
  asset->AddAnimation(track, 2.5, turn);
  EXPECT_DOUBLE_EQ(asset->duration(), 3.0);
  auto* player = world().CreateObject("Director")->AddComponent<rw::TimelinePlayer>();
  player->setAsset(asset);
  player->Play();

  Frames(72);  // 1 s: the lift starts
  EXPECT_NEAR(capPosition().y, 0, 1e-5f);
  Frames(36);  // 1.5 s
  EXPECT_NEAR(capPosition().y, 1, 1e-5f);
  player->Pause();
  Frames(100);
  EXPECT_NEAR(capPosition().y, 1, 1e-5f) << "paused with its timeline";
  player->Resume();
  Frames(36 + 18);  // 2.25 s; at 2.5 s the turn takes over, the lift held at its end
  Frames(36);       // 2.75 s
  EXPECT_NEAR(capPosition().y, 2, 1e-5f);
  EXPECT_NEAR(cap->transform().localEulerAngles().y, 45, 1e-2f);
  Frames(72);
  EXPECT_EQ(player->state(), rw::TimelineState::Stopped);
  EXPECT_NEAR(cap->transform().localEulerAngles().y, 90, 1e-2f) << "applied at its end";
}

}  // namespace
