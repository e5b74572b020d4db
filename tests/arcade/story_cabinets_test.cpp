// The back row as a player meets it: the unlock terminal's codes, looser forms and start-up, the
// trial cabinets' states and what a load restores, the finale cabinet's 37 s opening, and the
// toy headset inside that takes the player to the cyber world.

#include <map>
#include <set>
#include <string>

#include "arcade/story/open_machine_manager.h"
#include "arcade/story/open_the_cab.h"
#include "arcade/story/trial_button_press.h"
#include "arcade/story/trial_cabinet_manager.h"
#include "core/arcade_music_manager.h"
#include "hands/grab_checks.h"
#include "platform/interaction/grabbable.h"
#include "platform/media/animation.h"
#include "platform/media/particles.h"
#include "platform/media/sound.h"
#include "platform/media/text.h"
#include "platform/media/typewriter.h"
#include "platform/media/video.h"
#include "scenes/arcade/arcade_story_cabinets.h"
#include "scenes/arcade/arcade_story_codes.h"
#include "tests/arcade/arcade_fixture.h"

namespace arcade_testing {
namespace {

namespace codes = scenes::arcade_codes;

// The terminal key for each character of the panel.
const std::map<char, const char*> kTerminalKeys = {
    {'1', "P1"},     {'2', "P2"},      {'3', "P3"},     {'4', "P4"},     {'5', "Shoot1"}, {'6', "Reload1"},
    {'7', "Melee1"}, {'8', "Shoot2"},  {'9', "Reload2"}, {'0', "Melee2"}, {'A', "Shoot3"}, {'B', "Reload3"},
    {'C', "Melee3"}, {'D', "Shoot4"},  {'E', "Reload4"}, {'F', "Melee4"}};

class BackRow : public ArcadeWorld {
 protected:
  void SetUp() override { Load(scene_names::kArcadeMainGame); }
  void Flags(std::initializer_list<int> flags) {
    for (int f : flags) store().taskComplete[static_cast<size_t>(f)] = true;
  }
  bool Flag(int f) { return store().taskComplete[static_cast<size_t>(f)]; }
  rw::Transform& Root(const char* name) { return world().Find(name)->transform(); }
  rw::SceneObject& Part(const char* root, const std::string& path) {
    rw::Transform* t = Root(root).Find(path);
    EXPECT_NE(t, nullptr) << root << "/" << path;
    return t->sceneObject();
  }
  OpenMachineManager& terminal() { return *world().FindFirstOfKind<OpenMachineManager>(); }
  CKManager& ck() { return *world().FindFirstOfKind<CKManager>(); }
  TechnoWarriorManager& tw() { return *world().FindFirstOfKind<TechnoWarriorManager>(); }
  OpenTheCab& cab() { return *world().FindFirstOfKind<OpenTheCab>(); }
  ArcadeMusicManager& music() { return *world().FindFirstOfKind<ArcadeMusicManager>(); }
  const std::string& Screen() { return terminal().screenText->text(); }
  const std::string& Sentence(size_t i) { return terminal().m_DialogSentences[i]; }

