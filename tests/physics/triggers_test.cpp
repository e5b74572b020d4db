// Trigger pairs: enter once, stay every step, exit once; exits when a collider leaves play.
#include <gtest/gtest.h>

#include "tests/physics/physics_test_support.h"
#include "tests/support/test_world.h"

using namespace rw;
using namespace physics_test;

namespace {

class Triggers : public testing_support::TestWorld {};

TEST_F(Triggers, EnterOnceStayEveryStepExitOnceOnBothSides) {
  SceneObject* volume = Box(world(), "Volume", {0, 0, 0}, {1, 1, 1}, true);
  auto* volumeLog = volume->AddComponent<Recorder>();
  SceneObject* probe = Ball(world(), "Probe", {-2.02f, 0, 0}, 0.1f);
  Rigidbody* body = Body(probe, 1, true);
  auto* probeLog = probe->AddComponent<Recorder>();
  probeLog->setEnabled(false);  // hooks reach disabled behaviours too
  // Kinematic sweep through the volume, 5 cm per step.
  auto* mover = probe->AddComponent<FixedStepper>();
  std::vector<float> xAtEvent;
  mover->step = [body](FixedStepper& self) {
    body->MovePosition(self.transform().position() + Vector3{0.05f, 0, 0});
  };
  volumeLog->onEnter = [&](Recorder&, Collider&) {
    xAtEvent.push_back(probe->transform().position().x);
  };

  Frames(80);  // x runs from -2 to +2: 4 cm past the volume each way

  ASSERT_EQ(volumeLog->enters, 1);
  EXPECT_EQ(volumeLog->exits, 1);
  // The sphere overlaps the box while |x| < 0.6: from x = -0.57 through x = 0.58.
  ASSERT_EQ(xAtEvent.size(), 1u);
  EXPECT_NEAR(xAtEvent[0], -0.57f, 1e-3f);
  EXPECT_EQ(volumeLog->stays, 23);
  EXPECT_EQ(volumeLog->log.front(), "enter:Probe");
  EXPECT_EQ(volumeLog->log.back(), "exit:Probe");
  for (size_t i = 1; i + 1 < volumeLog->log.size(); ++i)
    EXPECT_EQ(volumeLog->log[i], "stay:Probe");
  // The other side hears the same story about the volume.
  EXPECT_EQ(probeLog->enters, 1);
  EXPECT_EQ(probeLog->stays, 23);
  EXPECT_EQ(probeLog->exits, 1);
  EXPECT_EQ(probeLog->log.front(), "enter:Volume");
}

TEST_F(Triggers, OneStepDispatchesEntersThenStaysThenExits) {
  SceneObject* volume = Box(world(), "Volume", {0, 0, 0}, {2, 2, 2}, true);
  auto* log = volume->AddComponent<Recorder>();
  SceneObject* leaving = Ball(world(), "Leaving", {0.5f, 0, 0}, 0.1f);
  SceneObject* staying = Ball(world(), "Staying", {-0.5f, 0, 0}, 0.1f);
  SceneObject* coming = Ball(world(), "Coming", {5, 0, 0}, 0.1f);
  Frames(1);
  ASSERT_EQ(log->log, (std::vector<std::string>{"enter:Leaving", "enter:Staying"}));
  log->log.clear();
  leaving->transform().setPosition({5, 5, 0});
  coming->transform().setPosition({0, 0.5f, 0});
  (void)staying;
  Frames(1);
  EXPECT_EQ(log->log, (std::vector<std::string>{"enter:Coming", "stay:Staying", "exit:Leaving"}));
}

// What the press convention needs: a fingertip on a kinematic hand presses a static button box,
// and whatever takes the fingertip out of play while it is inside re-arms the button.
enum class Removal { DisableCollider, DeactivateObject, DestroyObject, DestroyCollider };

class PressRearm : public Triggers, public ::testing::WithParamInterface<Removal> {};

class PressCounter : public Behaviour {
 public:
  int presses = 0;
  bool armed = true;
  void OnTriggerEnter(Collider& other) override {
    if (other.sceneObject().name() != "PointerCollider(Clone)" || !armed) return;
    armed = false;
    ++presses;
  }
  void OnTriggerExit(Collider& other) override {
    if (other.sceneObject().name() == "PointerCollider(Clone)") armed = true;
  }
};

SceneObject* Pointer(World& w, Transform* hand, Vector3 local) {
  SceneObject* tip = w.CreateObject("PointerCollider(Clone)", hand);
  tip->setTag("Finger");
  tip->transform().setLocalPosition(local);
  tip->AddComponent<SphereCollider>()->setRadius(0.01f);
  return tip;
}

TEST_P(PressRearm, FingertipLeavingPlayInsideTheButtonRearmsIt) {
  SceneObject* button = Box(world(), "Button", {0, 1, 0}, {0.05f, 0.02f, 0.05f}, true);
  auto* counter = button->AddComponent<PressCounter>();
  SceneObject* hand = world().CreateObject("CustomHandRight");
  hand->transform().setPosition({0, 1.2f, 0});
  Rigidbody* handBody = Body(hand, 1, true);
  SceneObject* tip = Pointer(world(), &hand->transform(), {0, -0.1f, 0});
  Frames(2);
  ASSERT_EQ(counter->presses, 0);

  handBody->MovePosition({0, 1.1f, 0});  // the fingertip goes to y = 1.0, inside the button
  Frames(3);
  ASSERT_EQ(counter->presses, 1);
  ASSERT_FALSE(counter->armed);

  switch (GetParam()) {
    case Removal::DisableCollider:
      tip->GetComponent<SphereCollider>()->setEnabled(false);
      break;
    case Removal::DeactivateObject:
      tip->SetActive(false);
      break;
    case Removal::DestroyObject:
      world().Destroy(tip);
      break;
    case Removal::DestroyCollider:
      world().Destroy(tip->GetComponent<SphereCollider>());
      break;
  }
  Frames(1);
  EXPECT_TRUE(counter->armed) << "no exit for a fingertip that left play inside the button";
  EXPECT_EQ(counter->presses, 1);

  // Back in play while still inside: a new press.
  switch (GetParam()) {
    case Removal::DisableCollider:
      tip->GetComponent<SphereCollider>()->setEnabled(true);
      break;
    case Removal::DeactivateObject:
      tip->SetActive(true);
      break;
    case Removal::DestroyObject:
      Pointer(world(), &hand->transform(), {0, -0.1f, 0});
      break;
    case Removal::DestroyCollider:
      tip->AddComponent<SphereCollider>()->setRadius(0.01f);
      break;
  }
  Frames(1);
  EXPECT_EQ(counter->presses, 2);
}

INSTANTIATE_TEST_SUITE_P(AllWays, PressRearm,
                         ::testing::Values(Removal::DisableCollider, Removal::DeactivateObject,
                                           Removal::DestroyObject, Removal::DestroyCollider));

TEST_F(Triggers, DisableAndReenableInOneFrameKeepsThePair) {
  SceneObject* volume = Box(world(), "Volume", {0, 0, 0}, {1, 1, 1}, true);
  auto* log = volume->AddComponent<Recorder>();
  SceneObject* ball = Ball(world(), "Ball", {0, 0, 0}, 0.1f);
  Frames(2);
  auto* sphere = ball->GetComponent<SphereCollider>();
  sphere->setEnabled(false);
  sphere->setEnabled(true);
  Frames(1);
  EXPECT_EQ(log->log, (std::vector<std::string>{"enter:Ball", "stay:Ball", "stay:Ball"}));
}

// Whatever joins the simulation overlapping a trigger is seen at the very next step, whether it
// has a body or not.
enum class Joiner { DynamicBody, KinematicBody, StaticCollider, StaticTriggerMovedIn };

class JoinOverlapping : public Triggers, public ::testing::WithParamInterface<Joiner> {};

TEST_P(JoinOverlapping, EnterComesAtTheNextStep) {
  SceneObject* volume = Box(world(), "Volume", {0, 0, 0}, {1, 1, 1}, true);
  auto* log = volume->AddComponent<Recorder>();
  Frames(3);
  SceneObject* piece = nullptr;
  if (GetParam() == Joiner::StaticTriggerMovedIn) {
    piece = Ball(world(), "Piece", {3, 0, 0}, 0.1f, true);
    Frames(3);
    ASSERT_EQ(log->enters, 0);
    piece->transform().setPosition({0.2f, 0, 0});
  } else {
    piece = Ball(world(), "Piece", {0.2f, 0, 0}, 0.1f);
    if (GetParam() != Joiner::StaticCollider) {
      Rigidbody* rb = Body(piece, 1, GetParam() == Joiner::KinematicBody);
      rb->setUseGravity(false);
    }
  }
  auto* pieceLog = piece->AddComponent<Recorder>();
  EXPECT_EQ(log->enters, 0);
  Frames(1);
  EXPECT_EQ(log->log, (std::vector<std::string>{"enter:Piece"}));
  EXPECT_EQ(pieceLog->log, (std::vector<std::string>{"enter:Volume"}));
  Frames(1);
  EXPECT_EQ(log->stays, 1);
}

INSTANTIATE_TEST_SUITE_P(AllKinds, JoinOverlapping,
                         ::testing::Values(Joiner::DynamicBody, Joiner::KinematicBody,
                                           Joiner::StaticCollider, Joiner::StaticTriggerMovedIn));

TEST_F(Triggers, SleepingBallKeepsStayAndGetsExitWhenTheVolumeMovesAway) {
  Box(world(), "Floor", {0, -0.5f, 0}, {10, 1, 10});
  SceneObject* volume = Box(world(), "Volume", {0, 0.5f, 0}, {1, 1, 1}, true);
  auto* log = volume->AddComponent<Recorder>();
  SceneObject* ball = Ball(world(), "Ball", {0, 0.3f, 0}, 0.1f);
  Rigidbody* rb = Body(ball);
  Advance(4);
  ASSERT_TRUE(rb->IsSleeping());
  const int stays = log->stays;
  Frames(10);
  EXPECT_EQ(log->stays, stays + 10);
  volume->transform().setPosition({5, 0.5f, 0});
  Frames(1);
  EXPECT_EQ(log->exits, 1);
  EXPECT_EQ(log->log.back(), "exit:Ball");
}

TEST_F(Triggers, TriggerOnABodysChildTellsTheColliderAndTheBodyObjects) {
  Box(world(), "Floor", {0, -0.5f, 0}, {10, 1, 10});
  SceneObject* marker = Box(world(), "Marker", {0, 0.05f, 0}, {0.1f, 0.1f, 0.1f});
  SceneObject* ball = Ball(world(), "Ball", {0, 1, 0}, 0.1f);
  Body(ball);
  auto* ballLog = ball->AddComponent<Recorder>();
  SceneObject* sensor = Ball(world(), "Sensor", {0, 0, 0}, 0.3f, true);
  sensor->transform().SetParent(&ball->transform(), false);
  auto* sensorLog = sensor->AddComponent<Recorder>();
  auto* markerLog = marker->AddComponent<Recorder>();
  Advance(1.0);
  // The ball lands on the marker; its sensor reached the marker and the floor on the way down.
  EXPECT_EQ(sensorLog->log[0], "enter:Marker");
  EXPECT_EQ(sensorLog->enters, 2);
  EXPECT_EQ(markerLog->enters, 1);
  EXPECT_EQ(ballLog->enters, 2);  // the body's object hears its child trigger too
  EXPECT_EQ(ballLog->begins, 1);  // and its own contact with the marker
  EXPECT_EQ(sensorLog->begins, 0);
  EXPECT_EQ(sensor->GetComponent<Collider>()->attachedRigidbody(), ball->GetComponent<Rigidbody>());
}

TEST_F(Triggers, ResizingAColliderTakesEffectAtTheNextStep) {
  SceneObject* floor = Box(world(), "Floor", {0, -0.5f, 0}, {10, 1, 10});
  SceneObject* ball = Ball(world(), "Ball", {3, 0.1f, 0}, 0.1f);
  Rigidbody* rb = Body(ball);
  SceneObject* volume = Box(world(), "Volume", {0, 0.5f, 0}, {1, 1, 1}, true);
  auto* log = volume->AddComponent<Recorder>();
  Advance(3.0);
  ASSERT_TRUE(rb->IsSleeping());
  volume->GetComponent<BoxCollider>()->setSize({7, 1, 1});
  Frames(1);
  EXPECT_EQ(log->log, (std::vector<std::string>{"enter:Ball"}));
  // The floor shrinks away from under the sleeping ball: it wakes and falls.
  floor->GetComponent<BoxCollider>()->setSize({1, 1, 1});
  Advance(0.5);
  EXPECT_LT(ball->transform().position().y, -0.5f);
  EXPECT_EQ(log->exits, 1);
}

TEST_F(Triggers, HooksMayChangeTheWorldWithoutLosingTheStepsEvents) {
  SceneObject* volume = Box(world(), "Volume", {0, 0, 0}, {2, 2, 2}, true);
  auto* log = volume->AddComponent<Recorder>();
  // Each entering ball is destroyed, the volume's collider is switched off by the first, and a
  // new ball is created inside: none of that may drop the other entries of this step.
  int spawned = 0;
  log->onEnter = [&](Recorder& self, Collider& other) {
    self.world().Destroy(&other.sceneObject());
    self.GetComponent<BoxCollider>()->setEnabled(false);
    if (spawned++ == 0) Ball(self.world(), "Late", {0, 0, 0}, 0.1f);
  };
  for (int i = 0; i < 3; ++i)
    Ball(world(), "Ball" + std::to_string(i), {0.3f * i - 0.3f, 0, 0}, 0.1f);
  Frames(1);
  // All three entries, then the exits that the balls' destruction at the end of the frame sends.
  EXPECT_EQ(log->log, (std::vector<std::string>{"enter:Ball0", "enter:Ball1", "enter:Ball2",
                                                "exit:Ball0", "exit:Ball1", "exit:Ball2"}));
  log->onEnter = nullptr;
  volume->GetComponent<BoxCollider>()->setEnabled(true);
  Frames(1);
  EXPECT_EQ(log->log.back(), "enter:Late");
}

}  // namespace

