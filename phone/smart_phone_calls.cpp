// The phone's dialler, the hint hotline and the incoming call.
#include "core/hint_system.h"
#include "office/office_ending_hook.h"
#include "phone/smart_phone_manager.h"
#include "platform/core/log.h"
#include "platform/media/achievements.h"
#include "platform/media/sound.h"
#include "platform/media/text.h"
#include "platform/physics/collider.h"

// ---- keys -------------------------------------------------------------------------------------

void SmartPhoneManager::DialKey(int index, char key) {
  // index picks the tone and must be 0 to 11, as it is not checked here; star is 9 and zero is 10.
  // A key past the tenth still sounds, although its character is dropped.
  if (!TakePress()) return;
  adjustPhoneNumber(key);
  if (phoneSpeaker && dialSounds[static_cast<size_t>(index)]) {
    phoneSpeaker->setClip(dialSounds[static_cast<size_t>(index)]);
    phoneSpeaker->Play();  // restarts a tone still sounding
  }
}

void SmartPhoneManager::onePressed() { DialKey(0, '1'); }
void SmartPhoneManager::twoPressed() { DialKey(1, '2'); }
void SmartPhoneManager::threePressed() { DialKey(2, '3'); }
void SmartPhoneManager::fourPressed() { DialKey(3, '4'); }
void SmartPhoneManager::fivePressed() { DialKey(4, '5'); }
void SmartPhoneManager::sixPressed() { DialKey(5, '6'); }
void SmartPhoneManager::sevenPressed() { DialKey(6, '7'); }
void SmartPhoneManager::eightPressed() { DialKey(7, '8'); }
void SmartPhoneManager::ninePressed() { DialKey(8, '9'); }
void SmartPhoneManager::starPressed() { DialKey(9, '*'); }
void SmartPhoneManager::zeroPressed() { DialKey(10, '0'); }
void SmartPhoneManager::poundPressed() { DialKey(11, '#'); }

// Formats by the count of keys typed before this one, not by the text, so counter and text must be
// cleared together. "21" plus '2' becomes "(212) ", and "(212) 555" plus '0' becomes "(212)
// 555-0".
void SmartPhoneManager::adjustPhoneNumber(char key) {
  const int before = phoneNumberCounter;
  ++phoneNumberCounter;
  // The counter goes on rising past ten, so later keys stay dropped until it is reset.
  if (phoneNumberCounter > kMaxDialledKeys || !dialText) return;
  // At most "(ddd) ddd-dddd": 14 characters, so the label's buffer never grows past that.
  std::string text = dialText->text();
  if (before == 2) {
    text += key;
    text = "(" + text + ") ";
  } else if (before == 6) {
    text += '-';
    text += key;
  } else {
    text += key;
  }
  dialText->setText(text);
}

void SmartPhoneManager::xPressed() {
  if (!TakePress()) return;
  if (dialText) dialText->setText("");
  // If the counter stayed at 2 with the text empty, the next key 5 would give "(5) ".
  phoneNumberCounter = 0;
}

// ---- calling ----------------------------------------------------------------------------------

void SmartPhoneManager::StopCallSounds() {
  if (phoneSpeaker) phoneSpeaker->Stop();
  if (phoneSpeakerTalker) phoneSpeakerTalker->Stop();
}

void SmartPhoneManager::callPressed() {
  if (!TakePress()) return;
  // Copied first, because the label is cleared below while the copy is still needed for the call
  // screen.
  const std::string dialled = dialText ? dialText->text() : std::string();
  // The comparison is with the formatted text, brackets, space and dash included; anything else,
  // an empty number too, gets the busy signal.
  if (dialled == kHotlineNumber) {
    StopRoutine(ringTheHotline);
    ringTheHotline = StartRoutine(RingPsychicHotline());
  } else if (phoneSpeaker && busySignal) {
    phoneSpeaker->setClip(busySignal);
    phoneSpeaker->Play();
  }
  if (phoneCalledText) phoneCalledText->setText(dialled);
  SetDialTextShown(false);
  SetDialKeys(false);
  phoneNumberCounter = 0;
  if (dialText) dialText->setText("");
  Show(dialScreen, false);
  Show(callActiveScreen, true);
}

void SmartPhoneManager::hangUpPressed() {
  if (!TakePress()) return;
  if (dialText) dialText->setText("");
  SetDialTextShown(true);
  phoneNumberCounter = 0;
  // Silencing the speakers is not enough: a hotline routine still waiting would start its music or
  // its hint later.
  StopRoutine(ringTheHotline);
  StopCallSounds();
  Show(dialScreen, true);
  Show(callActiveScreen, false);
  SetDialKeys(true);
}

