#include "core/hint_system.h"

#include <algorithm>

#include "core/device_info.h"
#include "core/scene_names.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/serialization/file_io.h"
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
  if (world().activeSceneName() == scene_names::kArcadeMainGame) {
    taskComplete[0] = true;
    taskComplete[1] = true;
  }
}

bool HintSystem::Save() {
  auto path = ser::SaveFilePath(rw::paths::DataFolder(), saveFileName);
  if (!path) {
    rw::LogError("Progress not saved: ", path.error().reason);
    return false;
  }
  ser::ProgressRecord record;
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
  const ser::SaveStatus status = ser::SaveProgressFile(path.value(), record);
  if (!status) {
    rw::LogError("Progress not saved to ", path.value().string(), ": ", status.error().reason);
    return false;
  }
  return true;
}

void HintSystem::Apply(const ser::ProgressRecord& r) {
  sceneAtQuit = r.sceneAtQuit;
  gameComplete = r.gameComplete;
  taskComplete = r.taskComplete;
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
  Apply(ser::ProgressRecord{});
}

void HintSystem::Load() {
  auto path = ser::SaveFilePath(rw::paths::DataFolder(), saveFileName);
  if (!path) {
    rw::LogError("Progress not loaded: ", path.error().reason);
    ApplyFreshStart();
    return;
  }
  auto loaded = ser::LoadProgressFile(path.value());
  if (!loaded) {
    if (loaded.error().kind != ser::SaveErrorKind::NotFound) {
      // Keeping the previous tape's values here would let the next save write them over this
      // tape; the unreadable file is kept aside instead and the tape starts fresh.
      rw::LogError("Cannot read the save file ", path.value().string(), ": ",
                   loaded.error().reason);
      auto aside = ser::SetAsideFile(path.value());
      if (aside)
        rw::LogError("The unreadable save file was kept as ", aside.value().string());
      else
        rw::LogError("The unreadable save file could not be set aside: ", aside.error().reason);
    }
    ApplyFreshStart();
    return;
  }
  Apply(loaded.value());
  if (versionNumber == 0.0f) {
    arcadeVolume = 0.1f;
    versionNumber = 1.2f;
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
  hintTracker = -1;
  const bool inOffice = world().activeSceneName() == scene_names::kOfficeStart;
  while (!foundLastHint) {
    ++hintTracker;
    if (hintTracker == kTaskCount) {
      hintTracker = kTaskCount - 1;
      foundLastHint = true;
    } else if (!taskComplete[static_cast<size_t>(hintTracker)]) {
      foundLastHint = true;
    }
    if (inOffice && hintTracker >= 2) {
      hintTracker = 1;
      foundLastHint = true;
    }
  }
}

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
