// The framework's seams: the landing a policy replaces, the Teleported listeners, aim handler
// registration and the transition that performs the landing.

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/interaction/teleport_hooks.h"
#include "tests/teleport/teleport_fixture.h"

namespace teleport_testing {
namespace {

// What the Teleported listeners heard, and where the body was when they heard it.
struct Heard {
  int calls = 0;
  rw::Transform* body = nullptr;
  Vector3 position;
  Quaternion rotation;
  Vector3 bodyPositionThen;
};

class TeleportSeamTest : public TeleportTest {
 protected:
  void SetUp() override {
    TeleportTest::SetUp();
    teleport->Teleported.Subscribe([this](rw::Transform& body, Vector3 p, Quaternion q) {
      heard = {heard.calls + 1, &body, p, q, body.position()};
    });
  }
  Heard heard;
};

// Puts the player's head above the spot at a fixed body height, measuring the head's offset in
// the new facing: the kind of rule a game brings.
class HeadAboveTheSpot final : public rw::TeleportLandingPolicy {
 public:
  float bodyHeight = 0.95f;
  void Land(rw::TeleportController& teleport, const rw::TeleportLanding& landing) override {
    rw::Transform& body = *landing.body;
    body.setRotation(landing.landingRotation);
    const Vector3 head = landing.head->position();
    const Vector3 to{landing.indicatorPosition.x + body.position().x - head.x, bodyHeight,
                     landing.indicatorPosition.z + body.position().z - head.z};
    teleport.MoveBody(to, landing.landingRotation);
  }
};

TEST_F(TeleportSeamTest, TheDefaultLandingPutsTheBodyOriginOnTheSpotAfterTellingListeners) {
  PushForward();
  Stick(Hand::Right, {1, 0});
  Frames(1);
  const Vector3 spot = teleport->destination().point;
  LetGo();
  ASSERT_EQ(heard.calls, 1);
  EXPECT_EQ(heard.body, &rigObject->transform());
  EXPECT_EQ(heard.position, spot);
  EXPECT_EQ(heard.rotation, Quaternion::Euler(0, 90, 0));
  EXPECT_EQ(heard.bodyPositionThen, Vector3::zero());
  EXPECT_EQ(rigObject->transform().position(), spot);
  EXPECT_EQ(rigObject->transform().rotation(), Quaternion::Euler(0, 90, 0));
}

TEST_F(TeleportSeamTest, ALandingPolicyReplacesTheDefaultWhileItIsEnabled) {
  auto* policy = rigObject->AddComponent<HeadAboveTheSpot>();
  teleport->landingPolicy = policy;
  // The player stands half a metre left of the rig's centre and turns right on landing.
  player().SetHeadPose({-0.5f, 1.6f, 0}, Quaternion::identity());
  PushForward();
  Stick(Hand::Right, {1, 0});
  Frames(1);
  const Vector3 spot = teleport->destination().point;
  LetGo();
  EXPECT_EQ(states, kTeleported);
  ASSERT_EQ(heard.calls, 1);
  EXPECT_EQ(heard.body, &rigObject->transform());
  // Turned right, the head's half metre to the left now lies ahead: the body lands behind.
  EXPECT_EQ(heard.position, (Vector3{spot.x, 0.95f, spot.z - 0.5f}));
  EXPECT_EQ(heard.bodyPositionThen, Vector3::zero());
  const Vector3 head = rig->centerEyeAnchor->position();
  EXPECT_NEAR(head.x, spot.x, 1e-4);
  EXPECT_NEAR(head.z, spot.z, 1e-4);
  EXPECT_NEAR(rigObject->transform().position().y, 0.95f, 1e-5);

  policy->setEnabled(false);
  LetGo();
  PushForward();
  const Vector3 next = teleport->destination().point;
  LetGo();
  EXPECT_EQ(heard.calls, 2);
  EXPECT_EQ(rigObject->transform().position(), next);
}

TEST_F(TeleportSeamTest, TheLandingHappensOncePerTeleport) {
  bool secondLanded = true;
  teleport->enterStateTeleporting.Subscribe([&] { secondLanded = teleport->DoTeleport(); });
  EXPECT_FALSE(teleport->DoTeleport());  // not teleporting
  PushForward();
  LetGo();
  EXPECT_FALSE(secondLanded);
  EXPECT_EQ(heard.calls, 1);
}

TEST_F(TeleportSeamTest, APreTeleportListenerThatClosesTheSpotCancelsTheTeleport) {
  teleport->stateChanged.Subscribe([this](TeleportState s) {
    if (s == TeleportState::PreTeleport) area->setEnabled(false);
  });
  PushForward();
  LetGo();
  EXPECT_EQ(states, (States{TeleportState::Aim, TeleportState::PreTeleport,
                            TeleportState::CancelTeleport, TeleportState::Ready}));
  EXPECT_EQ(heard.calls, 0);
  EXPECT_EQ(rigObject->transform().position(), Vector3::zero());
}

class TeleportWithoutTransitionTest : public TeleportSeamTest {
 protected:
  void SetUp() override {
    Build({.parabolicAim = true, .instantTransition = false});
    teleport->Teleported.Subscribe([this](rw::Transform& body, Vector3 p, Quaternion q) {
      heard = {heard.calls + 1, &body, p, q, body.position()};
    });
  }
};

TEST_F(TeleportWithoutTransitionTest, NothingLandsUntilATransitionAnswers) {
  PushForward();
  LetGo();
  EXPECT_EQ(states,
            (States{TeleportState::Aim, TeleportState::PreTeleport, TeleportState::Teleporting,
                    TeleportState::CancelTeleport, TeleportState::Ready}));
  EXPECT_TRUE(rw::log::Contains("no transition landed the teleport"));
  EXPECT_EQ(rigObject->transform().position(), Vector3::zero());

  // A transition of the game's: it answers the notification by landing.
  auto* transition = teleport->sceneObject().AddComponent<rw::InstantTeleportTransition>();
  states.clear();
  PushForward();
  LetGo();
  EXPECT_EQ(states, kTeleported);
  EXPECT_EQ(heard.calls, 1);

  transition->setEnabled(false);
  const Vector3 before = rigObject->transform().position();
  PushForward();
  LetGo();
  EXPECT_EQ(rigObject->transform().position(), before);
}

// Aims along a straight line three metres ahead and five down, whatever the hand's pitch.
class StraightAim final : public rw::TeleportAimHandlerBase {
 public:
  void GetAimPath(const rw::vr::Pose& origin, rw::TeleportArc& arc) override {
    arc.Add(origin.position);
    arc.Add(origin.position + Vector3{0, -5, 3} * 1.0f);
  }
};

TEST_F(TeleportTest, TheLastEnabledAimHandlerAimsAndOnlyItCanUnregister) {
  auto* builtIn = teleport->GetComponent<rw::ParabolicTeleportAim>();
  ASSERT_NE(builtIn, nullptr);
  EXPECT_EQ(teleport->aimHandler(), builtIn);

  world().BeginBuild();
  auto* straight = world().CreateObject("StraightAim")->AddComponent<StraightAim>();
  straight->teleport = teleport;
  world().EndBuild();
  EXPECT_EQ(teleport->aimHandler(), straight);
  PushForward();
  // Its path reaches the floor 1.2 m down at 3/5 of its run ahead.
  EXPECT_NEAR(teleport->destination().point.z, 1.2f * 3 / 5, 1e-3);
  LetGo();

  builtIn->setEnabled(false);  // not the registered one: nothing changes
  EXPECT_EQ(teleport->aimHandler(), straight);
  EXPECT_FALSE(teleport->UnregisterAimHandler(*builtIn));
  straight->setEnabled(false);
  EXPECT_EQ(teleport->aimHandler(), nullptr);

  states.clear();
  PushForward();  // no handler, no aim
  EXPECT_TRUE(states.empty());
  builtIn->setEnabled(true);
  Frames(1);
  EXPECT_EQ(teleport->currentState(), TeleportState::Aim);
  builtIn->setEnabled(false);  // the handler going away ends the aim
  Frames(1);
  EXPECT_EQ(states, kAimCancelled);
}

}  // namespace
}  // namespace teleport_testing
