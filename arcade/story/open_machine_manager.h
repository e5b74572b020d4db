#pragma once
// The unlock terminal: a 16-key arcade panel (four player stations of shoot, reload and melee,
// and the player buttons 1 to 4; the characters 0-9 and A-F) and a text screen written by a
// typewriter.
//
// Every key slides a window of the last four characters and runs `checkCodes`, which tries, in
// order and each on its own:
//   1. unlock   window == keyPadCode[0], flag 16 clear: correctSound, the 47 s start-up
//               (WaitForTextStart), flag 16 saved
//   2. CK       window == [1], or == [3], or window minus its first key == [3]; with flag 16 set
//               and 19 clear: ckOMCodeEntered, correctSound, startTheEnd if the TechnoWarrior
//               code was typed too (else changeTheText), flag 19 saved
//   3. TW       the same with [2], [4] and flags 16 and 20
// An empty code never matches (an empty entry 3 would accept any one-key window). A code typed
// before the unlock does nothing; each code counts once.
//
// `changeTheText` writes the screen from the trials played (ckCodeEntered, twCodeEntered, set by
// the trial cabinets at their video's end) and the return codes typed; see the rule table in
// the .cpp. On a load the terminal restores those four from flags 17 to 20.

#include <array>
#include <string>

#include "platform/core/world.h"

namespace rw {
class SoundSource;
class TextLabel;
class TypewriterText;
}  // namespace rw
class CKManager;
class OpenTheCab;
class TechnoWarriorManager;

class OpenMachineManager : public rw::Behaviour {
 public:
  static constexpr int kUnlockTask = 16;
  static constexpr int kCkReturnTask = 19;
  static constexpr int kTwReturnTask = 20;
  static constexpr size_t kWindow = 4;

  bool doorOpen = false;  // scene data: while set every key is ignored
  std::array<std::string, 5> keyPadCode;
  std::string codeEntered;
  std::string tempString;
  rw::Ref<rw::TypewriterText> textOverTime;
  std::array<std::string, 7> m_DialogSentences;  // entries 1 to 6 are shown
  rw::Ref<rw::SoundSource> screenSound;
  rw::Ref<rw::TextLabel> screenText;
  rw::Ref<TechnoWarriorManager> technoWarriorManager;
  rw::Ref<CKManager> ckManager;
  bool ckCodeEntered = false;
  bool twCodeEntered = false;
  bool ckOMCodeEntered = false;
  bool twOMCodeEntered = false;
  rw::Ref<OpenTheCab> openTheCab;
  rw::Ref<rw::SoundSource> correctSound;

  void onePressed() { Key('1'); }
  void twoPressed() { Key('2'); }
  void threePressed() { Key('3'); }
  void fourPressed() { Key('4'); }
  void shoot1Pressed() { Key('5'); }
  void reload1Pressed() { Key('6'); }
  void melee1Pressed() { Key('7'); }
  void shoot2Pressed() { Key('8'); }
  void reload2Pressed() { Key('9'); }
  void melee2Pressed() { Key('0'); }
  void shoot3Pressed() { Key('A'); }
  void reload3Pressed() { Key('B'); }
  void melee3Pressed() { Key('C'); }
  void shoot4Pressed() { Key('D'); }
  void reload4Pressed() { Key('E'); }
  void melee4Pressed() { Key('F'); }

  void checkCodes();
  void changeTheText();
  void startTheEnd();
  rw::Routine WaitForTextStart();

  // Whether the window opens a return code: its full form, or its looser form as the whole
  // window or the window without its first key.
  static bool ReturnCodeMatches(std::string_view window, std::string_view full, std::string_view loose);

  void Validate(rw::Validator& v) const override;

 protected:
  void OnCreate() override;

 private:
  void Key(char c);
  void ShowSentence(size_t i);
  void Write(size_t i);
};
