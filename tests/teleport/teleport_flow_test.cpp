// The player's side of the teleport: pushing a stick aims, letting go over a valid spot jumps
// there through every state, anything else cancels.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/core/world.h"
#include "tests/teleport/teleport_fixture.h"

namespace teleport_testing {
namespace {

using rw::vr::Controller;

// Follows one whole teleport with the right hand and then starts a second aim, to show that the
// first left the framework ready and the hands moved along with the body.
TEST_F(TeleportTest, PushAimsAndReleaseJumpsToTheMarkerThroughEveryState) {
  EXPECT_EQ(teleport->currentState(), TeleportState::Ready);
  EXPECT_FALSE(MarkerShown());

  PushForward();
  EXPECT_EQ(teleport->currentState(), TeleportState::Aim);
  EXPECT_TRUE(MarkerShown());
  EXPECT_TRUE(ArcShown());
  const rw::TeleportDestination& d = teleport->destination();
  ASSERT_TRUE(d.valid);
  EXPECT_NEAR(d.point.y, 0, 1e-3);
  // The right hand is held at x = 0.2 with no yaw, so the throw never leaves that plane.
  EXPECT_NEAR(d.point.x, 0.2f, 1e-3);
  // Worked out from the kinematics: 8 m/s at 30 degrees down is 4 m/s down and 6.93 m/s ahead, the
  // fall of 1.2 m takes about 0.233 s, and the reach is about 1.62 m. The arc is a chain of
  // sampled points, so it may differ slightly from this exact answer.
  EXPECT_NEAR(d.point.z, ExpectedReach(), 0.02);
  // The arc leaves the aiming hand and ends on the marker.
  EXPECT_EQ(teleport->arc().points[0], rig->rightHandAnchor->position());
  EXPECT_EQ(teleport->arc().last(), d.point);
  EXPECT_EQ(teleport->marker->transform().position(), d.point);

  Frames(5);  // holding the stick keeps aiming
  // The list grows only when a state is entered, so the held frames must add nothing to it.
  EXPECT_EQ(states, States{TeleportState::Aim});
  // Copied before the release, so the landing is compared with the spot that was aimed at.
  const Vector3 spot = teleport->destination().point;

  LetGo();
  // LetGo runs a single frame, so the jump passes through all its states and is back at Ready
  // within that frame.
  EXPECT_EQ(states, kTeleported);
  EXPECT_EQ(rigObject->transform().position(), spot);
  EXPECT_FALSE(MarkerShown());
  EXPECT_FALSE(ArcShown());

  // A new aim needs a new push, and then works from the new place.
  PushForward();
  EXPECT_EQ(teleport->currentState(), TeleportState::Aim);
  // The body now stands at the first spot, so the same throw lands one more reach ahead, about
  // 3.23 m from the start.
  EXPECT_NEAR(teleport->destination().point.z, spot.z + ExpectedReach(), 0.02);
}

// One row of the landing table: how to change the scene, whether the arc then strikes something,
// and whether that place may be landed on. arrange is a plain function pointer, so its lambdas
// can't capture and get at the scene through the fixture.
struct Surroundings {
  const char* name;
  void (*arrange)(TeleportTest&);
  bool hit;
  bool valid;
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const Surroundings& s, std::ostream* os) {
  *os << s.name;
}

// Makes a trigger box 1 m wide and deep and 2 m high. Centred at y = 1 it stands on the floor,
// whose top is at 0. The object is returned so that a row can go on to change its mark.
rw::SceneObject* Volume(TeleportTest& t, const char* name, Vector3 at, bool prevention) {
  rw::SceneObject* o = t.scene().CreateObject(name);
  o->transform().setPosition(at);
  auto* box = o->AddComponent<rw::BoxCollider>();
  box->setSize({1, 2, 1});
  box->setIsTrigger(true);
  if (prevention) o->AddComponent<rw::TeleportPrevention>();
  return o;
}

const Surroundings kSurroundings[] = {
    {"OpenFloor", [](TeleportTest&) {}, true, true},
    {"FloorWithoutArea", [](TeleportTest& t) { t.area->setEnabled(false); }, true, false},
    {"PreventionOnTheSpot",
     [](TeleportTest& t) {
       // x = 0.2 and the expected reach put the box around the point where the right hand's throw
       // lands.
       Volume(t, "NoGo", {0.2f, 1, TeleportTest::ExpectedReach()}, true);
     },
     true, false},
    // A prevention zone touching the spot's edge still forbids it.
    {"PreventionTouchingTheSpot",
     [](TeleportTest& t) {
       // The box is 0.5 m wide to each side, so its near face is 3 cm from the landing point.
       // Testing the bare point would miss it; the spot has to be checked with some width.
       Volume(t, "NoGo", {0.2f + 0.53f, 1, TeleportTest::ExpectedReach()}, true);
     },
     true, false},
    {"PreventionElsewhere",
     [](TeleportTest& t) {
       Volume(t, "NoGo", {5, 1, 5}, true);
     },
     true, true},
    // A plain trigger neither stops the arc nor forbids the spot.
    {"UnmarkedTriggerOnTheSpot",
     [](TeleportTest& t) {
       // The arc passes through this box on its way down, so a trigger that stopped it would move
       // the landing point.
       Volume(t, "Zone", {0.2f, 1, TeleportTest::ExpectedReach()}, false);
     },
     true, true},
    {"PreventionMarkSwitchedOff",
     [](TeleportTest& t) {
       // The box stays and only its mark is disabled, which should leave it equal to the plain
       // trigger above.
       Volume(t, "NoGo", {0.2f, 1, TeleportTest::ExpectedReach()}, true)
           ->GetComponent<rw::TeleportPrevention>()
           ->setEnabled(false);
     },
     true, true},
    {"AreaTooSteep",
     [](TeleportTest& t) {
       // A wall marked as an area, across the arc before it reaches the floor.
       rw::SceneObject* wall = t.scene().CreateObject("Wall");
       // The wall's near face is at z = 0.9, which the arc reaches about 0.6 m above the floor.
       // That counts as a hit, but on a vertical face, so the area mark alone doesn't make it a
       // place to land.
       wall->transform().setPosition({0, 1, 1});
       wall->AddComponent<rw::BoxCollider>()->setSize({4, 4, 0.2f});
       wall->AddComponent<rw::TeleportArea>();
     },
     true, false},
    {"NothingToHit", [](TeleportTest& t) { t.floor->setEnabled(false); }, false, false},
};

class TeleportSurroundingsTest : public TeleportTest,
                                 public testing::WithParamInterface<Surroundings> {};

TEST_P(TeleportSurroundingsTest, OnlyAnAreaOutsidePreventionIsAPlaceToLand) {
  // SetUp has already built the rig and run a frame. The change has to come before the push, so
  // that the first aiming frame sees it.
  GetParam().arrange(*this);
  PushForward();
  ASSERT_EQ(teleport->currentState(), TeleportState::Aim);
  EXPECT_EQ(teleport->destination().hit, GetParam().hit);
  EXPECT_EQ(teleport->destination().valid, GetParam().valid);
  // The marker depends on a valid spot, while the arc is drawn for an invalid aim as well.
  EXPECT_EQ(MarkerShown(), GetParam().valid);
  EXPECT_TRUE(ArcShown());

  LetGo();
  EXPECT_EQ(states, GetParam().valid ? kTeleported : kAimCancelled);
  // The body must have moved exactly when the spot was valid. A landing can't be mistaken for
  // staying put, because the right hand's throw comes down at x = 0.2 and not at the origin.
  EXPECT_EQ(rigObject->transform().position() == Vector3::zero(), !GetParam().valid);
  EXPECT_EQ(teleport->currentState(), TeleportState::Ready);
}

// The row names become part of the test names, so they must be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(Surroundings, TeleportSurroundingsTest, testing::ValuesIn(kSurroundings),
                         [](const auto& info) { return std::string(info.param.name); });

// Yaws are in degrees, clockwise from above. The landing yaw is the hand's yaw plus the stick's
// angle from forward, within 0 to 360: a hand at 90 with the stick to the right gives 180, and a
// hand at 0 with the stick forward and left gives -45, written as 315.
struct Turn {
  float handYaw;
  Vector2 stick;
  float landingYaw;
};
void PrintTo(const Turn& t, std::ostream* os) {
  *os << "hand yaw " << t.handYaw << ", stick (" << t.stick.x << ", " << t.stick.y << ")";
}

class TeleportLandingRotationTest : public TeleportTest,
                                    public testing::WithParamInterface<Turn> {};

TEST_P(TeleportLandingRotationTest, TheStickDirectionTurnsTheLandingFromTheAimDirection) {
  AimHands(GetParam().handYaw);
  // An aim starts with a forward push, so the direction under test is set only in the next frame.
  PushForward();
  Stick(Hand::Right, GetParam().stick);
  Frames(1);
  ASSERT_EQ(teleport->currentState(), TeleportState::Aim);
  const Quaternion expected = Quaternion::Euler(0, GetParam().landingYaw, 0);
  EXPECT_EQ(teleport->destination().landingRotation, expected);
  EXPECT_EQ(teleport->orientationIndicator->rotation(), expected);

  // On the way back to rest the stick passes through a weak, noisy direction: it changes nothing.
  Stick(Hand::Right, {-0.3f, -0.2f});
  // This stick value is only about 0.36 long but points about 124 degrees to the left of forward,
  // further round than the 120 degrees of the last row below. Taken at full weight it would turn
  // the landing or cancel the aim.
  Frames(1);
  LetGo();
  EXPECT_EQ(states, kTeleported);
  EXPECT_EQ(rigObject->transform().rotation(), expected);
}

// The stick values are the sine and cosine of the angle from forward: the last row's (0.866, -0.5)
// is 120 degrees to the right.
INSTANTIATE_TEST_SUITE_P(Turns, TeleportLandingRotationTest,
                         testing::Values(Turn{0, {0, 1}, 0}, Turn{0, {1, 0}, 90},
                                         Turn{0, {-0.707f, 0.707f}, 315}, Turn{90, {0, 1}, 90},
                                         Turn{90, {1, 0}, 180},
                                         // just outside the rear sector: still a facing
                                         Turn{0, {0.8660254f, -0.5f}, 120}));

TEST_F(TeleportTest, WithoutRotationTheBodyKeepsItsFacing) {
  teleport->EnableRotationDuringReady = false;
  // A starting yaw other than 0 tells a facing that was kept from one that was reset, and the
  // stick held to the right would add a visible quarter turn if it were still used.
  rigObject->transform().setRotation(Quaternion::Euler(0, 20, 0));
  PushForward();
  Stick(Hand::Right, {1, 0});
  Frames(1);
  LetGo();
  EXPECT_EQ(states, kTeleported);
  EXPECT_EQ(rigObject->transform().rotation(), Quaternion::Euler(0, 20, 0));
}

TEST_F(TeleportTest, PullingTheStickBackCancelsAndTheNextAimNeedsTheStickAtRest) {
  PushForward();
  // Slightly off straight back, about 169 degrees from forward, so the cancel has to accept a
  // sector and not just one exact direction.
  Stick(Hand::Right, {0.2f, -1});
  Frames(1);
  EXPECT_EQ(states, kAimCancelled);
  EXPECT_FALSE(MarkerShown());

  PushForward();  // straight from the back to the front, never at rest
  EXPECT_EQ(teleport->currentState(), TeleportState::Ready);
  // The frame at rest is what allows the next push to aim again.
  LetGo();
  PushForward();
  EXPECT_EQ(teleport->currentState(), TeleportState::Aim);
  EXPECT_EQ(rigObject->transform().position(), Vector3::zero());
}

TEST_F(TeleportTest, DeactivatingTheFrameworkStopsTheAim) {
  PushForward();
  teleport->sceneObject().SetActive(false);
  // No frame has run since SetActive, so the aim must be cancelled and its visuals hidden within
  // that call.
  EXPECT_EQ(states, kAimCancelled);
  EXPECT_EQ(teleport->currentState(), TeleportState::Ready);
  EXPECT_FALSE(MarkerShown());
  EXPECT_FALSE(ArcShown());

  LetGo();
  // Even a full release and push does nothing while the framework is inactive. It also leaves the
  // stick held forward for the next step.
  PushForward();
  EXPECT_EQ(teleport->currentState(), TeleportState::Ready);
  EXPECT_EQ(rigObject->transform().position(), Vector3::zero());

  // Switched back on while the stick is held: it aims only after the stick came back to rest.
  teleport->sceneObject().SetActive(true);
  // These frames give the held stick the chance to start an aim, which it must not take.
  Frames(2);
  EXPECT_EQ(teleport->currentState(), TeleportState::Ready);
  EXPECT_FALSE(MarkerShown());
  LetGo();
  PushForward();
  EXPECT_EQ(teleport->currentState(), TeleportState::Aim);
  EXPECT_TRUE(MarkerShown());
}

TEST_F(TeleportTest, LosingInputWhileAimingCancelsInsteadOfJumping) {
  PushForward();
  player().SetInputFocus(false);  // the overlay takes the controllers: the stick reads centred
  // A centred stick over a valid spot looks just like LetGo, which would jump. The loss of focus
  // has to be told apart from a release.
  Frames(1);
  EXPECT_EQ(states, kAimCancelled);
  EXPECT_EQ(rigObject->transform().position(), Vector3::zero());
}

// aims says whether a push on that hand's stick starts an aim under the given controller setting.
struct Selection {
  Controller controller;
  Hand pushed;
  bool aims;
};
void PrintTo(const Selection& s, std::ostream* os) {
  *os << "controller " << static_cast<int>(s.controller) << ", hand " << static_cast<int>(s.pushed);
}

class TeleportControllerSelectionTest : public TeleportTest,
                                        public testing::WithParamInterface<Selection> {};

TEST_P(TeleportControllerSelectionTest, OnlyTheSelectedSticksAimFromTheirOwnHand) {
  teleport->aimController = GetParam().controller;
  PushForward(GetParam().pushed);
  ASSERT_EQ(teleport->currentState() == TeleportState::Aim, GetParam().aims);
  // Rows that must not aim have nothing further to check.
  if (!GetParam().aims) return;
  EXPECT_EQ(teleport->aimingHand(), GetParam().pushed);
  EXPECT_EQ(teleport->arc().points[0], rig->handAnchor(GetParam().pushed)->position());
  // The other stick does nothing to this aim.
  const Hand other = GetParam().pushed == Hand::Left ? Hand::Right : Hand::Left;
  // Pulled fully back, this would cancel the aim if it came from the aiming hand. It stays there
  // during the release below, so the jump must ignore it too.
  Stick(other, {0, -1});
  Frames(1);
  EXPECT_EQ(teleport->currentState(), TeleportState::Aim);
  LetGo(GetParam().pushed);
  EXPECT_EQ(states, kTeleported);
}

// Each of the three settings is tried with each hand: LTouch and RTouch accept only their own
// stick, and Touch accepts either.
INSTANTIATE_TEST_SUITE_P(Sticks, TeleportControllerSelectionTest,
                         testing::Values(Selection{Controller::LTouch, Hand::Left, true},
                                         Selection{Controller::LTouch, Hand::Right, false},
                                         Selection{Controller::RTouch, Hand::Right, true},
                                         Selection{Controller::RTouch, Hand::Left, false},
                                         Selection{Controller::Touch, Hand::Left, true},
                                         Selection{Controller::Touch, Hand::Right, true}));

}  // namespace
}  // namespace teleport_testing