  // Stands in front of the cabinet's panel and presses the named buttons in turn, waiting out a
  // button's re-arm as a player would.
  void Press(const char* root, const std::vector<std::string>& buttons) {
    rw::Transform& panel = *Root(root).Find("Panel");
    const Vector3 head = panel.position() - panel.forward() * 0.4f + Vector3(0, 0.3f, 0);
    player->SetHeadPose(head, Quaternion::LookRotation(panel.position() - head));
    player->Frames(1);
    for (const std::string& b : buttons) {
      double& last = lastPress_[std::string(root) + b];
      const double now = world().time().unscaledTime;
      if (now - last < 1.05) Seconds(1.05 - (now - last));
      player->PokeWithRight(Part(root, "Panel/" + b));
      last = world().time().unscaledTime;
    }
  }
  void TypeOnTerminal(const std::string& chars) {
    std::vector<std::string> keys;
    for (char c : chars) keys.push_back(kTerminalKeys.at(c));
    Press(scenes::kUnlockTerminal, keys);
  }
  void TypeOnCabinet(const char* root, const std::string& digits) {
    std::vector<std::string> keys;
    for (char d : digits) keys.push_back(std::string("Button") + d);
    Press(root, keys);
  }
  std::map<std::string, double> lastPress_;
};

TEST(ReturnCodes, TheFullFormOrTheLooserFormAsWindowOrWithoutItsFirstKeyMatch) {
  struct Row {
    const char* window;
    const char* full;
    const char* loose;
    bool matches;
  } rows[] = {
      {"9D3F", "9D3F", "D3F", true},   // the full code
      {"D3F", "9D3F", "D3F", true},    // the looser form typed on a fresh window
      {"1D3F", "9D3F", "D3F", true},   // the looser form as the last three keys
      {"D3F1", "9D3F", "D3F", false},
      {"93DF", "9D3F", "D3F", false},
      {"", "9D3F", "", false},          // an empty entry never matches
      {"5", "9D3F", "", false},         // nor does an empty looser form, on a one-key window
      {"", "", "", false},
  };
  for (const Row& r : rows)
    EXPECT_EQ(OpenMachineManager::ReturnCodeMatches(r.window, r.full, r.loose), r.matches)
        << "window '" << r.window << "' full '" << r.full << "' loose '" << r.loose << "'";
}

TEST_F(BackRow, TheUnlockCodeStartsTheFortySevenSecondStartUp) {
  TypeOnTerminal(codes::kCkReturn);  // before the unlock: nothing
  EXPECT_FALSE(Flag(19));
  TypeOnTerminal(std::string("5") + codes::kTerminalUnlock);
  EXPECT_TRUE(Flag(16)) << "the window keeps the last four keys";
  EXPECT_TRUE(terminal().correctSound->isPlaying());
  rw::TypewriterText& type = *terminal().textOverTime;
  EXPECT_FALSE(type.enabled());
  Seconds(1.1);
  EXPECT_TRUE(type.enabled());
  EXPECT_TRUE(terminal().screenSound->isPlaying());
  Seconds(9);
  EXPECT_FALSE(terminal().screenSound->isPlaying());
  Seconds(7);
  EXPECT_EQ(type.target(), Sentence(1));
  EXPECT_TRUE(terminal().screenSound->isPlaying());
  EXPECT_FALSE(ck().startScreen->activeSelf());
  Seconds(18);
  EXPECT_TRUE(ck().startScreen->activeSelf());
  EXPECT_TRUE(tw().startScreen->activeSelf());
  EXPECT_TRUE(ck().gameStatic->isPlaying());
  Seconds(12);
  EXPECT_FALSE(type.enabled());
  EXPECT_FALSE(terminal().screenSound->isPlaying());
  EXPECT_EQ(Screen(), Sentence(1));
  // The return code typed before the unlock counts when typed again now.
  TypeOnTerminal(codes::kCkReturn);
  EXPECT_TRUE(Flag(19));
  EXPECT_FALSE(Flag(20));
}

TEST_F(BackRow, ATrialPlaysOnItsCodeOnceTheTerminalIsUnlockedAndReportsAtTheEnd) {
  TypeOnCabinet(scenes::kTrialCabinet3, codes::kCkTrial);  // still off
  EXPECT_FALSE(Flag(17));
  Flags({16});
  Load(scene_names::kArcadeMainGame);
  EXPECT_FALSE(ck().blackScreen->activeSelf());
  EXPECT_TRUE(ck().startScreen->activeSelf());
  EXPECT_TRUE(ck().gameStatic->isPlaying());
  EXPECT_EQ(Screen(), Sentence(1));
  // Extra keys before the code do no harm; the window slides.
  TypeOnCabinet(scenes::kTrialCabinet3, std::string("2") + codes::kCkTrial);
  EXPECT_TRUE(Flag(17));
  EXPECT_TRUE(ck().doorOpen);
  EXPECT_FALSE(ck().startScreen->activeSelf());
  EXPECT_FALSE(ck().gameStatic->isPlaying());
  ASSERT_TRUE(ck().mp->isPlaying());
  EXPECT_EQ(ck().mp->relativePath(), CKManager::kVideo);
  EXPECT_TRUE(ck().mp->hasAudio());
  EXPECT_EQ(Screen(), Sentence(1)) << "the text changes at the video's end, not at the code";
  Seconds(0.5);
  EXPECT_FALSE(music().audio->isPlaying());
  Seconds(ck().mp->duration());
  EXPECT_TRUE(ck().videoFinished);
  EXPECT_TRUE(ck().endScreen->activeSelf());
  EXPECT_FALSE(ck().videoScreen->activeSelf());
  EXPECT_FALSE(ck().mp->isOpen());
  EXPECT_TRUE(terminal().ckCodeEntered);
  EXPECT_EQ(Screen(), Sentence(2));
  Seconds(2);
  EXPECT_TRUE(music().audio->isPlaying());
  // Its return code on the terminal: one trial, a return code.
  TypeOnTerminal(codes::kCkReturnShort);
  EXPECT_TRUE(Flag(19));
  EXPECT_EQ(Screen(), Sentence(3));
}

TEST_F(BackRow, ALoadBringsEachCabinetBackDoneWithoutPlayingOrReportingAgain) {
  // The game was left while the TechnoWarrior video played: its flag was saved first.
  Flags({16});
  Load(scene_names::kArcadeMainGame);
  TypeOnCabinet(scenes::kTrialCabinet1, codes::kTechnoWarriorTrial);
  ASSERT_TRUE(tw().mp->isPlaying());
  Seconds(3);
  Flags({17});  // and the CK trial in an earlier run
  Load(scene_names::kArcadeMainGame);
  EXPECT_TRUE(tw().doorOpen);
  EXPECT_TRUE(tw().videoFinished);
  EXPECT_TRUE(tw().endScreen->activeSelf());
  EXPECT_FALSE(tw().startScreen->activeSelf());
  EXPECT_FALSE(tw().blackScreen->activeSelf());
  EXPECT_TRUE(ck().doorOpen);
  EXPECT_FALSE(ck().videoFinished);
  EXPECT_TRUE(ck().endScreen->activeSelf());
  // The end screens show the return codes, so a trial left during its video is not lost.
  EXPECT_NE(tw().endScreen->transform().Find("Text")->sceneObject().GetComponent<rw::TextLabel>()->text().find(
                codes::kTechnoWarriorReturn),
            std::string::npos);
  // The CK player was never opened this run: it does not report finished, so the cabinet does
  // not hand over to the terminal again at every load.
  EXPECT_FALSE(ck().mp->isFinished());
  terminal().ckCodeEntered = false;
  Seconds(2);
  EXPECT_FALSE(ck().videoFinished);
  EXPECT_FALSE(terminal().ckCodeEntered);
  EXPECT_FALSE(ck().mp->isOpen());
  EXPECT_FALSE(tw().mp->isOpen());
  // Both trials played, no return code yet.
  terminal().ckCodeEntered = true;
  EXPECT_EQ(Screen(), Sentence(5));
  // The codes are refused now.
  TypeOnCabinet(scenes::kTrialCabinet3, codes::kCkTrial);
  EXPECT_FALSE(ck().mp->isOpen());
}

TEST_F(BackRow, ButtonsReArmOnTheirOwnAndRageButtonsSooner) {
  Flags({16});
  Load(scene_names::kArcadeMainGame);
  auto& b1 = *Part(scenes::kTrialCabinet1, "Panel/Button1").GetComponent<TrialButtonPress>();
  auto& rage = *Part(scenes::kTrialCabinet1, "Panel/Button8").GetComponent<RageButtonPress>();
  EXPECT_FLOAT_EQ(rage.waitTime, 0.8f);
  rw::Transform& panel = *Root(scenes::kTrialCabinet1).Find("Panel");
  player->SetHeadPose(panel.position() - panel.forward() * 0.4f + Vector3(0, 0.3f, 0),
                      Quaternion::LookRotation(panel.forward()));
  player->PokeWithRight(Part(scenes::kTrialCabinet1, "Panel/Button1"));
  player->PokeWithRight(Part(scenes::kTrialCabinet1, "Panel/Button1"));
  player->PokeWithRight(Part(scenes::kTrialCabinet1, "Panel/Button2"));
  EXPECT_EQ(tw().codeEntered, "12");
  EXPECT_FALSE(b1.canPress);
  EXPECT_EQ(b1.buttonPush->currentStateName(), "TechnoButtonPush");
  player->PokeWithRight(Part(scenes::kTrialCabinet1, "Panel/Button8"));
  EXPECT_EQ(rage.buttonPush->currentStateName(), "RageButton");
  Seconds(0.85);
  EXPECT_TRUE(rage.canPress);
  EXPECT_EQ(tw().codeEntered, "128");
}

TEST_F(BackRow, TheSecondReturnCodeOpensTheFinaleCabinetInAboutThirtySevenSeconds) {
  Flags({16, 17, 18});
  Load(scene_names::kArcadeMainGame);
  EXPECT_EQ(Screen(), Sentence(5));
  TypeOnTerminal(codes::kTechnoWarriorReturn);
  EXPECT_TRUE(Flag(20));
  EXPECT_EQ(Screen(), Sentence(4));
  EXPECT_FALSE(cab().opening());
  TypeOnTerminal(codes::kCkReturn);
  EXPECT_TRUE(Flag(19));
  ASSERT_TRUE(cab().opening());
  EXPECT_EQ(terminal().textOverTime->target(), Sentence(6)) << "written out by the typewriter";
  rw::Grabbable& headset = *world().Find(scenes::kToyHeadset)->GetComponent<rw::Grabbable>();
  EXPECT_TRUE(headset.ignoreGrab);
  const float z0 = cab().theCab->localEulerAngles().z;
  Seconds(1.9);
  EXPECT_FALSE(cab().cabNoises->isPlaying());
  Seconds(0.3);  // 2.2 s in
  EXPECT_FALSE(music().audio->isPlaying());
  EXPECT_TRUE(cab().cabNoises->isPlaying());
  Seconds(21);  // 23.2 s in
  EXPECT_NE(Screen().find(Sentence(6)), std::string::npos);
  EXPECT_TRUE(cab().leftSmoke->isPlaying());
  EXPECT_TRUE(cab().rightSmoke->isPlaying());
  EXPECT_NEAR(cab().theCab->localEulerAngles().z, z0, 0.01f) << "the front waits 3 s more";
  Seconds(3 + 5.5);  // 31.7 s in: 5.7 s of the 11 s swing
  const float half = cab().theCab->localEulerAngles().z;
  EXPECT_NEAR(half > 180 ? half - 360 : half, -107 * 5.7f / 11, 2);
  EXPECT_FALSE(cab().vrHeadset->isPlaying());
  Seconds(5);  // 36.7 s in
  EXPECT_FALSE(cab().vrHeadset->isPlaying());
  Seconds(0.5);  // 37.2 s in
  EXPECT_NEAR(cab().theCab->localEulerAngles().z, 360 - 107, 0.1f);
  EXPECT_TRUE(cab().vrHeadset->isPlaying());
  EXPECT_FALSE(headset.ignoreGrab);

  // A later load shows it open at once; the arcade-only hall does not.
  Load(scene_names::kArcadeMainGame);
  EXPECT_NEAR(cab().theCab->localEulerAngles().z, 360 - 107, 0.1f);
  EXPECT_TRUE(cab().vrHeadset->isPlaying());
  Load(scene_names::kArcadeOnlyMode);
  EXPECT_NEAR(cab().theCab->localEulerAngles().z, 0, 0.1f);
  EXPECT_FALSE(cab().vrHeadset->isPlaying());
  EXPECT_EQ(world().FindFirstOfKind<OpenMachineManager>(), nullptr);
}

TEST_F(BackRow, TheToyHeadsetPutOnTakesThePlayerToTheCyberWorld) {
  Flags({16, 17, 18, 19, 20});
  Load(scene_names::kArcadeMainGame);
  rw::SceneObject& headset = *world().Find(scenes::kToyHeadset);
  const Vector3 at = headset.transform().position();
  player->SetHeadPose(at + Vector3(0, 0.6f, 0.6f), Quaternion::LookRotation(Vector3(0, -0.6f, -0.6f)));
  player->Frames(1);
  ASSERT_TRUE(player->GrabWithRight(headset));
  player->Frames(1);
  EXPECT_TRUE(Flag(21));
  const Vector3 head = at + Vector3(0, 0.6f, 0.6f);
  player->PlaceHandPoint(Hand::Right, headset.transform().position(), head + Vector3(0, 0, -0.05f));
  player->Steps(2);
  player->Advance(2.1);
  EXPECT_EQ(store().nextScene, scene_names::kCyberWorld);
}

}  // namespace
}  // namespace arcade_testing

