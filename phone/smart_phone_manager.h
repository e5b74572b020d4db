#pragma once
// The player's phone: a handheld touch screen that is the game's menu, hint line and comfort
// settings in one object. Its screen is a stack of display groups of which one is shown at a
// time; the fingertip presses its touch buttons (PhoneButtonPress), and lifting the finger off a
// button re-arms them all (PhoneButtonManager).
//
// The operations are split by concern over several files, all of this one class:
//   smart_phone_power.cpp    power, lock, home, the auto-off timer, the home icons, the info,
//                            text and quit screens, the volume keys, the start of the phone
//   smart_phone_calls.cpp    the dialler, the hint hotline and the incoming call
//   smart_phone_music.cpp    the music player
//   smart_phone_comfort.cpp  the movement and turning settings screens and their deferred save
//
// Press rule, followed by every operation bound to a button: while `canPressButton` is clear the
// press is ignored; otherwise it is cleared, the pressing hand (`handTouchingButton`) gets the
// light 0.2 s pulse, and the operation acts. The finger must leave a button before the next press
// counts. Exceptions: `hintHangUpPressed` tests the flag without clearing it (the home action it
// ends with applies the rule itself, so the hand is pulsed twice); the six comfort up and down
// keys clear the flag before their limit test and pulse only when the value changes; the snake's
// arrows (Snake) clear it without a pulse.
//
// Screen states:
//   off --power--> lock (off again after 10 s) --unlock--> home (off again after 30 s)
//   any screen while on --power--> home (30 s); home --app icon--> the app (timer stopped)
//   dial --call--> call active --hang up--> dial;  hint --hang up--> home
//   music <--play/pause--> music playing; teleport <-> smooth left/right; snap <-> smooth turning
//   quit --main menu--> the title scene after the fade; quit --quit--> the game ends after 1 s
//   (testingGame) 5 s after start --> incoming call --answer--> call without hang-up key
//     --voice ends--> home (30 s); at the end of the story the answered call starts the ending
// While the incoming call rings the power button does nothing: the call cannot be refused, and
// leaving it would ring on with no screen to answer it from. When the call comes, whatever screen
// was open gives way to it and the auto-off timer stops, so the screen cannot go black under it.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/scene_names.h"
#include "platform/core/world.h"

namespace rw {
class AudioClip;
class Collider;
class SoundSource;
class TeleportController;
class TextLabel;
}  // namespace rw
class ArcadeMusicManager;
class MovePlayerOculus;
class MySceneLoader;
class OfficeEndingHook;
class SimpleCapsuleWithStickMovement;
class Snake;

class SmartPhoneManager : public rw::Behaviour {
 public:
  // The hint hotline, compared with the dialler's formatted text.
  static constexpr std::string_view kHotlineNumber = "(212) 555-0147";
  static constexpr int kDialKeyCount = 14;
  static constexpr int kMaxDialledKeys = 10;
  static constexpr float kLockScreenSeconds = 10;
  static constexpr float kHomeScreenSeconds = 30;
  static constexpr float kMusicHoldVolume = 0.02f;
  static constexpr float kComfortSaveDelay = 15;
  static constexpr float kIncomingCallDelay = 5;
  static constexpr float kRingRepeatSeconds = 3;
  static constexpr float kHoldMusicDelay = 0.5f;
  static constexpr float kHoldMusicSeconds = 11.5f;
  static constexpr int kHintCount = 22;

  // ---- display groups (one shown at a time) ----
  rw::Ref<rw::SceneObject> blackScreen, lockScreen, homeScreen, dialScreen, callActiveScreen,
      callActiveScreenNoHangUp, incomingCallScreen, hintScreen, musicScreen, pauseMusicScreen,
      snakeScreen, infoScreen, textScreen, quitrScreen, teleportScreen, smoothScreenLeft,
      smoothScreenRight, turningSnapScreen, turningSmoothScreen;

  // ---- buttons ----
  rw::Ref<rw::Collider> unlockButton;             // the lock screen's only button
  std::vector<rw::Ref<rw::Collider>> homeButtons;  // the home screen's icons
  std::vector<rw::Ref<rw::Collider>> dialButtons;  // exactly 14: the dial pad's keys
  rw::Ref<rw::SceneObject> theHomeButton;          // shown after the first incoming call
  rw::Ref<rw::SceneObject> snakeHead;              // carries the snake game (Snake)

  // ---- shared state ----
  bool canPressButton = true;
  rw::Ref<rw::SceneObject> handTouchingButton;  // the hand whose pointer pressed last
  bool phoneOn = false;
  rw::RoutineHandle waitToTurnOff, ringTheHotline, keepRinging, waitToSaveLoco;
  bool wasOnMusicScreen = false;

  // ---- sound ----
  rw::Ref<rw::SoundSource> phoneSpeaker;        // rings, dial tones, busy signal, hold music
  rw::Ref<rw::SoundSource> phoneSpeakerTalker;  // voices of calls
  rw::Ref<rw::SoundSource> musicSpeaker;        // the music player

  // ---- per scene ----
  rw::Ref<MySceneLoader> sceneChanger;
  rw::Ref<ArcadeMusicManager> arcadeMusicManager;  // may be empty outside the arcade
  bool testingGame = false;                        // the scene opens with an incoming call
  // Where the quit menu's main-menu item leads.
  std::string mainMenuScene = scene_names::kStartScreenFull;