void SmartPhoneManager::hintHangUpPressed() {
  // Tests the press flag without taking it: the home action below takes it and pulses again.
  if (!canPressButton) return;
  Pulse();
  StopRoutine(ringTheHotline);
  StopCallSounds();
  HoldMusicDown();
  TurnPhoneOn();
}

// The music starts after 0.5 s and the hint 11.5 s later, 12 s into the call. The routine leaves
// the screen alone; the player ends the call by hanging up, which also stops the routine at
// whichever wait it has reached.
rw::Routine SmartPhoneManager::RingPsychicHotline() {
  HoldMusicDown();
  if (phoneSpeaker) phoneSpeaker->setClip(psychicMusic);
  co_await rw::Wait(kHoldMusicDelay);
  if (phoneSpeaker) phoneSpeaker->Play();
  co_await rw::Wait(kHoldMusicSeconds);

  std::shared_ptr<rw::AudioClip> hint;
  // hintStart takes precedence over the player's progress.
  if (hintStart) {
    hint = hintStartHint;
  } else if (HintSystem* progress = HintSystem::hintSystem.get()) {
    progress->CheckTasksComplete();
    const int index = progress->hintTracker;
    // An index outside 0 to 21 leaves the hint empty; the call then goes on without a voice.
    if (index >= 0 && index < kHintCount) hint = hintClips[static_cast<size_t>(index)];
  } else {
    rw::LogError(sceneObject().path(), ": no progress store, so no hint to give");
  }
  // One second is added to the hint's length, so a 20 s hint waits 21 s; with no hint or no talker
  // the wait is 1 s.
  float wait = 1;
  if (phoneSpeakerTalker && hint) {
    phoneSpeakerTalker->setClip(hint);
    phoneSpeakerTalker->Play();
    wait += hint->length();
  }
  world().system<rw::Achievements>().Unlock("hintTaker");
  co_await rw::Wait(wait);
  HoldMusicDown();
}

// ---- the incoming call ------------------------------------------------------------------------

rw::Routine SmartPhoneManager::IncomingCall() {
  co_await rw::Wait(kIncomingCallDelay);
  phoneOn = true;
  HoldMusicDown();
  // Whatever the player had opened in the meantime gives way to the call, and no timer turns
  // the screen off under it.
  StopRoutine(waitToTurnOff);
  ClearScreens();
  Show(homeScreen, false);
  SetHomeIcons(false);
  if (unlockButton) unlockButton->setEnabled(false);
  Show(incomingCallScreen, true);
  if (phoneSpeaker) {
    phoneSpeaker->setClip(incomingRing);
    phoneSpeaker->setMaxDistance(10);
    phoneSpeaker->Play();
  }
  // The first ring has just been played above, so the routine only repeats it. Its handle is also
  // what ringing() reports, so the call counts as ringing until this routine is stopped.
  StopRoutine(keepRinging);
  keepRinging = StartRoutine(KeepRingingPhone());
}

rw::Routine SmartPhoneManager::KeepRingingPhone() {
  for (;;) {
    // Waits before playing, so the repeats come 3, 6 and 9 s after the first ring. The loop has no
    // end of its own and runs until keepRinging is stopped.
    co_await rw::Wait(kRingRepeatSeconds);
    if (phoneSpeaker) phoneSpeaker->Play();
  }
}

void SmartPhoneManager::answerPressed() {
  if (!TakePress()) return;
  // Ends the repeats and makes ringing() false; a ring still sounding is cut off by
  // PlayInitialCall.
  StopRoutine(keepRinging);
  if (phoneCalledText && incomingCallText) phoneCalledText->setText(incomingCallText->text());
  Show(incomingCallScreen, false);
  Show(callActiveScreenNoHangUp, true);
  StopRoutine(callMessage_);
  callMessage_ = StartRoutine(PlayInitialCall());
}

rw::Routine SmartPhoneManager::PlayInitialCall() {
  if (phoneSpeakerTalker) phoneSpeakerTalker->setClip(initialCall);
  if (phoneSpeaker) phoneSpeaker->Stop();
  co_await rw::Wait(1);
  if (phoneSpeakerTalker) phoneSpeakerTalker->Play();
  // Play does not hold the routine up, so the clip's length is waited out here; without a clip the
  // call closes at once.
  co_await rw::Wait(initialCall ? initialCall->length() : 0.0f);
  HoldMusicDown();
  Show(callActiveScreenNoHangUp, false);
  if (endGameCall) {
    if (OfficeEndingHook* ending = musicEndOffice.get())
      ending->playThatRap();
    else
      rw::LogError(sceneObject().path(), ": the last call has no office ending to start");
  }
  Show(theHomeButton, true);
  Show(homeScreen, true);
  // IncomingCall switched the icons off, so they have to come back with the home screen.
  SetHomeIcons(true);
  StartAutoOff(kHomeScreenSeconds);
}
