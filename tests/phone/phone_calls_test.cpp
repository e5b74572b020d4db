// The dialler's number formatting, wrong numbers and the hint line, the order of the hints, and
// the incoming call of the scenes that open with one.
#include "office/office_ending_hook.h"
#include "platform/media/achievements.h"
#include "tests/phone/phone_fixture.h"

namespace phone_testing {
namespace {

// Shared steps for the dialling and call tests. OpenDialler has to come before Dial, because Dial
// presses keys that sit on the dial screen and does nothing to bring that screen up.
class PhoneCalls : public PhoneTest {
 protected:
  void OpenDialler() {
    PowerOnAndUnlock();
    PressKey("HomeScreen", "PhoneIcon");
  }
  // Presses one key per character, in order. A digit becomes the key's name by being appended, so
  // '7' presses "Key7"; star and pound have names of their own. There is no check for other
  // characters, which would ask for a key by a name such as "KeyA".
  void Dial(const std::string& keys) {
    for (char c : keys) {
      const std::string key = c == '*' ? "KeyStar" : c == '#' ? "KeyPound" : std::string("Key") + c;
      PressKey("DialScreen", key);
    }
  }
  // The hint line has put a voice on: the talker plays `clip`.
  bool Saying(const std::shared_ptr<rw::AudioClip>& clip) {
    // Both halves matter: a clip can stay set on a source that has stopped, and a playing source
    // could be playing some other clip. The clips are compared by pointer, so it must be the very
    // clip the phone holds.
    return phone->phoneSpeakerTalker->isPlaying() && phone->phoneSpeakerTalker->clip() == clip;
  }
};

TEST_F(PhoneCalls, TheDiallerFormatsTheNumberAsItIsTyped) {
  OpenDialler();
  struct Row {
    char key;
    const char* shows;
  };
  // The rows build on each other: the display is not cleared between them, so each row adds one
  // key to the number so far. The third key brings the closing bracket and the space at once,
  // while the hyphen waits for the seventh.
  const Row rows[] = {{'1', "1"},          {'2', "12"},           {'3', "(123) "},
                      {'4', "(123) 4"},    {'5', "(123) 45"},     {'6', "(123) 456"},
                      {'7', "(123) 456-7"}, {'8', "(123) 456-78"}, {'9', "(123) 456-789"},
                      {'0', "(123) 456-7890"}};
  for (const Row& row : rows) {
    Dial(std::string(1, row.key));
    EXPECT_EQ(DialText(), row.shows) << "after " << row.key;
    // The sounds run from key 1 at index 0, so '7' gives 6. Zero needs its own case: '0' - '1'
    // would be -1, and its sound is at 10.
    EXPECT_EQ(phone->phoneSpeaker->clip(), phone->dialSounds[row.key == '0' ? 10 : row.key - '1']);
  }
  // An eleventh key sounds but changes nothing; clear empties the display.
  Dial("#");
  EXPECT_EQ(DialText(), "(123) 456-7890");
  EXPECT_TRUE(phone->phoneSpeaker->isPlaying());
  EXPECT_EQ(phone->phoneSpeaker->clip(), phone->dialSounds[11]);
  PressKey("DialScreen", "KeyClear");
  EXPECT_EQ(DialText(), "");
  // Star and pound count like digits.
  Dial("*#1");
  EXPECT_EQ(DialText(), "(*#1) ");
}

TEST_F(PhoneCalls, AWrongNumberIsBusyUntilHangUp) {
  OpenDialler();
  Dial("5551234");
  PressKey("DialScreen", "KeyCall");
  EXPECT_EQ(ShownGroups(), "CallActiveScreen");
  // Seven digits get no local-number format of their own: they are grouped as the start of a
  // ten-digit number.
  EXPECT_EQ(phone->phoneCalledText->text(), "(555) 123-4");
  EXPECT_EQ(phone->phoneSpeaker->clip(), phone->busySignal);
  EXPECT_TRUE(phone->phoneSpeaker->isPlaying());
  EXPECT_FALSE(phone->ringTheHotline.running());
  PressKey("CallActiveScreen", "HangUp");
  EXPECT_EQ(ShownGroups(), "DialScreen");
  EXPECT_FALSE(phone->phoneSpeaker->isPlaying());
  EXPECT_EQ(DialText(), "");
  Dial("12");
  EXPECT_EQ(DialText(), "12") << "the keys work again";
}

TEST_F(PhoneCalls, TheHotlineHoldsThenGivesTheFirstOpenHint) {
  OpenDialler();
  // Typed as bare digits. What must match the constant is the formatted text on the display.
  Dial("2125550147");
  EXPECT_EQ(DialText(), SmartPhoneManager::kHotlineNumber);
  PressKey("DialScreen", "KeyCall");
  EXPECT_EQ(phone->phoneCalledText->text(), SmartPhoneManager::kHotlineNumber);
  player->Advance(0.6);
  EXPECT_EQ(phone->phoneSpeaker->clip(), phone->psychicMusic);
  EXPECT_TRUE(phone->phoneSpeaker->isPlaying()) << "hold music";
  // The waits add up to 11.6 s here, just short of the 12 s hold, and to 12.2 s after the next
  // one. The achievement is checked on both sides to show that it comes with the hint and not with
  // the call.
  player->Advance(11.0);
  EXPECT_FALSE(phone->phoneSpeakerTalker->isPlaying());
  EXPECT_FALSE(world().system<rw::Achievements>().IsUnlocked("hintTaker"));
  player->Advance(0.6);
  EXPECT_TRUE(Saying(phone->hintClips[0])) << "every task open: the first hint, after 12 s";
  EXPECT_TRUE(world().system<rw::Achievements>().IsUnlocked("hintTaker"));
}

TEST_F(PhoneCalls, HangingUpSilencesTheHotline) {
  // From the dialler during the hold music: back to the dial pad.
  OpenDialler();
  Dial("2125550147");
  PressKey("DialScreen", "KeyCall");
  player->Advance(3);
  PressKey("CallActiveScreen", "HangUp");
  EXPECT_EQ(ShownGroups(), "DialScreen");
  EXPECT_FALSE(phone->phoneSpeaker->isPlaying());
  // With the 3 s before hanging up this makes 15 s, well past the 12 s hold, so silence means that
  // the pending hint was cancelled and not just still to come.
  player->Advance(12);
  EXPECT_FALSE(phone->phoneSpeakerTalker->isPlaying()) << "the hint never comes";

  // From the hint screen during the hint: home, with the hand pulsed twice.
  Press("PowerButton");
  PressKey("HomeScreen", "HintIcon");
  player->Advance(12.5);
  ASSERT_TRUE(Saying(phone->hintClips[0]));
  player->Advance(0.5);
  // Read right before the press, and again while the fingertip is still in the button, so the
  // difference covers only what the press itself set off.
  const uint64_t before = RightPulse();
  player->FingertipInto(Hand::Right, Part("Screen/HintScreen/HintHangUp"));
  EXPECT_EQ(RightPulse() - before, 300u) << "the hang-up's pulse and the home action's";
  player->FingertipOut(Hand::Right);
  EXPECT_EQ(ShownGroups(), "HomeScreen");
  EXPECT_FALSE(phone->phoneSpeakerTalker->isPlaying());
  EXPECT_FALSE(phone->phoneSpeaker->isPlaying());
}

TEST_F(PhoneCalls, TheHintIsForTheFirstOpenTask) {
  struct Row {
    const char* what;
    std::vector<int> done;
    int hint;
  };
  // Each hint is the index of the lowest flag still false. With 0, 1, 3 and 4 done the answer is
  // 2: later tasks already finished do not move it on.
  const Row rows[] = {
      {"none done", {}, 0},
      {"the computer done", {0}, 1},
      {"flags 0 to 4", {0, 1, 2, 3, 4}, 5},
      {"a gap", {0, 1, 3, 4}, 2},
      {"all but the last", {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                            11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, 21},
  };
  std::array<bool, 22> all{};
  all.fill(true);
  PowerOnAndUnlock();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Cleared for each row, or the flags of the rows before would still count as done.
    progress().taskComplete = {};
    for (int f : row.done) progress().taskComplete[static_cast<size_t>(f)] = true;
    PressKey("HomeScreen", "HintIcon");
    player->Advance(12.1);
    EXPECT_TRUE(Saying(phone->hintClips[static_cast<size_t>(row.hint)]));
    // Hanging up returns to the home screen, where the next row looks for the hint icon.
    PressKey("HintScreen", "HintHangUp");
  }
  progress().taskComplete = all;
  PressKey("HomeScreen", "HintIcon");
  player->Advance(12.1);
  EXPECT_TRUE(Saying(phone->hintClips[21])) << "everything done";
}

TEST_F(PhoneCalls, InTheFirstOfficeTheHintLineNeverGoesPastTheOfficeDoor) {
  Build(scene_names::kOfficeStart);
  // By the first-open-task rule these two flags would give hint 2; in this scene it stays at 1.
  progress().taskComplete[0] = progress().taskComplete[1] = true;
  PowerOnAndUnlock();
  PressKey("HomeScreen", "HintIcon");
  player->Advance(12.1);
  EXPECT_TRUE(Saying(phone->hintClips[1]));
}

TEST_F(PhoneCalls, AScenesOpeningHintIsTheOnlyOne) {
  // Set before Build, which makes the phone from this setup.
  setup.hintStart = true;
  Build("OpeningHintRoom");
  progress().taskComplete[0] = true;
  PowerOnAndUnlock();
  PressKey("HomeScreen", "HintIcon");
  player->Advance(12.1);
  EXPECT_TRUE(Saying(phone->hintStartHint));
}

class Ending : public OfficeEndingHook {
 public:
  // A count and not a flag, so a test can tell one start from several.
  int raps = 0;
  void playThatRap() override { ++raps; }
};

TEST_F(PhoneCalls, AnOpeningCallRingsUntilAnsweredThenGoesHome) {
  setup.testingGame = true;
  setup.caller = "Mom";
  Build("CallRoom");
  EXPECT_FALSE(phone->theHomeButton->activeSelf());
  // 4.9 s and then 0.2 s more bracket the call's arrival at 5 s.
  player->Advance(4.9);
  EXPECT_EQ(ShownGroups(), "BlackScreen");
  player->Advance(0.2);
  EXPECT_EQ(ShownGroups(), "IncomingCallScreen");
  EXPECT_TRUE(phone->phoneOn);
  EXPECT_EQ(phone->phoneSpeaker->clip(), phone->incomingRing);
  EXPECT_FLOAT_EQ(phone->phoneSpeaker->maxDistance(), 10);
  // It rings again every 3 s, for as long as it takes; power does not refuse it.
  const uint32_t rings = phone->phoneSpeaker->playSerial();
  player->Advance(30);
  // Counted as a difference, so the first ring is left out: 30 s at one ring every 3 s is 10.
  EXPECT_EQ(phone->phoneSpeaker->playSerial() - rings, 10u);
  Press("PowerButton");
  EXPECT_EQ(ShownGroups(), "IncomingCallScreen");

  PressKey("IncomingCallScreen", "Answer");
  EXPECT_EQ(ShownGroups(), "CallActiveScreenNoHangUp");
  EXPECT_EQ(phone->phoneCalledText->text(), "Mom");
  EXPECT_FALSE(phone->phoneSpeaker->isPlaying());
  player->Advance(1.1);
  EXPECT_TRUE(Saying(phone->initialCall));
  const uint32_t answered = phone->phoneSpeaker->playSerial();
  // The voice began within the 1.1 s already waited, so its full length from here is sure to run
  // past its end.
  player->Advance(phone->initialCall->length());
  EXPECT_EQ(ShownGroups(), "HomeScreen");
  EXPECT_TRUE(phone->theHomeButton->activeSelf());
  EXPECT_EQ(phone->phoneSpeaker->playSerial(), answered) << "no more rings";
  player->Advance(30.2);
  EXPECT_EQ(ShownGroups(), "BlackScreen");
}

TEST_F(PhoneCalls, TheCallTakesOverWhateverScreenWasOpen) {
  setup.testingGame = true;
  Build("CallRoom");
  Press("PowerButton");  // the lock screen's 10 s timer is running when the call comes
  player->Advance(5.2);
  EXPECT_EQ(ShownGroups(), "IncomingCallScreen");
  // 15.2 s after the power key, beyond the point where the lock screen's 10 s timer would have
  // fired.
  player->Advance(10);
  EXPECT_EQ(ShownGroups(), "IncomingCallScreen") << "no timer turns the screen off under it";
  EXPECT_TRUE(phone->phoneOn);

  setup.testingGame = true;
  Build("CallRoom2");
  PowerOnAndUnlock();
  PressKey("HomeScreen", "PhoneIcon");
  player->Advance(5.2);
  EXPECT_EQ(ShownGroups(), "IncomingCallScreen");
}

TEST_F(PhoneCalls, TheLastCallStartsTheOfficeEnding) {
  setup.testingGame = setup.endGameCall = true;
  Build("LastCallRoom");
  Ending* ending = world().CreateObject("Ending")->AddComponent<Ending>();
  // Hooked up after Build, which creates the phone, and before the call is answered, since the
  // hook is used when the call ends.
  phone->musicEndOffice = ending;
  player->Advance(5.1);
  PressKey("IncomingCallScreen", "Answer");
  player->Advance(1.1 + phone->initialCall->length());
  EXPECT_EQ(ending->raps, 1);
  EXPECT_EQ(ShownGroups(), "HomeScreen");
}

TEST_F(PhoneCalls, WithoutAnEndingTheLastCallStillEndsAtHome) {
  setup.testingGame = setup.endGameCall = true;
  Build("LastCallRoom");
  player->Advance(5.1);
  PressKey("IncomingCallScreen", "Answer");
  player->Advance(1.1 + phone->initialCall->length());
  EXPECT_EQ(ShownGroups(), "HomeScreen");
  EXPECT_TRUE(rw::log::Contains("the last call has no office ending to start"));
}

}  // namespace
}  // namespace phone_testing
