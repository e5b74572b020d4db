// The robot host and Orvex's arcade voice: light patterns, welcome, lift, shaking, head turn,
// and the rule that a line asked for while the voice speaks is dropped.

#include <functional>

#include "arcade/story/robo_look.h"
#include "core/arcade_music_manager.h"
#include "platform/media/animation.h"
#include "platform/media/placeholders.h"
#include "platform/media/sound.h"
#include "platform/physics/collider.h"
#include "tests/arcade/arcade_fixture.h"

namespace arcade_testing {
namespace {

using Clip = std::shared_ptr<rw::AudioClip>;

Clip Line(const char* name, double seconds) { return rw::AudioClip::Create(name, seconds); }

// A robot of its own, in an empty world: lights as bare objects, two markers 3 m apart.
class Robot : public testing_support::TestWorld {
 protected:
  // Fills in a complete robot and then runs setUp on it before EndBuild, so a test can override
  // any default here, or add objects of its own, while the world is still being built.
  RoboManager* Make(const std::function<void(RoboManager&)>& setUp = {}) {
    rw::World& w = world();
    w.BeginBuild();
    w.CreateObject("HintSystem")->AddComponent<HintSystem>();
    rw::SceneObject* robot = w.CreateObject("Robot");
    auto* m = robot->AddComponent<RoboManager>();
    auto lamp = [&](const char* name) { return rw::Ref<rw::SceneObject>(w.CreateObject(name)); };
    m->talkLights = {lamp("Talk0"), lamp("Talk1")};
    m->redLight = lamp("Red");
    m->blueLight = lamp("Blue");
    for (int i = 0; i < 6; ++i) m->greenLights.push_back(lamp("Green"));
    for (int i = 0; i < 4; ++i) m->whiteLights.push_back(lamp("White"));
    auto* voice = robot->AddComponent<rw::SoundSource>();
    voice->setPlayOnAwake(false);
    m->roboVoiceSpot = voice;
    m->neckAnim = robot->AddComponent<rw::Animator>();
    auto neck = std::make_shared<rw::AnimatorController>();
    neck->AddState("Center", 1, true);
    neck->AddBool("moveLeft");
    neck->AddBool("moveRight");
    neck->AddBool("moveCenter");
    m->neckAnim->setController(neck);
    // Bottom keeps the position it was created with, and Top is set 3 m up. With roboRiseSpeed at
    // 1, the lift tests work out their heights from these two numbers.
    rw::SceneObject* top = w.CreateObject("Top");
    top->transform().setPosition({0, 3, 0});
    rw::SceneObject* bottom = w.CreateObject("Bottom");
    m->topPositionRobo = &top->transform();
    m->bottomPositionRobo = &bottom->transform();
    m->roboRiseSpeed = 1;
    // Clip lengths matter: the welcome timetable counts its pauses from the end of a 4 s line, and
    // the end line has to outlast the moment it is checked.
    for (int i = 0; i < 5; ++i) m->roboWelcomeClips.push_back(Line("Welcome", 4));
    m->endClip = Line("End", 3);
    if (setUp) setUp(*m);
    w.EndBuild();
    return m;
  }
  static bool On(const rw::Ref<rw::SceneObject>& o) { return o->activeSelf(); }
  // Gives the index of the lit lamp when exactly one is on. With several on, the result is the
  // negated count, so two lit lamps give -2, which can match no index in the list.
  static int Lit(const std::vector<rw::Ref<rw::SceneObject>>& lights) {
    int lit = -1, count = 0;
    for (size_t i = 0; i < lights.size(); ++i)
      if (lights[i]->activeSelf()) lit = static_cast<int>(i), ++count;
    return count == 1 ? lit : -count;
  }
};

TEST_F(Robot, RedAndBlueAlternateAndTheGreenLightRunsOutAndBack) {
  RoboManager* r = Make();
  Frames(1);
  EXPECT_TRUE(On(r->blueLight));
  EXPECT_FALSE(On(r->redLight));
  Advance(1.26);
  EXPECT_TRUE(On(r->redLight));
  EXPECT_FALSE(On(r->blueLight));

  // The chase is followed from its first step, so it needs a fresh world; the time already spent
  // on the red and blue pair would have moved it on.
  Restart();
  r = Make();
  // Neither end is repeated: light 5 is followed by 4 and light 0 by 1. A full cycle is therefore
  // ten steps, or 2.5 s at 0.25 s each.
  const int expected[] = {0, 1, 2, 3, 4, 5, 4, 3, 2, 1, 0, 1};
  for (int step : expected) {
    EXPECT_EQ(Lit(r->greenLights), step);
    Advance(0.25);
  }
  // A flag cleared mid-cycle ends the chase on its way back, on light 1.
  r->greenBlinkBool = false;
  // The loop leaves the chase near light 2 on its second way out. Up to 5 and back down to 1 is
  // seven more steps, about 1.75 s, so 3 s covers the rest of the cycle.
  Advance(3);
  EXPECT_EQ(Lit(r->greenLights), 1);
}

TEST_F(Robot, TheHealthDisplayBlinksTheLightOfTheHealth) {
  struct Case {
    int health;
    int blinking;
  };
  // The blinking light is 4 minus the health: full health blinks light 0, health 1 blinks light 3.
  // Lights below that index stay dark and those above it stay lit.
  for (Case c : {Case{4, 0}, Case{1, 3}}) {
    Restart();
    RoboManager* r = Make([&](RoboManager& m) {
      m.roboHealth = c.health;
      // All four start lit, so the dark ones found later were put out by the display.
      for (auto& light : m.whiteLights) light->SetActive(true);
    });
    // The blink starts with its dark half, so the blinking light counts among the dark ones here;
    // 0.75 s later it is the one that has changed.
    Advance(0.1);
    for (int i = 0; i <= c.blinking; ++i) EXPECT_FALSE(On(r->whiteLights[i])) << c.health;
    Advance(0.75);
    EXPECT_TRUE(On(r->whiteLights[c.blinking])) << c.health;
    for (int i = 0; i < c.blinking; ++i) EXPECT_FALSE(On(r->whiteLights[i])) << c.health;
    for (int i = c.blinking + 1; i < 4; ++i) EXPECT_TRUE(On(r->whiteLights[i])) << c.health;
  }
}

TEST_F(Robot, TheWelcomeSpeaksFiveLinesOnItsTimetableWithTheTalkLights) {
  RoboManager* r = Make([](RoboManager& m) { m.doRoboWelcome = true; });
  rw::SoundSource& voice = *r->roboVoiceSpot;
  Advance(9.9);
  EXPECT_FALSE(voice.isPlaying());
  Advance(0.2);
  EXPECT_TRUE(voice.isPlaying());
  EXPECT_TRUE(On(r->talkLights[0]));
  Advance(4);  // the 4 s line is over
  EXPECT_FALSE(On(r->talkLights[0]));
  Advance(179);
  EXPECT_FALSE(voice.isPlaying());
  Advance(1.2);
  EXPECT_TRUE(voice.isPlaying());  // the second line, 180 s after the first ended
  EXPECT_EQ(r->roboWelcomeCounter, 2);
  for (int line = 3; line <= 5; ++line) {
    // One pass spans a 4 s line and the 60 s pause after it. The spare 0.2 s adds up to about 0.9
    // s by the fifth line, still well inside that line.
    Advance(4 + 60.2);
    EXPECT_EQ(r->roboWelcomeCounter, line);
  }
  // Far longer than any pause between lines, so a sixth line would have shown in the counter.
  Advance(300);
  EXPECT_EQ(r->roboWelcomeCounter, 5);
  EXPECT_FALSE(voice.isPlaying());
}

TEST_F(Robot, AFinishedStoryGetsTheCompletedGameLineInstead) {
  world().BeginBuild();
  world().CreateObject("HintSystem")->AddComponent<HintSystem>();
  world().EndBuild();
  // Set before Make builds the robot, so the story already counts as complete when the robot
  // starts.
  HintSystem::hintSystem->gameComplete = true;
  RoboManager* r = Make([](RoboManager& m) { m.doRoboWelcome = true; });
  // This line comes about 5 s in, not after the 10 s of the ordinary welcome, and does not move
  // the welcome counter.
  Advance(5.1);
  EXPECT_EQ(r->roboVoiceSpot->clip(), r->endClip);
  EXPECT_TRUE(r->roboVoiceSpot->isPlaying());
  EXPECT_EQ(r->roboWelcomeCounter, 0);
}

TEST_F(Robot, ALineAskedForWhileTheVoiceSpeaksIsDroppedAndAMissingOneIsSkipped) {
  RoboManager* r = Make([](RoboManager& m) {
    m.roboGlitchAnnoyedClips = {Line("Annoyed", 2)};
  });
  Frames(1);
  r->PlayAnnoyedGlitchPhrase();
  ASSERT_TRUE(r->roboVoiceSpot->isPlaying());
  const Clip playing = r->roboVoiceSpot->clip();
  const double before = r->roboVoiceSpot->time();
  Advance(0.5);
  r->PlayAnnoyedGlitchPhrase();  // still speaking: dropped, not restarted
  EXPECT_EQ(r->roboVoiceSpot->clip(), playing);
  // The list holds a single clip, so comparing clips could not reveal a restart. The playback time
  // does: a restarted line would be back near zero instead of 0.5 s further on.
  EXPECT_GT(r->roboVoiceSpot->time(), before + 0.4);
  // Lets the 2 s line run out first; otherwise the next request would be dropped because the voice
  // is busy, and the missing clip would go untested.
  Advance(2);
  r->circuitDestroyedTalkCounter = 3;  // beyond the list: nothing to say
  r->PlayAnnoyedGlitchPhrase();
  EXPECT_FALSE(r->roboVoiceSpot->isPlaying());
}

TEST_F(Robot, TheLiftRisesAtOneAndAHalfTimesItsSpeedAndReleasesTheGunOnlyAtTheTop) {
  rw::BoxCollider* gun = nullptr;
  RoboManager* r = Make([&](RoboManager& m) {
    gun = world().CreateObject("Gun")->AddComponent<rw::BoxCollider>();
    gun->setEnabled(false);
    m.gunBoxCollider = gun;
    m.activateGun = true;
  });
  Frames(1);
  // At 1.5 m/s the 3 m take 2 s, so the first check falls halfway and the second just after
  // arrival.
  r->StartSequence();
  Advance(1);  // 1.5 m of the 3
  EXPECT_NEAR(r->transform().position().y, 1.5f, 0.05f);
  EXPECT_FALSE(gun->enabled());
  Advance(1.1);
  EXPECT_FLOAT_EQ(r->transform().position().y, 3);
  EXPECT_TRUE(gun->enabled());
  EXPECT_FALSE(r->activateGun);
  r->EnderSequence();  // sinking at a quarter: 0.25 m/s
  Advance(4);
  EXPECT_NEAR(r->transform().position().y, 2.0f, 0.05f);
}

TEST_F(Robot, MarkersInOnePlaceAreReportedAndTheLiftStandsStill) {
  RoboManager* r = Make([&](RoboManager& m) { m.topPositionRobo->setPosition({0, 0, 0}); });
  const auto& findings = world().ValidateLoadedScene();
  bool reported = false;
  for (const auto& f : findings) reported |= f.field == "topPositionRobo";
  EXPECT_TRUE(reported);
  // Away from both markers, so a jump to either of them would show as well as a slow drift.
  r->transform().setPosition({1, 1, 1});
  r->StartSequence();
  Advance(1);
  EXPECT_FALSE(r->moving());
  EXPECT_EQ(r->transform().position(), Vector3(1, 1, 1));
}

TEST_F(Robot, ShakingStaysAroundItsCentreAndTheHeadTurnsRightAndBack) {
  RoboManager* r = Make();
  r->transform().setPosition({0, 2, 0});
  // The height differs from the robot's own on purpose: shaking takes x and z from startingPos but
  // leaves y at 2.
  r->startingPos = {1, 5, 1};
  r->shakeRobot = true;
  for (int i = 0; i < 50; ++i) {
    Frames(1);
    const Vector3 p = r->transform().position();
    EXPECT_LE(std::abs(p.x - 1), 0.15f);
    EXPECT_LE(std::abs(p.z - 1), 0.15f);
    EXPECT_FLOAT_EQ(p.y, 2);
  }
  r->shakeRobot = false;
  // The argument is the hold in seconds. The turn right takes 1 s, the hold 2 s and the turn back
  // 1 s, and each flag is cleared once its turn is over.
  r->TurnHeadToTalkToMirel(2);
  Frames(1);
  EXPECT_TRUE(r->neckAnim->GetBool("moveRight"));
  Advance(1);
  EXPECT_FALSE(r->neckAnim->GetBool("moveRight"));
  Advance(2);
  EXPECT_TRUE(r->neckAnim->GetBool("moveCenter"));
  Advance(1);
  EXPECT_FALSE(r->neckAnim->GetBool("moveCenter"));
}

// Orvex's arcade voice, in the hall.
class OrvexVoice : public ArcadeWorld {};

TEST_F(OrvexVoice, ALineDucksTheMusicUntilItEndsAndOneAskedForMeanwhileIsDropped) {
  Load(scene_names::kArcadeMainGame);
  ArcadeMusicManager& music = *world().FindFirstOfKind<ArcadeMusicManager>();
  // Read before the line starts, as the level that the halved volume is measured against and that
  // must return afterwards.
  const float chosen = music.theCurrentVolume;
  orvex().WinAirFirstTimeHockey();
  rw::SoundSource& voice = *orvex().orvexVoice;
  ASSERT_TRUE(voice.isPlaying());
  EXPECT_FLOAT_EQ(music.audio->volume(), chosen * 0.5f);
  orvex().WinAirOtherTimes();  // dropped: the clip stays the one playing
  EXPECT_EQ(voice.clip(), orvex().winAirHockey);
  Seconds(voice.clip()->length() + 0.1);
  EXPECT_FALSE(voice.isPlaying());
  EXPECT_FLOAT_EQ(music.audio->volume(), chosen);
}

TEST_F(OrvexVoice, TheFirstCheatLineOnceThenOnlyLaterOnesAndShortListsSayNothing) {
  Load(scene_names::kArcadeMainGame);
  OrvexArcadeTrashTalk& o = orvex();
  rw::SoundSource& voice = *o.orvexVoice;
  ASSERT_TRUE(o.firstCheat);
  o.CheatingTrashTalk();
  EXPECT_EQ(voice.clip(), o.cheatingLines[0]);
  EXPECT_FALSE(o.firstCheat);
  for (int i = 0; i < 8; ++i) {
    // Without the stop, the next request would be dropped as long as the previous line was still
    // sounding. Repeating it eight times gives the opening line several chances to turn up
    // wrongly.
    voice.Stop();
    o.CheatingTrashTalk();
    EXPECT_TRUE(voice.isPlaying());
    EXPECT_NE(voice.clip(), o.cheatingLines[0]);
  }
  // With the first line only, and with no later-win lines, there is nothing to draw from.
  voice.Stop();
  o.cheatingLines.resize(1);
  o.CheatingTrashTalk();
  o.winAirHockeyOtherTimes.clear();
  o.WinAirOtherTimes();
  EXPECT_FALSE(voice.isPlaying());
}

TEST_F(OrvexVoice, TheHallsRobotTurnsItsHeadToTheRightAndBack) {
  Load(scene_names::kArcadeMainGame);
  rw::Transform& head = *world().Find("RobotHost/Neck/Head")->transform().parent()->Find("Head");
  robot().TurnHeadToTalkToMirel(1);
  Seconds(1.05);
  EXPECT_NEAR(head.localEulerAngles().y, 45, 2);
  Seconds(2.1);  // held for 1 s, then a second back
  // DeltaAngle compares across the wrap, so a head resting at 359 degrees counts as 1 degree off
  // centre.
  EXPECT_NEAR(rw::math::DeltaAngle(0, head.localEulerAngles().y), 0, 2);
}

TEST_F(OrvexVoice, TheRobotsEyesFollowThePlayersHead) {
  Load(scene_names::kArcadeMainGame);
  RoboLook& look = *world().FindFirstOfKind<RoboLook>();
  player->SetHeadPose({2, 1.7f, 3});
  player->Frames(2);
  const Vector3 toHead = (world().Find("CenterEyeAnchor")->transform().position() -
                          look.transform().position()).normalized();
  // Both vectors have length 1, so the dot product is the cosine of the angle between them; 0.999
  // allows about 2.5 degrees.
  EXPECT_GT(Vector3::Dot(look.transform().forward(), toHead), 0.999f);
}

}  // namespace
}  // namespace arcade_testing
