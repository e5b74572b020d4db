#pragma once
// The title VCR, the game's main menu. Its three buttons (Eject, Record, Play) drive a door and
// tape state machine; with a tape in and the door closed, the television shows the tape's
// completion and a two-item menu that Record moves through and Play confirms.
//
//   door closed, empty --Eject--> opening empty (2 s) --> door open, empty
//   door open, empty --tape pushed into the slot--> door open, tape
//   door open, empty --Eject--> closing empty (2 s) --> door closed, empty
//   door open, tape --Eject--> closing with tape (11.5 s) --> menu
//   menu --Eject--> opening with tape (6 s, the tape floats home) --> door open, empty
//   menu --Play on "Play"--> the tape's scene
//
// Presses follow the manager-debounced convention: a button's EjectButton records the pressing
// hand and calls one of the three operations; an accepted press clears `canPressButton` (set
// again by VCRButtonPressManager when the fingertip leaves) and pulses that hand lightly for
// 0.2 s. A press while a sequence runs (`tapeBusy`), while `canPressButton` is clear, or Record and
// Play without a tape or with the door open, is ignored without feedback.
//
// Play resumes only in a scene a story can go on in: "OfficeStart", "ArcadeMainGame",
// "CyberWorld" and "OfficeEnd" (a tape saved in "ComicTemp" goes on in "ArcadeMainGame"; one
// with no game started, in "OfficeStart"); any other saved name starts the tape in "OfficeStart"
// with a log line. The arcade tape always goes to "ArcadeOnlyMode". Erasing a tape whose file
// cannot be written keeps the erase page, logs, and reloads what the tape still holds.

#include <memory>
#include <string>

#include "platform/core/validation.h"
#include "platform/core/world.h"

namespace rw {
class Animator;
class AudioClip;
class Collider;
class SoundSource;
class TextLabel;
}  // namespace rw

class VCRManager : public rw::Behaviour {
 public:
  // ---- state ----
  bool canPressButton = true;
  rw::Ref<rw::SceneObject> handTouchingButton;  // hand of the last pointer on a button
  bool tapeInVCR = false;
  rw::Ref<rw::SceneObject> vhsTapeInVCR;
  bool tapeBusy = false;      // a door or loading sequence runs
  bool dvdDoorClosed = true;  // set when the recorder starts
  bool arcadeDisk = false;    // the tape in the slot is the arcade tape
  int percentageComplete = 0;
  int recordPressCounter = 0;  // 0: Play / Erase; 1: the erase confirmation, Return / Erase
  bool playSelected = true;
  bool returnSelected = true;

  // ---- scene data ----
  rw::Ref<rw::SoundSource> VCRSpeaker;      // door noises
  rw::Ref<rw::SoundSource> VCRPlaySpeaker;  // the running tape
  std::shared_ptr<rw::AudioClip> openNoDVD, closeNoDVD, openDVD, closeDVD;
  rw::Ref<rw::Animator> vcrFlap;          // the door: states "DVDOpen" and "DVDClose"
  rw::Ref<rw::Collider> dvdCollideSpot;   // the slot's trigger volume
  rw::Ref<rw::SceneObject> sceneChanger;  // carries the MySceneLoader
  // The television's display groups.
  rw::Ref<rw::SceneObject> menuHome, loadingScreen, screenSaver;
  rw::Ref<rw::SceneObject> allScreenTyping;   // page 0 texts
  rw::Ref<rw::SceneObject> allScreenTyping2;  // page 1 texts
  rw::Ref<rw::SceneObject> playUnderline, eraseUnderline, returnUnderline, erase2Underline;
  rw::Ref<rw::SceneObject> ejectText, playarrowText, loadingText, closeText;
  rw::Ref<rw::TextLabel> percentageText;

  // The three buttons.
  void EjectPressed();
  void RecordPressed();
  void PlayPressed();
  // Menu page 0 for the tape in the slot: its completion, Play selected.
  void SwitchTheScreenStuffOn();
  // Back to the picture of a recorder without a tape: page 0, the bouncing logo, no loading
  // screen, no menu texts. For scene events; no code calls it.
  void SwitchTheScreenStuffOff();

  // Where Play takes the tape now in the slot, from the store's sceneAtQuit (see above).
  std::string ResumeScene() const;

  void Validate(rw::Validator& v) const override;

 protected:
  void OnStart() override;

 private:
  // An accepted press: clears canPressButton and pulses the pressing hand.
  bool AcceptPress(bool needsMenu);
  void Captions(bool eject, bool playArrow, bool loading, bool close);
  void PlayDoorSound(const std::shared_ptr<rw::AudioClip>& clip);
  void PlayFlap(const char* state);
  void SetSlotOpen(bool on);
  void SetTapeParts(bool on);

  rw::Routine OpeningWithTape();
  rw::Routine OpeningEmpty();
  rw::Routine ClosingEmpty();
  rw::Routine ClosingWithTape();

  rw::RoutineHandle sequence_;
};
