/*
 * Checks typed codes against the story flags and keeps the terminal's screen in step with the
 * result. A key goes through `Key` into the window and on to `checkCodes`, which saves flags and
 * starts the start-up routine, a new screen text or the finale. The trial and return-code fields
 * are filled from flags at creation and feed `changeTheText`, so they must be set before it runs.
 * `ShowSentence` sets the label at once, while `Write` hands the sentence to the typewriter.
 */
#include "arcade/story/open_machine_manager.h"

#include "arcade/story/open_the_cab.h"
#include "arcade/story/story_flags.h"
#include "arcade/story/trial_cabinet_manager.h"
#include "platform/media/sound.h"
#include "platform/media/text.h"
#include "platform/media/typewriter.h"

void OpenMachineManager::OnCreate() {
  if (story_flags::Get(kUnlockTask)) ShowSentence(1);
  ckCodeEntered = story_flags::Get(CKManager::kTask);
  twCodeEntered = story_flags::Get(TechnoWarriorManager::kTask);
  ckOMCodeEntered = story_flags::Get(kCkReturnTask);
  twOMCodeEntered = story_flags::Get(kTwReturnTask);
  changeTheText();
}

void OpenMachineManager::Key(char c) {
  if (doorOpen) return;
  // Leaves room for one more character: with "1234" in the window, 4 - 4 + 1 = 1 character goes,
  // and a 5 then makes it "2345".
  if (codeEntered.size() >= kWindow) codeEntered.erase(0, codeEntered.size() - kWindow + 1);
  codeEntered.push_back(c);
  checkCodes();
}

bool OpenMachineManager::ReturnCodeMatches(std::string_view window, std::string_view full,
                                           std::string_view loose) {
  // Empty codes never match: an empty looser form would take any one-key window.
  if (!full.empty() && window == full) return true;
  // With a loose form of "2AB", the windows "2AB" and "72AB" both match, so the first of four keys
  // may be anything. The empty-window test matters because `substr(1)` on an empty view throws.
  if (loose.empty()) return false;
  return window == loose || (!window.empty() && window.substr(1) == loose);
}

void OpenMachineManager::checkCodes() {
  // The window is not emptied after a match, so the flag is what keeps a code from counting twice.
  if (!keyPadCode[0].empty() && codeEntered == keyPadCode[0] && !story_flags::Get(kUnlockTask)) {
    if (correctSound) correctSound->Play();
    StartRoutine(WaitForTextStart());
    story_flags::SetAndSave({kUnlockTask});
  }
  if (ReturnCodeMatches(codeEntered, keyPadCode[1], keyPadCode[3]) && story_flags::Get(kUnlockTask) &&
      !story_flags::Get(kCkReturnTask)) {
    ckOMCodeEntered = true;
    if (correctSound) correctSound->Play();
    // Whichever return code comes second opens the cabinet; the first only changes the text.
    if (twOMCodeEntered)
      startTheEnd();
    else
      changeTheText();
    story_flags::SetAndSave({kCkReturnTask});
  }
  if (ReturnCodeMatches(codeEntered, keyPadCode[2], keyPadCode[4]) && story_flags::Get(kUnlockTask) &&
      !story_flags::Get(kTwReturnTask)) {
    twOMCodeEntered = true;
    if (correctSound) correctSound->Play();
    if (ckOMCodeEntered)
      startTheEnd();
    else
      changeTheText();
    story_flags::SetAndSave({kTwReturnTask});
  }
}

// Each rule that holds overwrites the screen, so the last one holding stays:
//   1 neither trial, flag 16         entry 1
//   2 one trial, no return code      entry 2
//   3 one trial, a return code       entry 3
//   4 both trials, a return code     entry 4
//   5 both trials, no return code    entry 5
//   6 both trials, both return codes entry 6
void OpenMachineManager::changeTheText() {
  const int trials = (ckCodeEntered ? 1 : 0) + (twCodeEntered ? 1 : 0);
  const bool aReturn = ckOMCodeEntered || twOMCodeEntered;
  const bool bothReturns = ckOMCodeEntered && twOMCodeEntered;
  // With no trial played and flag 16 clear no rule holds, and the label keeps the text it has.
  if (trials == 0 && story_flags::Get(kUnlockTask)) ShowSentence(1);
  if (trials == 1 && !aReturn) ShowSentence(2);
  if (trials == 1 && aReturn) ShowSentence(3);
  if (trials == 2 && aReturn) ShowSentence(4);
  if (trials == 2 && !aReturn) ShowSentence(5);
  if (trials == 2 && bothReturns) ShowSentence(6);
}

void OpenMachineManager::startTheEnd() {
  if (OpenTheCab* cab = openTheCab.get()) cab->OpenItUp();
  Write(6);
}

// The waits add up to 1 + 9 + 7 + 18 + 12 = 47 s. Entry 1 starts at 17 s and the trial cabinets'
// start screens are activated at 35 s, which leaves 18 s to read it first.
rw::Routine OpenMachineManager::WaitForTextStart() {
  co_await rw::Wait(1);
  if (textOverTime) textOverTime->setEnabled(true);  // writes its own first text
  if (screenSound) screenSound->Play();
  co_await rw::Wait(9);
  if (screenSound) screenSound->Stop();
  co_await rw::Wait(7);
  if (rw::TypewriterText* type = textOverTime.get()) {
    type->StopCursor();
    type->ShowAll();
  }
  Write(1);
  if (screenSound) screenSound->Play();
  co_await rw::Wait(18);
  if (TechnoWarriorManager* tw = technoWarriorManager.get()) tw->activateStartScreen();
  if (CKManager* ck = ckManager.get()) ck->activateStartScreen();
  co_await rw::Wait(12);
  if (screenSound) screenSound->Stop();
  if (rw::TypewriterText* type = textOverTime.get()) {
    type->Clear();
    type->setEnabled(false);
  }
  // The typewriter has just been cleared and switched off, so the label takes over entry 1.
  ShowSentence(1);
}

void OpenMachineManager::ShowSentence(size_t i) {
  if (rw::TextLabel* label = screenText.get()) label->setText(m_DialogSentences[i]);
}

// The typewriter starts again on the sentence: off, a new target, on.
void OpenMachineManager::Write(size_t i) {
  rw::TypewriterText* type = textOverTime.get();
  if (!type) return;
  type->setEnabled(false);
  type->SetTarget(m_DialogSentences[i]);
  type->setEnabled(true);
}

void OpenMachineManager::Validate(rw::Validator& v) const {
  for (size_t i = 0; i < keyPadCode.size(); ++i) {
    const std::string field = "keyPadCode[" + std::to_string(i) + "]";
    v.NotEmpty(keyPadCode[i], field);
    bool onPanel = true;
    for (char c : keyPadCode[i]) onPanel = onPanel && ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'));
    v.Check(onPanel, field, "uses a character the panel has no key for");
    // The window never holds more than four characters, so a longer code could not be matched.
    v.Check(keyPadCode[i].size() <= kWindow, field, "is longer than the four-key window");
  }
  // Starts at 1 because no rule shows entry 0.
  for (size_t i = 1; i < m_DialogSentences.size(); ++i)
    v.NotEmpty(m_DialogSentences[i], "m_DialogSentences[" + std::to_string(i) + "]");
  v.Required(textOverTime, "textOverTime");
  v.Required(screenSound, "screenSound");
  v.Required(screenText, "screenText");
  v.Required(technoWarriorManager, "technoWarriorManager");
  v.Required(ckManager, "ckManager");
  v.Required(openTheCab, "openTheCab");
  v.Required(correctSound, "correctSound");
}
