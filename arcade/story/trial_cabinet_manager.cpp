/*
 * Runs a cabinet from typed code to finished video, with the subclasses supplying task, file,
 * restore and report. OnStart picks the state from the saved flags, Key feeds checkCodes, and a
 * match starts the video. OnUpdate then polls the player and does the closing steps once, guarded
 * by videoFinished.
 */
#include "arcade/story/trial_cabinet_manager.h"

#include "arcade/story/open_machine_manager.h"
#include "arcade/story/story_flags.h"
#include "core/arcade_music_manager.h"
#include "platform/media/sound.h"
#include "platform/media/video.h"
#include "platform/media/visuals.h"

namespace {
constexpr int kTerminalUnlocked = 16;
}

void TrialCabinetManager::OnStart() {
  // The cabinet's own flag is tested first, so a finished trial comes back done rather than at its
  // start screen.
  if (story_flags::Get(Task())) {
    RestoreDone();
  } else if (story_flags::Get(kTerminalUnlocked)) {
    SetActive(blackScreen, false);
    SetActive(startScreen, true);
    if (gameStatic) gameStatic->Play();
  }
}

void TrialCabinetManager::Key(char digit) {
  if (doorOpen) return;
  const size_t window = codeLength > 0 ? static_cast<size_t>(codeLength) : 0;
  if (window == 0) return;
  // Makes room for one digit: with length 4 and "1234" held, one digit is erased and typing 5
  // gives "2345". An overlong entry is trimmed by the same sum.
  if (codeEntered.size() >= window) codeEntered.erase(0, codeEntered.size() - window + 1);
  codeEntered.push_back(digit);
  checkCodes();
}

void TrialCabinetManager::checkCodes() {
  // An empty code would match an empty window.
  if (keyPadCode.empty() || codeEntered != keyPadCode) return;
  // A right code does nothing while the terminal is locked or once the trial is saved as done.
  if (story_flags::Get(Task()) || !story_flags::Get(kTerminalUnlocked)) return;
  // Saved before the video: a game left during it comes back with the trial done.
  story_flags::SetAndSave({Task()});
  doorOpen = true;
  SetActive(blackScreen, false);
  SetActive(startScreen, false);
  if (gameStatic) gameStatic->Stop();
  if (arcadeMusicManager) arcadeMusicManager->FadeOutTheMusice();
  PlayVideo();
}

void TrialCabinetManager::activateStartScreen() {
  SetActive(startScreen, true);
  if (gameStatic) gameStatic->Play();
}

void TrialCabinetManager::OnUpdate() {
  if (runTest) {
    runTest = false;
    doorOpen = true;
    SetActive(blackScreen, false);
    SetActive(startScreen, false);
    if (gameStatic) gameStatic->Stop();
    PlayVideo();
  }
  rw::VideoPlayer* player = mp.get();
  // doorOpen plays no part here; the player's own report ends the video, and videoFinished keeps
  // later frames from repeating the ending.
  if (!player || videoFinished || !player->isFinished()) return;
  videoFinished = true;
  // Sets the terminal's field before changeTheText is called, so that call finds it already set.
  ReportToTerminal();
  if (OpenMachineManager* terminal = openMachineManager.get()) terminal->changeTheText();
  SetActive(videoScreen, false);
  SetActive(endScreen, true);
  if (arcadeMusicManager) arcadeMusicManager->StartTheMusicAgain();
  player->Close();
}

void TrialCabinetManager::PlayVideo() {
  if (rw::VideoPlayer* player = mp.get()) player->Open(VideoFile(), true);
  // Only the renderer is switched on; the screen object itself is not activated here.
  if (videoScreen)
    if (auto* surface = videoScreen->GetComponent<rw::Renderer>()) surface->setEnabled(true);
}

void TrialCabinetManager::SetActive(const rw::Ref<rw::SceneObject>& o, bool on) {
  if (rw::SceneObject* object = o.get()) object->SetActive(on);
}

void TrialCabinetManager::Validate(rw::Validator& v) const {
  v.NotEmpty(keyPadCode, "keyPadCode");
  v.Check(codeLength > 0 && keyPadCode.size() == static_cast<size_t>(codeLength), "keyPadCode",
          "is not codeLength digits long, so the entry window can never hold it");
  bool onKeys = true;
  // For CKManager "1243" fails, as 4 is above its highest key 3. An empty code passes this test
  // and is caught by NotEmpty.
  for (char c : keyPadCode) onKeys = onKeys && c >= '1' && c <= HighestKey();
  v.Check(onKeys, "keyPadCode", "uses a digit the cabinet has no key for");
  v.Required(blackScreen, "blackScreen");
  v.Required(videoScreen, "videoScreen");
  v.Check(!videoScreen || videoScreen->GetComponent<rw::Renderer>(), "videoScreen", "has no Renderer");
  v.Required(endScreen, "endScreen");
  v.Required(startScreen, "startScreen");
  v.Required(mp, "mp");
  v.Required(openMachineManager, "openMachineManager");
  v.Required(gameStatic, "gameStatic");
  v.Required(arcadeMusicManager, "arcadeMusicManager");
}

void TechnoWarriorManager::RestoreDone() {
  if (blackScreen) blackScreen->SetActive(false);
  if (startScreen) startScreen->SetActive(false);
  if (endScreen) endScreen->SetActive(true);
  doorOpen = true;
  // Makes OnUpdate return early, so the ending is not run for a restored cabinet.
  videoFinished = true;
}

void TechnoWarriorManager::ReportToTerminal() {
  if (OpenMachineManager* terminal = openMachineManager.get()) terminal->twCodeEntered = true;
}

void CKManager::RestoreDone() {
  // videoFinished stays clear: the video player, never opened this run, does not report
  // finished, so the end is not handled again.
  if (blackScreen) blackScreen->SetActive(false);
  if (endScreen) endScreen->SetActive(true);
  doorOpen = true;
}

void CKManager::ReportToTerminal() {
  if (OpenMachineManager* terminal = openMachineManager.get()) terminal->ckCodeEntered = true;
}
