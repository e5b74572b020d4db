/*
 * Turns button presses into door, tape and menu changes. A press first passes AcceptPress; Eject
 * then sets tapeBusy and starts one of four timed routines, whose last step clears it, so door
 * sequences do not overlap. Record moves the underline on the menu page that recordPressCounter
 * names, and Play acts on the underlined entry. The progress store has to be loaded before the
 * menu is filled or a resume scene is chosen, because both read their values from it.
 */
#include "core/vcr_manager.h"

#include <cmath>

#include "core/hint_system.h"
#include "core/my_scene_loader.h"
#include "core/scene_names.h"
#include "core/vhs_tape_save.h"
#include "hands/fingertip_press.h"
#include "hands/oculus_lock_object.h"
#include "platform/core/log.h"
#include "platform/media/animation.h"
#include "platform/media/sound.h"
#include "platform/media/text.h"
#include "platform/physics/collider.h"

namespace {

void Show(const rw::Ref<rw::SceneObject>& o, bool on) {
  if (o) o->SetActive(on);
}

// The places a story can be picked up again from a tape.
bool IsStoryScene(const std::string& scene) {
  return scene == scene_names::kOfficeStart || scene == scene_names::kArcadeMainGame ||
         scene == scene_names::kCyberWorld || scene == scene_names::kOfficeEnd;
}

}  // namespace

void VCRManager::Validate(rw::Validator& v) const {
  v.Required(VCRSpeaker, "VCRSpeaker");
  v.Required(VCRPlaySpeaker, "VCRPlaySpeaker");
  v.Required(openNoDVD, "openNoDVD");
  v.Required(closeNoDVD, "closeNoDVD");
  v.Required(openDVD, "openDVD");
  v.Required(closeDVD, "closeDVD");
  v.Required(vcrFlap, "vcrFlap");
  v.Required(dvdCollideSpot, "dvdCollideSpot");
  v.Required(sceneChanger, "sceneChanger");
  // An assigned object is not enough: PlayPressed looks up the loader on it to leave the menu.
  v.Check(sceneChanger && sceneChanger->GetComponent<MySceneLoader>() != nullptr, "sceneChanger",
          "carries no MySceneLoader");
  v.Required(menuHome, "menuHome");
  v.Required(loadingScreen, "loadingScreen");
  v.Required(screenSaver, "screenSaver");
  v.Required(allScreenTyping, "allScreenTyping");
  v.Required(allScreenTyping2, "allScreenTyping2");
  v.Required(playUnderline, "playUnderline");
  v.Required(eraseUnderline, "eraseUnderline");
  v.Required(returnUnderline, "returnUnderline");
  v.Required(erase2Underline, "erase2Underline");
  v.Required(ejectText, "ejectText");
  v.Required(playarrowText, "playarrowText");
  v.Required(loadingText, "loadingText");
  v.Required(closeText, "closeText");
  v.Required(percentageText, "percentageText");
}

void VCRManager::OnStart() {
  dvdDoorClosed = true;
}

// The busy and menu tests come before the press is taken, so a press refused by them leaves
// canPressButton as it was and gives the hand no pulse.
bool VCRManager::AcceptPress(bool needsMenu) {
  if (tapeBusy) return false;
  if (needsMenu && !(tapeInVCR && dvdDoorClosed)) return false;
  return fingertip::TakeManagerPress(canPressButton, handTouchingButton.get());
}

// Sets all four captions in one call, so showing one also puts out whichever was lit before.
void VCRManager::Captions(bool eject, bool playArrow, bool loading, bool close) {
  Show(ejectText, eject);
  Show(playarrowText, playArrow);
  Show(loadingText, loading);
  Show(closeText, close);
}

void VCRManager::PlayDoorSound(const std::shared_ptr<rw::AudioClip>& clip) {
  if (!VCRSpeaker) return;
  VCRSpeaker->setClip(clip);
  VCRSpeaker->Play();
}

void VCRManager::PlayFlap(const char* state) {
  if (vcrFlap) vcrFlap->Play(state);
}

void VCRManager::SetSlotOpen(bool on) {
  if (dvdCollideSpot) dvdCollideSpot->setEnabled(on);
}

