// The phone's power, lock and home screens, the auto-off timer, the home icons, the info, text
// and quit screens, the volume keys and what the phone does when it starts.
#include "core/arcade_music_manager.h"
#include "core/hint_system.h"
#include "core/my_scene_loader.h"
#include "hands/fingertip_press.h"
#include "locomotion/locomotion_manager.h"
#include "locomotion/move_player_oculus.h"
#include "locomotion/simple_capsule_with_stick_movement.h"
#include "phone/smart_phone_manager.h"
#include "phone/snake.h"
#include "platform/core/log.h"
#include "platform/interaction/teleport.h"
#include "platform/media/sound.h"
#include "platform/media/text.h"
#include "platform/physics/collider.h"

// An index outside 0 to 2 gives an empty title instead of reading past the table. The same count
// of three stands in skipButtonPress and in Validate, so a further song means changing all of
// them.
const char* SmartPhoneManager::SongTitle(int index) {
  static const char* const kTitles[] = {"Office Music", "Orion's Dream", "Grape Rock"};
  return index >= 0 && index < 3 ? kTitles[index] : "";
}

// The fields are listed as pairs of address and name, so one loop checks a whole kind. At least
// one entry has to spell out std::pair, since the bare braces take their type from it.
void SmartPhoneManager::Validate(rw::Validator& v) const {
  for (const auto& [group, field] :
       {std::pair{&blackScreen, "blackScreen"}, {&lockScreen, "lockScreen"},
        {&homeScreen, "homeScreen"}, {&dialScreen, "dialScreen"},
        {&callActiveScreen, "callActiveScreen"},
        {&callActiveScreenNoHangUp, "callActiveScreenNoHangUp"},
        {&incomingCallScreen, "incomingCallScreen"}, {&hintScreen, "hintScreen"},
        {&musicScreen, "musicScreen"}, {&pauseMusicScreen, "pauseMusicScreen"},
        {&snakeScreen, "snakeScreen"}, {&infoScreen, "infoScreen"}, {&textScreen, "textScreen"},
        {&quitrScreen, "quitrScreen"}, {&teleportScreen, "teleportScreen"},
        {&smoothScreenLeft, "smoothScreenLeft"}, {&smoothScreenRight, "smoothScreenRight"},
        {&turningSnapScreen, "turningSnapScreen"}, {&turningSmoothScreen, "turningSmoothScreen"},
        {&theHomeButton, "theHomeButton"}, {&snakeHead, "snakeHead"}, {&movePlayer, "movePlayer"},
        {&snapTurn, "snapTurn"}, {&teleport, "teleport"}})
    v.Required(*group, field);
  v.Required(unlockButton, "unlockButton");
  v.AtLeast(homeButtons.size(), 1, "homeButtons");
  v.AllSet(homeButtons, "homeButtons");
  v.Exactly(dialButtons.size(), kDialKeyCount, "dialButtons");
  v.AllSet(dialButtons, "dialButtons");
  for (const auto& [label, field] :
       {std::pair{&dialText, "dialText"}, {&phoneCalledText, "phoneCalledText"},
        {&incomingCallText, "incomingCallText"}, {&songNamePlayScreen, "songNamePlayScreen"},
        {&songNamePauseScreen, "songNamePauseScreen"},
        {&smoothMoveSpeedTextLeft, "smoothMoveSpeedTextLeft"},
        {&smoothMoveSpeedTextRight, "smoothMoveSpeedTextRight"},
        {&smoothTurnAmountText, "smoothTurnAmountText"},
        {&snapTurnAngleText, "snapTurnAngleText"}})
    v.Required(*label, field);
  v.Required(phoneSpeaker, "phoneSpeaker");
  v.Required(phoneSpeakerTalker, "phoneSpeakerTalker");
  v.Required(musicSpeaker, "musicSpeaker");
  v.Required(sceneChanger, "sceneChanger");
  v.AllSet(dialSounds, "dialSounds");
  v.AllSet(hintClips, "hintClips");
  v.AllSet(officeSongs, "officeSongs");
  for (const auto& [clip, field] :
       {std::pair{&busySignal, "busySignal"}, {&incomingRing, "incomingRing"},
        {&initialCall, "initialCall"}, {&psychicMusic, "psychicMusic"}})
    v.Required(*clip, field);
  // The hint is needed only when hintStart is set; otherwise it may stay empty.
  if (hintStart) v.Required(hintStartHint, "hintStartHint");
  // OnStart indexes officeSongs with this value directly, so a start value such as 3 has to be
  // caught here.
  v.Check(officeSongCounter >= 0 && officeSongCounter < 3, "officeSongCounter",
          "is not a song index (0 to 2)");
  v.NotEmpty(mainMenuScene, "mainMenuScene");
}

