// Pinball: launches from the start button, three balls to a game, the drain and the fresh ball,
// the stored high score, flippers at their limits from the fingertip buttons and from the
// controllers, bumpers, and the rescue of a ball come to rest.

#include "arcade/sports/flipper_script.h"
#include "arcade/sports/pinball_controller.h"
#include "arcade/sports/pinball_manager.h"
#include "arcade/sports/pinball_modifier.h"
#include "platform/media/sound.h"
#include "platform/media/text.h"
#include "platform/physics/hinge_joint.h"
#include "platform/vr/camera_rig.h"
#include "scenes/arcade/arcade_pinball.h"
#include "scenes/arcade/arcade_sports_autoplay.h"
#include "tests/arcade/arcade_fixture.h"

namespace arcade_testing {
namespace {

class Pinball : public ArcadeWorld {
 protected:
  void LoadHall(int32_t storedHighScore = 0) {
    Load(scene_names::kArcadeOnlyMode);
    store().gameHighScores[0] = storedHighScore;
    Load(scene_names::kArcadeOnlyMode);
    const rw::Transform& t = world().Find(scenes::kPinballTable)->transform();
    player->SetHeadPose(t.TransformPoint({0, 1.5f, 0.95f}), Quaternion::LookRotation(t.TransformPoint({0, 0.9f, 0}) - t.TransformPoint({0, 1.5f, 0.95f})));
    Steps(2);
  }
  PinballManager& table() { return *world().FindFirstOfKind<PinballManager>(); }
  rw::SceneObject& Ball() { return *world().FindWithTag("Pinball"); }
  rw::Rigidbody& BallBody() { return *Ball().GetComponent<rw::Rigidbody>(); }
  void PressStart() { player->PokeWithRight(*world().Find(scenes::kPinballStart)); }
  void Drain() {
    BallBody().setPosition(world().Find("PinballKestosGrp/Field/Drain")->transform().position());
    BallBody().setVelocity(Vector3::zero());
    Seconds(1.7);
  }
  float Angle(int flipper) { return world().Find(scenes::kPinballFlippers[flipper])->GetComponent<rw::HingeJoint>()->angle(); }
  // How far down the field (toward the player and the drain) the flipper's free end lies.
  float TipDownField(int flipper) {
    const rw::Transform& bat = *world().Find(scenes::kPinballFlippers[flipper])->transform().Find("Bat");
    const rw::Transform& field = world().Find("PinballKestosGrp/Field")->transform();
    const rw::Transform& hinge = *bat.parent();
    // The free end is the bat's end away from the hinge.
    const Vector3 a = bat.TransformPoint({0.5f, 0, 0}), b = bat.TransformPoint({-0.5f, 0, 0});
    const Vector3 tip = Vector3::Distance(a, hinge.position()) > Vector3::Distance(b, hinge.position()) ? a : b;
    return field.InverseTransformPoint(tip).z - field.InverseTransformPoint(hinge.position()).z;
  }
  std::string Text(const rw::Ref<rw::TextLabel>& l) { return std::string(l->text()); }
};

TEST_F(Pinball, TheStartButtonLaunchesTheBallUpThePlungerLane) {
  LoadHall(250);
  EXPECT_EQ(Text(table().ballText), "Ball 3");
  EXPECT_EQ(Text(table().highScoreText), "High Score: 250");
  EXPECT_EQ(table().gameBalls, 4);
  const Vector3 at = Ball().transform().position();
  PressStart();
  EXPECT_EQ(table().gameBalls, 1);
  EXPECT_EQ(Text(table().ballText), "Ball 1");
  EXPECT_GE(table().powerBall, 2.5f);
  EXPECT_LE(table().powerBall, 18.0f);
  EXPECT_FALSE(table().pinballReady);
  Seconds(0.3);
  EXPECT_GT(Vector3::Distance(Ball().transform().position(), at), 0.1f) << "the ball left the lane";
}

TEST_F(Pinball, ThreeDrainsEndTheGameAndOnlyABetterScoreIsSaved) {
  LoadHall(100);
  for (int32_t final : {100, 101}) {
    PressStart();
    table().AddScore(final);
    EXPECT_EQ(Text(table().highScoreText), final > 100 ? "High Score: 101" : "High Score: 100");
    Drain();
    EXPECT_EQ(Text(table().ballText), "Ball 2");
    EXPECT_TRUE(table().pinballReady);
    EXPECT_NE(world().FindWithTag("Pinball"), nullptr) << "a fresh ball waits";
    Seconds(1.1);
    PressStart();
    Drain();
    Seconds(1.1);
    PressStart();
    Drain();
    EXPECT_EQ(table().gameBalls, 4);
    EXPECT_EQ(Text(table().ballText), "Ball 3");
    store().gameHighScores[0] = 0;
    store().Load();
    EXPECT_EQ(store().gameHighScores[0], final > 100 ? 101 : 0) << final;  // 100 was never saved
    Seconds(1.1);
  }
  // A drain with no game running uses up nothing: the next start is a new game at 0.
  Drain();
  EXPECT_EQ(table().gameBalls, 4);
  PressStart();
  EXPECT_EQ(table().gameBalls, 1);
  EXPECT_EQ(table().gameScore, 0);
}

TEST_F(Pinball, FlipperButtonsHoldTheirFlippersUpUntilTheFingertipLeaves) {
  LoadHall();
  // Each part on the side the player sees it on, standing at the front.
  const rw::Transform& eye = *world().FindFirstOfKind<rw::vr::CameraRig>()->centerEyeAnchor;
  struct Side {
    const char* object;
    float side;  // +1 on the player's right, -1 on their left
  } const sides[] = {
      {scenes::kPinballLeftButton, -1}, {scenes::kPinballRightButton, +1},
      {scenes::kPinballFlippers[0], -1}, {scenes::kPinballFlippers[1], +1},
      {scenes::kPinballFlippers[2], +1}, {"PinballKestosGrp/Field/Plunger", +1},
  };
  for (const Side& s : sides) {
    const rw::SceneObject* o = world().Find(s.object);
    ASSERT_NE(o, nullptr) << s.object;
    EXPECT_GT(Vector3::Dot(o->transform().position() - eye.position(), eye.right()) * s.side, 0.05f)
        << s.object;
  }
  Seconds(0.3);
  for (int f = 0; f < 3; ++f) {
    EXPECT_NEAR(Angle(f), -33, 3) << f;
    EXPECT_GT(TipDownField(f), 0.04f) << f << ": at rest the bat slopes down toward the drain";
  }
  player->FingertipInto(Hand::Left, *world().Find(scenes::kPinballLeftButton));
  Seconds(0.3);
  EXPECT_TRUE(world().Find(scenes::kPinballFlippers[0])->GetComponent<FlipperScript>()->buttonPressed);
  EXPECT_NEAR(Angle(0), 30, 3);
  EXPECT_LT(TipDownField(0), -0.04f) << "a press swings the bat up the field";
  EXPECT_NEAR(Angle(1), -33, 3);
  player->FingertipOut(Hand::Left);
  player->FingertipInto(Hand::Right, *world().Find(scenes::kPinballRightButton));
  Seconds(0.3);
  EXPECT_NEAR(Angle(0), -33, 3);
  EXPECT_NEAR(Angle(1), 30, 3);
  EXPECT_NEAR(Angle(2), 30, 3);
  EXPECT_LT(TipDownField(1), -0.04f);
  EXPECT_LT(TipDownField(2), -0.04f);
  player->FingertipOut(Hand::Right);
  Seconds(0.3);
  EXPECT_NEAR(Angle(1), -33, 3);
}

TEST_F(Pinball, AHandInTheSideVolumeWorksTheFlippersWithItsFaceButtonsAndSeesTheHintOnce) {
  LoadHall();
  rw::SceneObject& volume = *world().Find(scenes::kPinballRightVolume);
  PinballController& pad = *volume.GetComponent<PinballController>();
  player->MoveHand(Hand::Right, volume.transform().position());
  Steps(3);
  EXPECT_TRUE(pad.rightHand);
  EXPECT_TRUE(pad.rightControllerModel->activeSelf());
  player->PressButton(rw::vr::Button::One, rw::vr::Controller::RTouch);
  Seconds(0.3);
  EXPECT_FALSE(pad.rightControllerModel->activeSelf());
  EXPECT_NEAR(Angle(1), 30, 3);
  EXPECT_NEAR(Angle(2), 30, 3);
  EXPECT_EQ(volume.GetComponent<rw::SoundSource>()->clip(), pad.flipperUpSound);
  EXPECT_NEAR(volume.transform().localPosition().y, -0.005f, 1e-4f);
  player->ReleaseButton(rw::vr::Button::One, rw::vr::Controller::RTouch);
  Seconds(0.3);
  EXPECT_NEAR(Angle(1), -33, 3);
  EXPECT_EQ(volume.GetComponent<rw::SoundSource>()->clip(), pad.flipperDownSound);
  // The left controller's X does nothing for a right hand.
  player->PressButton(rw::vr::Button::One, rw::vr::Controller::LTouch);
  Seconds(0.3);
  EXPECT_NEAR(Angle(1), -33, 3);
}

TEST_F(Pinball, ABumperScoresAndThrowsTheBallBack) {
  LoadHall();
  PressStart();
  Seconds(0.1);
  rw::SceneObject& bumper = *world().Find("PinballKestosGrp/Field/Bumper");
  const Vector3 from = bumper.transform().position() + bumper.transform().parent()->TransformDirection({0, 0, 0.08f});
  BallBody().setPosition(from);
  BallBody().setVelocity(bumper.transform().parent()->TransformDirection({0, 0, -1}));
  const int before = table().gameScore;
  Seconds(0.15);
  EXPECT_EQ(table().gameScore, before + 50);
  EXPECT_GT(bumper.transform().parent()->InverseTransformDirection(BallBody().velocity()).z, 0.3f);
}

TEST_F(Pinball, ABallAtRestIsFlownBackAndLaunchedAgainWithoutUsingABall) {
  LoadHall();
  PressStart();
  Seconds(0.5);
  rw::Transform& field = *world().Find("PinballKestosGrp/Field")->transform().parent()->Find("Field");
  // Wedged at rest on the field (held still as a ball caught on a post would lie).
  BallBody().setPosition(field.TransformPoint({0.2f, scenes::kPinballRadius + 0.001f, 0}));
  BallBody().setVelocity(Vector3::zero());
  BallBody().setIsKinematic(true);
  Steps(2);
  EXPECT_TRUE(Ball().GetComponent<PinballModifier>()->pinballStuck);
  BallBody().setIsKinematic(false);
  Seconds(1.1);
  PressStart();
  EXPECT_FALSE(Ball().GetComponent<PinballModifier>()->notActive);
  Seconds(2.2);
  EXPECT_TRUE(Ball().GetComponent<PinballModifier>()->notActive);
  EXPECT_FALSE(Ball().GetComponent<PinballModifier>()->pinballStuck);
  EXPECT_EQ(table().gameBalls, 1);
  EXPECT_GT(BallBody().velocity().magnitude(), 0.5f) << "launched again";
}

TEST_F(Pinball, ABallRolledBackToThePlungerIsLaunchedAgainFromThere) {
  LoadHall();
  PressStart();
  Seconds(0.5);
  // A launch too weak for the top: the ball rolls back down the lane to the plunger's stop.
  rw::Transform& field = world().Find("PinballKestosGrp/Field")->transform();
  BallBody().setPosition(field.TransformPoint({-0.267f, scenes::kPinballRadius + 0.001f, 0.2f}));
  BallBody().setVelocity(field.TransformDirection({0, 0, 0.3f}));
  Seconds(3);
  PinballModifier& ball = *Ball().GetComponent<PinballModifier>();
  ASSERT_TRUE(ball.pinballAtStart);
  ASSERT_TRUE(ball.AtRest());
  PressStart();
  EXPECT_TRUE(ball.notActive) << "launched from where it lies, not flown back";
  // Two steps on: a strong launch is out of the 0.95 m lane and round the top arc in 0.1 s.
  Steps(2);
  EXPECT_LT(field.InverseTransformDirection(BallBody().velocity()).z, -0.5f) << "up the lane";
  EXPECT_FALSE(ball.pinballStuck);
  EXPECT_EQ(table().gameBalls, 1);
}

// Fast balls at the rails, the top corners' arcs and into the corners, from afar and from just
// short of them: the ball stays on the field and ends up back in play.
TEST_F(Pinball, TheRailsHoldTheBallOnTheFieldAtEverySpeed) {
  LoadHall();
  rw::Transform& field = world().Find("PinballKestosGrp/Field")->transform();
  struct Shot {
    const char* what;
    Vector3 from, velocity;  // on the field, in its own frame (+x: the player's left)
  } const shots[] = {
      {"top rail at 3 m/s", {0, 0, -0.45f}, {0, 0, -3}},
      {"top rail at 12 m/s from close", {0, 0, -0.53f}, {0, 0, -12}},
      {"left rail at 3 m/s, slanting", {0.2f, 0, 0}, {2, 0, 2}},
      {"left rail at 6 m/s from close", {0.28f, 0, 0}, {6, 0, 0}},
      {"right rail at 8 m/s from close", {-0.22f, 0, 0}, {-8, 0, 0}},
      {"top right arc at 12 m/s", {-0.267f, 0, -0.40f}, {0, 0, -12}},
      {"top left arc at 8 m/s", {0.22f, 0, -0.50f}, {6, 0, -6}},
      {"along the top rail into the corner", {-0.1f, 0, -0.45f}, {2.8f, 0, -2.7f}},
  };
  for (const Shot& shot : shots) {
    // A shot that ended in the drain has a fresh ball come to the plunger 1.5 s later.
    for (int wait = 0; wait < 200 && !world().FindWithTag("Pinball"); ++wait) Steps(1);
    Vector3 from = shot.from;
    from.y = scenes::kPinballRadius;
    BallBody().setPosition(field.TransformPoint(from));
    BallBody().setVelocity(field.TransformDirection(shot.velocity));
    BallBody().WakeUp();
    for (int step = 0; step < 36; ++step) {
      Steps(1);
      rw::SceneObject* ball = world().FindWithTag("Pinball");
      if (!ball) break;  // drained
      const Vector3 at = field.InverseTransformPoint(ball->transform().position());
      // A fast ball may sink into a rail for a step before it is pushed back (the physics meets
      // it only once it touches), but it never gets through: the old 2 cm walls let it out.
      ASSERT_LT(std::abs(at.x), 0.35f) << shot.what << " step " << step;
      ASSERT_GT(at.z, -0.6f) << shot.what << " step " << step;
      ASSERT_GT(at.y, 0.0f) << shot.what << " step " << step;
      ASSERT_LT(at.y, 0.05f) << shot.what << " step " << step;
    }
    rw::SceneObject* ball = world().FindWithTag("Pinball");
    if (!ball) continue;
    const Vector3 at = field.InverseTransformPoint(ball->transform().position());
    EXPECT_LE(std::abs(at.x), 0.3f - scenes::kPinballRadius + 1e-3f) << shot.what;
    // In front of the top right arc (the line from (-0.2, -0.55) to (-0.3, -0.43)), not behind it.
    if (at.x < -0.2f) {
      EXPECT_GT(at.z, -0.55f + (-at.x - 0.2f) * 1.2f) << shot.what;
    }
  }
}

// The playthrough's game: three balls played with the flippers to the last drain.
TEST_F(Pinball, TheScriptedPlayerPlaysAGameToItsLastDrain) {
  Load(scene_names::kArcadeOnlyMode);
  player.reset();
  autoplay::Run run(world());
  ASSERT_TRUE(scenes::PlayPinball(run));
  EXPECT_FALSE(run.failed());
  EXPECT_EQ(table().gameBalls, PinballManager::kNoGame);
}

}  // namespace
}  // namespace arcade_testing
