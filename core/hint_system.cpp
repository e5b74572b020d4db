/*
 * Keeps the player's progress in memory and moves it to and from a save file as one
 * ProgressRecord. Save copies the fields into a record and Apply copies a record back; Load and
 * Reset both go through Apply, so a new saved field has to be added in both places. The first
 * component created becomes the shared instance and loads at once, while a later copy destroys its
 * own object. The hint methods work out hintTracker from the task flags.
 */
#include "core/hint_system.h"

#include <algorithm>

#include "core/device_info.h"
#include "core/scene_names.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/serialization/save_files.h"
#include "platform/serialization/save_path.h"

namespace ser = rw::serialization;

rw::Ref<HintSystem> HintSystem::hintSystem;

void HintSystem::OnCreate() {
  deviceType = HeadsetModelName(world());
  isOculus = deviceType.find("Oculus") != std::string::npos ||
             deviceType.find("oculus") != std::string::npos;
  if (!hintSystem) {
    world().MarkPersistent(&sceneObject());
    hintSystem = this;
    Load();
  } else if (hintSystem.get() != this) {
    world().Destroy(&sceneObject());
  }
}

void HintSystem::OnStart() {
  // This comes after OnCreate has loaded the file, so the two flags override what was saved; set
  // before the load, they would be overwritten by Apply.
  if (world().activeSceneName() == scene_names::kArcadeMainGame) {
    taskComplete[0] = true;
    taskComplete[1] = true;
  }
}

namespace {
// A tape may not take the comfort settings' file.
constexpr std::string_view kOthersFiles[] = {ser::kComfortFileName};
}  // namespace

HintSystem::HintSystem() : file_("Progress", "save file", kOthersFiles) {}

bool HintSystem::Save() {
  ser::ProgressRecord record;
  // Only the record gets the active scene; the member sceneAtQuit keeps the value it had.
  record.sceneAtQuit = world().activeSceneName();
  record.gameComplete = gameComplete;
  record.taskComplete = taskComplete;
  record.gameHighScores = gameHighScores;
  record.hintTracker = hintTracker;
  record.littleBHighScore = littleBHighScore;
  record.pieceTracker = pieceTracker;
  record.tapeTracker = tapeTracker;
  record.hatTracker = hatTracker;
  record.messageFromOrvex = messageFromOrvex;
  record.versionNumber = versionNumber;
  record.arcadeVolume = arcadeVolume;
  return file_.Save(saveFileName, ser::SaveProgressFile, record);
}

void HintSystem::Apply(const ser::ProgressRecord& r) {
  sceneAtQuit = r.sceneAtQuit;
  gameComplete = r.gameComplete;
  taskComplete = r.taskComplete;
  // The scores are optional in a record; when they are absent both become 0.
  gameHighScores = r.gameHighScores ? *r.gameHighScores : std::array<int32_t, 2>{0, 0};
  hintTracker = r.hintTracker;
  littleBHighScore = r.littleBHighScore;
  pieceTracker = r.pieceTracker;
  tapeTracker = r.tapeTracker;
  hatTracker = r.hatTracker;
  messageFromOrvex = r.messageFromOrvex;
  versionNumber = r.versionNumber;
  arcadeVolume = r.arcadeVolume;
}

// A default record holds exactly the fresh-start values of a new game.
void HintSystem::ApplyFreshStart() {
  Apply(kFreshStart);
}

void HintSystem::Load() {
  ser::ProgressRecord record;
  const bool loaded = file_.LoadOrStartFresh(saveFileName, ser::LoadProgressFile, record);
  Apply(record);
  // Files from before the volume setting hold version 0.
  if (loaded && versionNumber == 0.0f) {
    arcadeVolume = kFreshStart.arcadeVolume;
    versionNumber = kFreshStart.versionNumber;
  }
}

void HintSystem::LoadUpTheGame() {
  Load();
  if (sceneAtQuit == scene_names::kNone || sceneAtQuit == scene_names::kStartScreen ||
      sceneAtQuit == scene_names::kStartScreenFull)
    sceneAtQuit = scene_names::kOfficeStart;
}

bool HintSystem::Reset() {
  // New-game values are the fresh-start ones; a reset also writes them.
  ApplyFreshStart();
  return Save();
}

void HintSystem::CheckTasksComplete() {
  foundLastHint = false;
  // Starts at -1 because the loop increments before it looks at a flag, so the first index tested
  // is 0.
  hintTracker = -1;
  const bool inOffice = world().activeSceneName() == scene_names::kOfficeStart;
  while (!foundLastHint) {
    ++hintTracker;
    // Index 22 lies outside the array, so this test has to come before the flag is read; it is
    // reached when all the flags are set, and the answer is pulled back to 21.
    if (hintTracker == kTaskCount) {
      hintTracker = kTaskCount - 1;
      foundLastHint = true;
    } else if (!taskComplete[static_cast<size_t>(hintTracker)]) {
      foundLastHint = true;
    }
    // With flags 0 and 1 set, the search arrives at 2 in the office and is put back to 1; with
    // flag 0 alone set, it has already stopped at 1.
    if (inOffice && hintTracker >= 2) {
      hintTracker = 1;
      foundLastHint = true;
    }
  }
}

// Counts flags wherever they lie: with 0, 1 and 4 set the result is 3. It writes the same field as
// CheckTasksComplete, so whichever ran last decides whether hintTracker is a count or an index.
void HintSystem::GetTasksComplete() {
  hintTracker = 0;
  for (int i = 0; i <= 6; ++i)
    if (taskComplete[static_cast<size_t>(i)]) ++hintTracker;
}

bool HintSystem::AllPiecesInCheck() const {
  return std::all_of(pieceTracker.begin(), pieceTracker.end(), [](bool b) { return b; });
}

bool HintSystem::AllTapesPlayedCheck() const {
  return tapeTracker[0] && tapeTracker[1] && tapeTracker[2] && tapeTracker[3];
}

bool HintSystem::AllHatsWornCheck() const {
  return std::all_of(hatTracker.begin(), hatTracker.end(), [](bool b) { return b; });
}