// Looks up the behaviours behind the scene references once. A pointer stays null when its object
// is unset or lacks the component, so users must test it, as ClearScreens does with snake_.
void SmartPhoneManager::OnStart() {
  mover_ = movePlayer ? movePlayer->GetComponent<MovePlayerOculus>() : nullptr;
  snapTurner_ = snapTurn ? snapTurn->GetComponent<SimpleCapsuleWithStickMovement>() : nullptr;
  teleportController_ = teleport ? teleport->GetComponent<rw::TeleportController>() : nullptr;
  snake_ = snakeHead ? snakeHead->GetComponent<Snake>() : nullptr;
  if (snakeHead && !snake_) rw::LogError(sceneObject().path(), ": snakeHead carries no Snake");

  // Every timer idles. The hotline's first step is taken now, as when it is started and at
  // once stopped: the music held down and the hold music ready on the phone's speaker.
  HoldMusicDown();
  if (phoneSpeaker && psychicMusic) phoneSpeaker->setClip(psychicMusic);

  // The song the scene starts with.
  if (musicSpeaker && officeSongs[officeSongCounter]) {
    musicSpeaker->setClip(officeSongs[officeSongCounter]);
    // A speaker that is already playing is left alone, so the song is not started a second time.
    if (musicPlaying && !musicSpeaker->isPlaying()) musicSpeaker->Play();
  }
  WriteSongTitle();
  if (testingGame) incomingCall_ = StartRoutine(IncomingCall());
}

// ---- the press rule ---------------------------------------------------------------------------

void SmartPhoneManager::Pulse() {
  fingertip::Pulse(handTouchingButton.get());
}

// The key handlers call this once, as their first step, and return on false with nothing changed.
// A new handler should do the same before touching any state.
bool SmartPhoneManager::TakePress() {
  return fingertip::TakeManagerPress(canPressButton, handTouchingButton.get());
}

// ---- helpers ----------------------------------------------------------------------------------

void SmartPhoneManager::Show(const rw::Ref<rw::SceneObject>& group, bool shown) {
  // An unset group is skipped, so a list of screens such as the one in ClearScreens runs through
  // to its end.
  if (rw::SceneObject* o = group.get()) o->SetActive(shown);
}

void SmartPhoneManager::SetHomeIcons(bool enabled) {
  for (const rw::Ref<rw::Collider>& icon : homeButtons)
    if (icon) icon->setEnabled(enabled);
}

void SmartPhoneManager::SetDialKeys(bool enabled) {
  for (const rw::Ref<rw::Collider>& key : dialButtons)
    if (key) key->setEnabled(enabled);
}

void SmartPhoneManager::SetDialTextShown(bool shown) {
  if (dialText) dialText->setEnabled(shown);
}

void SmartPhoneManager::HoldMusicDown() {
  if (musicSpeaker) musicSpeaker->setVolume(kMusicHoldVolume);
}

// Only one timer may run. Without the stop, the short wait begun on the lock screen would go on
// after unlocking and blank the home screen early.
void SmartPhoneManager::StartAutoOff(float seconds) {
  StopRoutine(waitToTurnOff);
  waitToTurnOff = StartRoutine(WaitToTurnOffPhone(seconds));
}

// Hides just the lock and home screens, because OpenApp stops this timer before an app is shown.
// Clearing phoneOn makes the next press of the power key start at the lock screen again.
rw::Routine SmartPhoneManager::WaitToTurnOffPhone(float seconds) {
  co_await rw::Wait(seconds);
  Show(blackScreen, true);
  Show(lockScreen, false);
  Show(homeScreen, false);
  SetHomeIcons(false);
  if (unlockButton) unlockButton->setEnabled(false);
  phoneOn = false;
}

// ---- power and lock ---------------------------------------------------------------------------

void SmartPhoneManager::TurnPhoneOn() {
  if (!TakePress()) return;
  // The key has two jobs: it wakes a dark phone to its lock screen, and on a lit phone it acts as
  // the home key.
  if (!phoneOn) {
    Show(blackScreen, false);
    Show(lockScreen, true);
    if (unlockButton) unlockButton->setEnabled(true);
    StartAutoOff(kLockScreenSeconds);
    phoneOn = true;
    return;
  }
  // A ringing call cannot be refused: the phone stays on its screen until it is answered.
  if (ringing()) return;
  GoHome();
}

// The home screen is not in the list; GoHome shows it right after this call. Restarting the snake
// here means that leaving its screen abandons a running game, food and body included.
void SmartPhoneManager::ClearScreens() {
  for (const rw::Ref<rw::SceneObject>* group :
       {&blackScreen, &lockScreen, &dialScreen, &textScreen, &musicScreen, &quitrScreen,
        &hintScreen, &turningSnapScreen, &turningSmoothScreen, &teleportScreen,
        &smoothScreenLeft, &smoothScreenRight, &pauseMusicScreen, &snakeScreen,
        &incomingCallScreen, &infoScreen, &callActiveScreen})
    Show(*group, false);
  if (snake_) snake_->RestartTheGame();
}