// The tape handed back: its colliders take part again and it floats home.
void VCRManager::SetTapeParts(bool on) {
  if (!vhsTapeInVCR) return;
  rw::SceneObject& tape = *vhsTapeInVCR;
  if (auto* mesh = tape.GetComponent<rw::MeshCollider>()) mesh->setEnabled(on);
  if (auto* lock = tape.GetComponent<OculusLockObject>()) lock->setEnabled(on);
  // Only direct children are visited, so a box collider placed deeper in the tape, or on the tape
  // object itself, is not switched.
  for (rw::Transform* child : tape.transform().children())
    if (auto* box = child->sceneObject().GetComponent<rw::BoxCollider>()) box->setEnabled(on);
}

void VCRManager::EjectPressed() {
  if (!AcceptPress(false)) return;
  tapeBusy = true;
  if (dvdDoorClosed) {
    // The flag states the door's new position from the press on, while the flap still moves;
    // tapeBusy covers the time until flap and slot have caught up.
    dvdDoorClosed = false;
    const bool withTape = tapeInVCR;
    if (withTape) {
      Show(menuHome, false);
      Show(screenSaver, false);
      Show(loadingScreen, true);
      sequence_ = StartRoutine(OpeningWithTape());
    } else {
      sequence_ = StartRoutine(OpeningEmpty());
      Show(menuHome, false);
      Show(screenSaver, false);
      Show(loadingScreen, true);
    }
    Captions(true, false, false, false);
  } else {
    dvdDoorClosed = true;
    // The routine is chosen from tapeInVCR at the moment of the press, and the routine itself does
    // not test it again.
    sequence_ = StartRoutine(tapeInVCR ? ClosingWithTape() : ClosingEmpty());
    Captions(false, false, false, true);
  }
}

void VCRManager::RecordPressed() {
  if (!AcceptPress(true)) return;
  if (recordPressCounter == 0) {
    // Both underlines are set from the one flag, so exactly one entry of the page is marked after
    // each press.
    playSelected = !playSelected;
    Show(playUnderline, playSelected);
    Show(eraseUnderline, !playSelected);
  } else {
    returnSelected = !returnSelected;
    Show(returnUnderline, returnSelected);
    Show(erase2Underline, !returnSelected);
  }
}

std::string VCRManager::ResumeScene() const {
  // The arcade tape is decided first, so neither a missing store nor its saved scene has a say in
  // where that tape goes.
  if (arcadeDisk) return scene_names::kArcadeOnlyMode;
  const HintSystem* store = HintSystem::hintSystem.get();
  if (!store) return scene_names::kOfficeStart;
  const std::string& saved = store->sceneAtQuit;
  if (saved == scene_names::kStartScreenFull || saved == scene_names::kNone)
    return scene_names::kOfficeStart;
  // This has to precede the story scene test: "ComicTemp" is not in that list and would otherwise
  // fall through to the warning and restart the story.
  if (saved == scene_names::kComicTemp) return scene_names::kArcadeMainGame;
  if (IsStoryScene(saved)) return saved;
  // The name comes from the tape's file: only a scene a story goes on in is loaded from it.
  rw::LogWarning(sceneObject().path(), ": the tape ", store->saveFileName, " was saved in \"",
                 saved, "\", where a story cannot go on; it starts in \"",
                 scene_names::kOfficeStart, "\"");
  return scene_names::kOfficeStart;
}

void VCRManager::PlayPressed() {
  if (!AcceptPress(true)) return;
  if (recordPressCounter == 0) {
    if (playSelected) {
      // Nothing in this branch clears the flag again, so the buttons stay dead while the scene
      // changes.
      tapeBusy = true;
      // Loading comes before ResumeScene, which reads sceneAtQuit from the store.
      if (HintSystem::hintSystem) HintSystem::hintSystem->LoadUpTheGame();
      const std::string target = ResumeScene();
      if (auto* loader = sceneChanger ? sceneChanger->GetComponent<MySceneLoader>() : nullptr) {
        rw::Log("VCR: playing the tape in \"", target, "\"");
        loader->sceneAfter = target;
        loader->LoadTry(target);
      }
    } else {
      // Erase on page 0 only opens the confirmation, with Return preselected. From a fresh menu an
      // erase therefore takes Record, Play, Record, Play; pressing Play twice in a row on Erase
      // just leads back to page 0.
      recordPressCounter = 1;
      returnSelected = true;
      Show(returnUnderline, true);
      Show(erase2Underline, false);
      Show(allScreenTyping, false);
      Show(allScreenTyping2, true);
    }
    return;
  }
  if (returnSelected) {
    recordPressCounter = 0;
    playSelected = true;
    Show(playUnderline, true);
    Show(eraseUnderline, false);
    Show(allScreenTyping, true);
    Show(allScreenTyping2, false);
    return;
  }
  // Reached only on page 1 with Erase underlined. Without a store there is nothing to erase, and
  // the page stays as it is.
  HintSystem* store = HintSystem::hintSystem.get();
  if (!store) return;
  if (!store->Reset()) {
    // The slot still holds its old game: say so, stay on the confirmation and show again what
    // the tape really holds, rather than a new game that was never written.
    rw::LogError(sceneObject().path(), ": the tape ", store->saveFileName,
                 " could not be erased; it keeps its game");
    store->Load();
    return;
  }
  // After a successful erase the menu is filled again from the emptied store, which also returns
  // to page 0 with Play selected.
  recordPressCounter = 0;
  SwitchTheScreenStuffOn();
}

