// The hall's small props as a player meets them: the penguin stand's base shows while the stand
// is on its shelf, the balloon falls once brushed, the signs blink, the fans turn, and a bound
// sound plays.

#include "platform/media/placeholders.h"
#include "platform/physics/collider.h"
#include "platform/media/sound.h"
#include "platform/media/text.h"
#include "hands/wearing_hat.h"
#include "story/die_sleep.h"
#include "story/fan_rotation.h"
#include "story/make_it_blink.h"
#include "story/penguin_stand_change.h"
#include "story/playsound.h"
#include "tests/arcade/arcade_fixture.h"

namespace arcade_testing {
namespace {

// SetUp loads the story hall before each test, so the tests do not depend on where an earlier one
// left the props. Named is for objects that hall is known to hold.
class ArcadeProps : public ArcadeWorld {
 protected:
  void SetUp() override { Load(scene_names::kArcadeMainGame); }
  rw::SceneObject& Named(const char* name) { return *world().Find(name); }
};

TEST_F(ArcadeProps, TheStandsBaseShowsOnlyWhileTheStandIsOnItsShelf) {
  rw::SceneObject& stand = Named("PenguinStand");
  rw::SceneObject& base = *stand.GetComponent<PenguinStandChange>()->penguinCubeBase;
  const Vector3 place = Named("PenguinStandPlace").transform().position();
  const Vector3 floor = stand.transform().position();
  // The head goes 0.6 m to the side of the stand and looks down at it at 45 degrees, which brings
  // the stand within the hand's reach.
  player->SetHeadPose(floor + Vector3(-0.6f, 1.5f, 0), Quaternion::LookRotation({1, -1, 0}));
  player->Steps(2);
  EXPECT_FALSE(base.activeSelf());
  // The second round shows that the base can appear and vanish again, not just once.
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(player->GrabWithRight(stand));
    // Up beside the shelf, over its top, then down onto its place.
    const Vector3 up{stand.transform().position().x, place.y + 0.3f, place.z};
    // The stand's position is read afresh for each move, because it is the held stand, not the
    // hand, that has to arrive at the target.
    player->PlaceHandPoint(Hand::Right, stand.transform().position(), up);
    Seconds(0.3);
    player->PlaceHandPoint(Hand::Right, stand.transform().position(), place + Vector3(0, 0.3f, 0));
    Seconds(0.3);
    player->PlaceHandPoint(Hand::Right, stand.transform().position(), place);
    Seconds(0.3);
    EXPECT_TRUE(base.activeSelf()) << round;
    // Lifted 0.4 m but still held: leaving the place is what hides the base, not letting go.
    player->PlaceHandPoint(Hand::Right, stand.transform().position(), place + Vector3(0, 0.4f, 0));
    Seconds(0.3);
    EXPECT_FALSE(base.activeSelf()) << round;
    player->ReleaseRight();
    player->RestHand(Hand::Right);
    // Half a second for the dropped stand to come to rest before the next round grabs it where it
    // then lies.
    Seconds(0.5);
  }
}

TEST_F(ArcadeProps, TheBalloonFloatsUntilAHandBrushesItThenKeepsFalling) {
  rw::SceneObject& balloon = Named("PrizeBalloon");
  rw::Rigidbody& body = *balloon.GetComponent<rw::Rigidbody>();
  const Vector3 at = balloon.transform().position();
  // A second untouched must leave the height unchanged to within a millimetre.
  Seconds(1.0);
  EXPECT_FALSE(body.useGravity());
  EXPECT_NEAR(balloon.transform().position().y, at.y, 1e-3f);
  // Only the hand's trigger (its grab volume) brushes it, from above.
  player->PlaceHandPoint(Hand::Left, player->grabVolume(Hand::Left)->bounds().center, at + Vector3(0, 0.2f, 0));
  Seconds(0.2);
  player->RestHand(Hand::Left);
  EXPECT_TRUE(body.useGravity());
  Seconds(1.5);
  // The hand has been gone for 1.5 seconds, so gravity must stay on once a brush has switched it
  // on.
  EXPECT_TRUE(body.useGravity());
  EXPECT_LT(balloon.transform().position().y, 0.3f);
}

TEST_F(ArcadeProps, SignsBlinkOnceASecondAndFansTurn) {
  rw::TextLabel& sign = *Named("ClawPlaySign").GetComponent<rw::TextLabel>();
  const bool first = sign.enabled();
  // The extra 0.05 s puts the two checks at 1.05 s and 2.05 s, just past a switch, so step
  // rounding cannot decide them. One switch gives the opposite of the first state, two give it
  // back.
  Seconds(1.05);
  EXPECT_NE(sign.enabled(), first);
  Seconds(1.0);
  EXPECT_EQ(sign.enabled(), first);
  Named("ClawPlaySign").GetComponent<MakeItBlink>()->flashText = false;
  Seconds(1.0);
  const bool stopped = sign.enabled();
  Seconds(2.0);
  EXPECT_EQ(sign.enabled(), stopped);

  rw::Transform& fan = Named("CeilingFan1").transform();
  const Quaternion before = fan.rotation();
  Seconds(1.0);
  // Angle reports the smaller way round, at most 180 degrees, so the turn is measured over a short
  // time. At 75 degrees a second, 2.5 seconds would make 187.5 and read as 172.5.
  EXPECT_NEAR(Quaternion::Angle(before, fan.rotation()), 75, 2);
  EXPECT_NEAR(Vector3::Angle(fan.forward(), Vector3::down()), 0, 0.5f);  // about its own axis
}

TEST_F(ArcadeProps, TheArcadesTwoHatsAreWornAndCounted) {
  // The number beside each hat is the index in hatTracker that wearing it must set.
  for (const auto& [body, entry] : {std::pair{"KidBeanie", 1}, std::pair{"HockeyHelmetShell", 2}}) {
    rw::SceneObject& hat = Named(body);
    const Vector3 at = hat.transform().position();
    // The head is above the hat and 0.5 m to one side, looking down towards it.
    player->SetHeadPose(at + Vector3(0, 0.6f, 0.5f), Quaternion::LookRotation({0, -1, -1}));
    player->Steps(2);
    ASSERT_TRUE(player->GrabWithRight(hat)) << body;
    player->PlaceHandPoint(Hand::Right, hat.transform().position(),
                           world().Find("CenterEyeAnchor")->transform().position() + Vector3(0, 0.1f, 0));
    player->Steps(2);
    player->Frames(1);
    // No release comes before these checks: bringing the hat to just above the eyes is enough to
    // put it on. The hand then has to grab it again to take it off.
    EXPECT_TRUE(hat.GetComponent<WearingHat>()->wearingTheHat) << body;
    EXPECT_TRUE(store().hatTracker[static_cast<size_t>(entry)]) << body;
    // Off again and down, for the next one.
    ASSERT_TRUE(player->GrabWithRight(hat));
    // Back over the spot it came from, so the next hat meets a bare head.
    player->PlaceHandPoint(Hand::Right, hat.transform().position(), at + Vector3(0, 0.2f, 0));
    player->Frames(6);
    player->ReleaseRight();
    player->RestHand(Hand::Right);
    Seconds(0.5);
  }
}

TEST_F(ArcadeProps, ClickyPlaysTheSoundOnItsObject) {
  rw::SceneObject* bell = world().CreateObject("Bell");
  auto* source = bell->AddComponent<rw::SoundSource>();
  source->setClip(rw::placeholder::Tone("Bell", 0.3, 880));
  // If the source started by itself, the check after Clicky would prove nothing.
  source->setPlayOnAwake(false);
  // Playsound is handed no source, so it must find the one on its own object.
  auto* bound = bell->AddComponent<Playsound>();
  Steps(1);
  EXPECT_FALSE(source->isPlaying());
  // No step follows before the check: the sound has to start within the call.
  bound->Clicky();
  EXPECT_TRUE(source->isPlaying());
}

}  // namespace
}  // namespace arcade_testing