// Returns from whatever was open, so it undoes what any app or call may have left behind: the dial
// keys and text, a half-entered number, the hotline routine and the call sounds. Each step also
// works when there is nothing to undo. The auto-off timer, which OpenApp stopped, starts afresh.
void SmartPhoneManager::GoHome() {
  StartAutoOff(kHomeScreenSeconds);
  ClearScreens();
  Show(homeScreen, true);
  if (wasOnMusicScreen) {
    wasOnMusicScreen = false;
    // The music screen's volume keys change the arcade volume: this takes it to the file.
    if (HintSystem* progress = HintSystem::hintSystem.get()) progress->Save();
  }
  if (unlockButton) unlockButton->setEnabled(false);
  SetDialTextShown(false);
  SetDialKeys(false);
  SetHomeIcons(true);
  phoneNumberCounter = 0;
  StopRoutine(ringTheHotline);
  StopCallSounds();
  HoldMusicDown();
}

// The lock screen's timer gives way to the home screen's. The unlock button is switched off as the
// icons come on, so the two sets of buttons are not live together.
void SmartPhoneManager::UnlockPhone() {
  if (!TakePress()) return;
  StartAutoOff(kHomeScreenSeconds);
  Show(lockScreen, false);
  if (unlockButton) unlockButton->setEnabled(false);
  SetHomeIcons(true);
  Show(homeScreen, true);
}

// ---- home icons -------------------------------------------------------------------------------

void SmartPhoneManager::OpenApp(const rw::Ref<rw::SceneObject>& screen) {
  // An open app has no time limit, so the timer must stop before the screen changes; GoHome starts
  // it again. The icons are switched off by their colliders, apart from hiding the home screen.
  StopRoutine(waitToTurnOff);
  SetHomeIcons(false);
  Show(homeScreen, false);
  Show(screen, true);
}

void SmartPhoneManager::phoneIconPress() {
  if (!TakePress()) return;
  // Music coming from the phone itself would sound over the call. With musicPlaying cleared too,
  // the music icon later opens the screen that offers play.
  if (musicPlaysOnPhone && musicSpeaker) {
    musicSpeaker->Stop();
    musicPlaying = false;
  }
  OpenApp(dialScreen);
  if (dialText) dialText->setText("");
  // The counter and the shown text are cleared together, so dialling begins with both empty.
  phoneNumberCounter = 0;
  SetDialTextShown(true);
  SetDialKeys(true);
}

void SmartPhoneManager::textIconPress() {
  if (TakePress()) OpenApp(textScreen);
}

void SmartPhoneManager::snakeIconPress() {
  if (TakePress()) OpenApp(snakeScreen);
}

void SmartPhoneManager::musicIconPress() {
  if (!TakePress()) return;
  // The pause screen is the one that belongs to a playing song, matching what playButtonPress
  // shows.
  if (musicPlaying) {
    OpenApp(pauseMusicScreen);
  } else {
    OpenApp(musicScreen);
    wasOnMusicScreen = true;
  }
}

void SmartPhoneManager::infoIconPress() {
  if (TakePress()) OpenApp(infoScreen);
}

void SmartPhoneManager::quitrIconPress() {
  if (TakePress()) OpenApp(quitrScreen);
}

void SmartPhoneManager::hintIconPress() {
  if (!TakePress()) return;
  OpenApp(hintScreen);
  // GoHome stops the hotline through this same handle, so an earlier run must end before the
  // handle is overwritten, or it could no longer be stopped.
  StopRoutine(ringTheHotline);
  ringTheHotline = StartRoutine(RingPsychicHotline());
}

// ---- quit menu --------------------------------------------------------------------------------

void SmartPhoneManager::SaveBothFiles() {
  // A manager that is absent is skipped. The routine in waitToSaveLoco is stopped because the
  // comfort settings are saved right here, without waiting.
  if (HintSystem* progress = HintSystem::hintSystem.get()) progress->Save();
  StopRoutine(waitToSaveLoco);
  if (LocomotionManager* comfort = LocomotionManager::locomotionManager.get()) comfort->Save();
}

void SmartPhoneManager::mainMenuPress() {
  if (!TakePress()) return;
  SaveBothFiles();
  if (MySceneLoader* loader = sceneChanger.get()) {
    // Set before LoadTry, so the target is in place by the time the loader starts.
    loader->sceneAfter = mainMenuScene;
    loader->LoadTry(mainMenuScene);
  } else {
    rw::LogError(sceneObject().path(), ": no scene loader for the main menu");
  }
}

void SmartPhoneManager::quitMenuPress() {
  if (!TakePress()) return;
  SaveBothFiles();
  // Both saves are done before the one-second wait begins, so quitting does not depend on anything
  // finishing during it.
  StartRoutine(QuitAfter(1));
}

rw::Routine SmartPhoneManager::QuitAfter(float seconds) {
  co_await rw::Wait(seconds);
  rw::Log("Quitting from the phone");
  world().Quit();
}

// ---- volume keys ------------------------------------------------------------------------------

void SmartPhoneManager::TurnUpVolume() {
  if (!TakePress()) return;
  // These keys act on the arcade music, not on musicSpeaker, whose volume HoldMusicDown sets.
  if (arcadeMusicManager) arcadeMusicManager->musicVolumeUp();
}

void SmartPhoneManager::TurnDownVolume() {
  if (!TakePress()) return;
  if (arcadeMusicManager) arcadeMusicManager->musicVolumeDown();
}