void VCRManager::SwitchTheScreenStuffOn() {
  HintSystem* store = HintSystem::hintSystem.get();
  int count = 0;
  if (store) {
    // The count is refreshed before hintTracker is read; without a store it stays 0.
    store->GetTasksComplete();
    count = store->hintTracker;
  }
  // Rounded to the nearest whole number: a count of 7 gives 36.84 and shows 37, and 19 gives 100.
  // A count of 1 already gives 5, so a percentage of 0 means that nothing was counted.
  percentageComplete = static_cast<int>(std::lround(count * 100.0 / 19.0));
  // A finished game shows 100 even if the count falls short, for example at 17, which alone would
  // give 89.
  if (store && store->gameComplete) percentageComplete = 100;
  if (percentageText) {
    if (arcadeDisk)
      percentageText->setText("Arcade Mode");
    else if (percentageComplete == 0)
      percentageText->setText("NEW GAME");
    else
      percentageText->setText(rw::log::Format(percentageComplete, "/100 Complete"));
  }
  playSelected = true;
  recordPressCounter = 0;
  Show(playUnderline, true);
  Show(eraseUnderline, false);
  Show(allScreenTyping, true);
  Show(allScreenTyping2, false);
  Show(loadingScreen, false);
  Show(menuHome, true);
}

void VCRManager::SwitchTheScreenStuffOff() {
  recordPressCounter = 0;
  Show(screenSaver, true);
  Show(loadingScreen, false);
  Show(menuHome, false);
  Show(allScreenTyping, false);
  Show(allScreenTyping2, false);
}

// The order keeps the tape from being swallowed again: its colliders come back on first, and the
// slot's trigger only after two more seconds, when the tape has had time to float away. Until then
// tapeInVCR stays true.
rw::Routine VCRManager::OpeningWithTape() {
  PlayDoorSound(openDVD);
  if (VCRPlaySpeaker) VCRPlaySpeaker->Stop();
  co_await rw::Wait(2);
  PlayFlap("DVDOpen");
  co_await rw::Wait(2);
  // Handed back: the tape's lock-to-place carries it to its spot beside the recorder.
  SetTapeParts(true);
  co_await rw::Wait(2);
  tapeInVCR = false;
  SetSlotOpen(true);
  tapeBusy = false;
}

rw::Routine VCRManager::OpeningEmpty() {
  PlayDoorSound(openNoDVD);
  co_await rw::Wait(0.4f);
  PlayFlap("DVDOpen");
  co_await rw::Wait(1.6f);
  SetSlotOpen(true);
  tapeBusy = false;
}

rw::Routine VCRManager::ClosingEmpty() {
  PlayDoorSound(closeNoDVD);
  // The slot stops seeing tapes before the flap moves, so none can be taken in behind a closing
  // door.
  SetSlotOpen(false);
  co_await rw::Wait(0.4f);
  PlayFlap("DVDClose");
  co_await rw::Wait(1.6f);
  tapeBusy = false;
}

rw::Routine VCRManager::ClosingWithTape() {
  PlayDoorSound(closeDVD);
  SetSlotOpen(false);
  co_await rw::Wait(0.2f);
  PlayFlap("DVDClose");
  co_await rw::Wait(2);
  Captions(false, true, false, false);
  // The store is loaded well before SwitchTheScreenStuffOn below, which works out the completion
  // from it.
  if (HintSystem::hintSystem) HintSystem::hintSystem->LoadUpTheGame();
  co_await rw::Wait(7.8f);
  SwitchTheScreenStuffOn();
  co_await rw::Wait(1.5f);
  // The tape's running sound takes over from the door noise, and only then are presses accepted
  // again.
  if (VCRPlaySpeaker) VCRPlaySpeaker->Play();
  if (VCRSpeaker) VCRSpeaker->Stop();
  tapeBusy = false;
}
