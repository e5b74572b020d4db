// Orvex's paddle: guarding its goal line, attacking in its own half, backing off when pinned,
// and its stuck timers.

#include "platform/physics/collider.h"
#include "tests/arcade/arcade_fixture.h"

namespace arcade_testing {
namespace {

class Opponent : public ArcadeWorld {
 protected:
  void SetUp() override {
    Load(scene_names::kArcadeOnlyMode);
    Seconds(0.3);
  }
  void PuckAt(float x, float z) {
    puckBody().setPosition({x, puck().transform().position().y, z});
    puckBody().setVelocity(Vector3::zero());
  }
  Vector3 Paddle() { return table().orvexPaddle->transform().position(); }
};

TEST_F(Opponent, InThePlayersHalfItGuardsItsLineFollowingThePuckWithinItsBounds) {
  struct Case {
    float puckX;
    float wantX;  // where it settles, the random offset aside
  };
  for (Case c : {Case{0.2f, 0.2f}, Case{-0.3f, -0.3f}, Case{0.56f, opponent().xMax->position().x}}) {
    PuckAt(c.puckX, 2.2f);
    Seconds(1.5);
    EXPECT_NEAR(Paddle().z, opponent().defenseZ->position().z, 0.01f);
    EXPECT_NEAR(Paddle().x, c.wantX, AIController::kGuardOffset + 0.01f);
    EXPECT_LE(Paddle().x, opponent().xMax->position().x + 1e-4f);
    EXPECT_GE(opponent().speed2, 1);
    EXPECT_LE(opponent().speed2, 3);
    EXPECT_FALSE(opponent().opponentSide);
  }
}

TEST_F(Opponent, InItsOwnHalfItAttacksThePuckAndOnTheCentreLineToo) {
  PuckAt(0.2f, 2.2f);
  Seconds(0.5);  // a guard phase first, so the attack draws its speed
  // On the line counts as its own half (held there exactly).
  PuckAt(0.25f, opponent().zMin->position().z);
  puckBody().setIsKinematic(true);
  Steps(1);
  Seconds(0.05);
  EXPECT_TRUE(opponent().opponentSide);
  EXPECT_GE(opponent().speed2, 1.75f);
  EXPECT_LE(opponent().speed2, 2.5f);
  const float before = Vector3::Distance(Paddle(), puck().transform().position());
  Seconds(0.1);
  EXPECT_LT(Vector3::Distance(Paddle(), puck().transform().position()), before);
}

TEST_F(Opponent, PinnedForHalfASecondItBacksOffAndAttacksAgainHalfASecondAfterLetGo) {
  // A puck that will not budge in Orvex's half (held kinematic, as if wedged): the paddle charges
  // into it and stays against it.
  PuckAt(0.1f, 1.0f);
  puckBody().setIsKinematic(true);
  bool stuck = false;
  for (int i = 0; i < 72 * 3 && !stuck; ++i) {
    Steps(1);
    stuck = opponent().puckIsStuck;
  }
  ASSERT_TRUE(stuck) << "the paddle never pinned the puck";
  // Retreat: toward the retreat point at 1 to 2 m/s, until half a second after the contact.
  Seconds(0.2);
  EXPECT_GE(opponent().speed2, 1);
  EXPECT_LE(opponent().speed2, 2);
  float nearest = Vector3::Distance(Paddle(), opponent().stuckSpot->position());
  int stuckSteps = 0;
  while (opponent().puckIsStuck && stuckSteps < 72 * 2) {
    Steps(1);
    ++stuckSteps;
    nearest = std::min(nearest, Vector3::Distance(Paddle(), opponent().stuckSpot->position()));
  }
  EXPECT_FALSE(opponent().puckIsStuck) << "the retreat never ended";
  EXPECT_LT(nearest, 0.1f);
  EXPECT_GE(stuckSteps, 36 - 15);  // at least the half second after the contact ended
}

TEST_F(Opponent, ThePuckReturnClearsTheRetreatAtOnce) {
  opponent().puckIsStuck = true;
  table().ResetPuck();
  EXPECT_FALSE(opponent().puckIsStuck);
  EXPECT_TRUE(puck().GetComponent<LockToPoint>()->outsideOfArea ||
              !puck().GetComponent<LockToPoint>()->notActive);
}

TEST_F(Opponent, SwitchedOffItStandsStill) {
  table().TurnOffAirHockey();
  const Vector3 before = Paddle();
  PuckAt(0.3f, 1.0f);
  Seconds(1);
  EXPECT_EQ(Paddle(), before);
  EXPECT_FALSE(table().tableOn());
}

}  // namespace
}  // namespace arcade_testing