namespace arcade_testing {
namespace {

class Collectibles : public ArcadeWorld {
 protected:
  void SetUp() override { Load(scene_names::kArcadeMainGame); }
};

TEST_F(Collectibles, TheHallHoldsItsPogsAndCardsAndTheFourStoryPogsSetTheirTasks) {
  std::set<int> pogs, cards;
  for (CheckIfPogGrabbed* c : world().FindAllOfKind<CheckIfPogGrabbed>()) EXPECT_TRUE(pogs.insert(c->pogNum).second);
  for (CheckIfTCGrabbed* c : world().FindAllOfKind<CheckIfTCGrabbed>()) EXPECT_TRUE(cards.insert(c->pogNum).second);
  // With the office's pogs 40 to 42 and its card 4, every tracker entry has its collectible.
  EXPECT_EQ(pogs.size(), 40u);
  EXPECT_EQ(*pogs.rbegin(), 39);
  EXPECT_EQ(cards, (std::set<int>{0, 1, 2, 3, 5}));
  const struct {
    int pog, task;
  } story[] = {{0, 10}, {30, 11}, {8, 12}, {11, 13}};
  for (const auto& s : story) {
    rw::SceneObject& pog = *world().Find("Pog" + std::to_string(s.pog));
    const Vector3 at = pog.transform().position();
    player->SetHeadPose(at + Vector3(0, 0.5f, 0.45f), Quaternion::LookRotation(Vector3(0, -0.5f, -0.45f)));
    player->Frames(1);
    ASSERT_TRUE(player->GrabWithRight(pog)) << s.pog;
    player->Frames(1);
    EXPECT_TRUE(store().taskComplete[static_cast<size_t>(s.task)]) << s.pog;
    EXPECT_TRUE(store().pieceTracker[static_cast<size_t>(s.pog)]);
    player->ReleaseRight();
    player->RestHand(Hand::Right);
    player->Frames(1);
  }
}

}  // namespace
}  // namespace arcade_testing