namespace {

TEST_F(Triggers, AColliderMovedInsideAKinematicBodyIsFoundWhereItNowIs) {
  // A rig: a kinematic body with a solid box at its centre and a capsule-like box that follows
  // the head, moved inside the body every frame.
  SceneObject* rig = world().CreateObject("Rig");
  Body(rig, 1, true);
  rig->AddComponent<BoxCollider>()->setSize({0.2f, 0.2f, 0.2f});
  SceneObject* torso = world().CreateObject("Torso", &rig->transform());
  torso->AddComponent<BoxCollider>()->setSize({0.3f, 0.3f, 0.3f});
  SceneObject* volume = Box(world(), "Volume", {2, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
  auto* log = volume->AddComponent<Recorder>();
  Frames(2);
  for (int i = 1; i <= 20; ++i) {
    torso->transform().setLocalPosition({0.1f * static_cast<float>(i), 0, 0});
    Frames(1);
  }
  EXPECT_EQ(log->enters, 1);
  EXPECT_EQ(log->log.front(), "enter:Torso");
  torso->transform().setLocalPosition({0, 0, 0});
  Frames(2);
  EXPECT_EQ(log->exits, 1);
}

TEST_F(Triggers, AStaticPairNobodyListensToIsHeardOnceSomeoneListens) {
  Box(world(), "Floor", {0, -0.5f, 0}, {10, 1, 10});
  SceneObject* volume = Box(world(), "Volume", {0, 0, 0}, {1, 1, 1}, true);
  Frames(3);
  auto* log = volume->AddComponent<Recorder>();
  Frames(2);
  ASSERT_FALSE(log->log.empty());
  EXPECT_EQ(log->log.front(), "enter:Floor");
  EXPECT_EQ(log->enters, 1);
}

}  // namespace