  // ---- calls ----
  rw::Ref<rw::TextLabel> dialText;          // the number being typed
  rw::Ref<rw::TextLabel> phoneCalledText;   // the number or caller during a call
  rw::Ref<rw::TextLabel> incomingCallText;  // the caller of the incoming call
  int phoneNumberCounter = 0;
  // Key tones in the order 1, 2, 3, 4, 5, 6, 7, 8, 9, star, 0, pound.
  std::array<std::shared_ptr<rw::AudioClip>, 12> dialSounds;
  std::shared_ptr<rw::AudioClip> busySignal, incomingRing, initialCall, psychicMusic;
  std::array<std::shared_ptr<rw::AudioClip>, kHintCount> hintClips;  // index = task flag
  bool hintStart = false;  // the hotline plays hintStartHint instead
  std::shared_ptr<rw::AudioClip> hintStartHint;
  bool endGameCall = false;                // the answered call starts the office ending
  rw::Ref<OfficeEndingHook> musicEndOffice;

  // ---- music ----
  std::array<std::shared_ptr<rw::AudioClip>, 3> officeSongs;
  int officeSongCounter = 0;
  rw::Ref<rw::TextLabel> songNamePlayScreen, songNamePauseScreen;
  bool musicPlaying = true;
  bool musicPlaysOnPhone = false;

  // ---- comfort settings ----
  rw::Ref<rw::SceneObject> movePlayer;  // carries MovePlayerOculus
  rw::Ref<rw::SceneObject> snapTurn;    // carries SimpleCapsuleWithStickMovement
  rw::Ref<rw::SceneObject> teleport;    // carries the teleport framework's controller
  rw::Ref<rw::TextLabel> smoothMoveSpeedTextLeft, smoothMoveSpeedTextRight, smoothTurnAmountText,
      snapTurnAngleText;

  // Song titles by index.
  static const char* SongTitle(int index);

  // ---- power, screens, quit menu, volume (smart_phone_power.cpp) ----
  void TurnPhoneOn();
  void UnlockPhone();
  void phoneIconPress();
  void textIconPress();
  void snakeIconPress();
  void musicIconPress();
  void infoIconPress();
  void quitrIconPress();
  void hintIconPress();
  void mainMenuPress();
  void quitMenuPress();
  void TurnUpVolume();
  void TurnDownVolume();

  // ---- dialler, hotline, incoming call (smart_phone_calls.cpp) ----
  void onePressed();
  void twoPressed();
  void threePressed();
  void fourPressed();
  void fivePressed();
  void sixPressed();
  void sevenPressed();
  void eightPressed();
  void ninePressed();
  void zeroPressed();
  void starPressed();
  void poundPressed();
  void xPressed();
  void callPressed();
  void hangUpPressed();
  void hintHangUpPressed();
  void answerPressed();
  // Adds one typed key to the dialler's text: "(ddd) ddd-dddd"; keys past the tenth are dropped.
  void adjustPhoneNumber(char key);

  // ---- music player (smart_phone_music.cpp) ----
  void playButtonPress();
  void pauseButtonPress();
  void rewindButtonPress();
  void skipButtonPress();

  // ---- comfort settings (smart_phone_comfort.cpp) ----
  void LocomotionIconPress();
  void TeleportPressed();
  void smoothLocomotionPressed();
  void SwapHandsPressed();
  void TurnUpSmoothLocoSpeed();
  void TurnDownSmoothLocoSpeed();
  void TurningIconPress();
  void snapTurningPressed();
  void smoothTurningPressed();
  void TurnUpTurnSpeed();
  void TurnDownTurnSpeed();
  void TurnUpTurnDegrees();
  void TurnDownTurnDegrees();

  // The screen-off timer: after `seconds` the screen goes black and the phone is off. Starting
  // it stops the one running.
  void StartAutoOff(float seconds);
  // The incoming call is ringing (not yet answered).
  bool ringing() const { return keepRinging.running(); }

  void Validate(rw::Validator& v) const override;

 protected:
  void OnStart() override;

 private:
  // The press rule: false when a press is not taken now; otherwise clears canPressButton,
  // pulses the pressing hand and returns true.
  bool TakePress();
  void Pulse();
  static void Show(const rw::Ref<rw::SceneObject>& group, bool shown);
  void SetHomeIcons(bool enabled);
  void SetDialKeys(bool enabled);
  void SetDialTextShown(bool shown);
  // The power button's home action, once the press rule has let it through.
  void GoHome();
  // Hides every display group but home and the call without hang-up key, and restarts the snake.
  void ClearScreens();
  // A home icon's shared part: timer stopped, icons off, home hidden, `screen` shown.
  void OpenApp(const rw::Ref<rw::SceneObject>& screen);
  void HoldMusicDown();
  void SaveBothFiles();

  void DialKey(int index, char key);
  void StopCallSounds();

  void PlaySong(bool fromStart);
  void WriteSongTitle();

  // Settings screens.
  void RestartComfortSave();
  void WriteSpeedTexts();
  void WriteTurnTexts();
  void ApplySnapSticks();
  void ApplyRotationRule();
  void ShowSmoothScreen();

  rw::Routine WaitToTurnOffPhone(float seconds);
  rw::Routine RingPsychicHotline();
  rw::Routine IncomingCall();
  rw::Routine KeepRingingPhone();
  rw::Routine PlayInitialCall();
  rw::Routine WaitToSaveLocomotion();
  rw::Routine QuitAfter(float seconds);

  // Kept from the start so no operation looks components up by type.
  rw::Ref<MovePlayerOculus> mover_;
  rw::Ref<SimpleCapsuleWithStickMovement> snapTurner_;
  rw::Ref<rw::TeleportController> teleportController_;
  rw::Ref<Snake> snake_;
  rw::RoutineHandle incomingCall_;  // the 5 s wait and the ring's start
  rw::RoutineHandle callMessage_;   // the answered call's voice
};
