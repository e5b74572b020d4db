#pragma once
// The progress store: task flags, collectible trackers, high scores, the arcade volume, the scene
// to resume and the scene the loading scene loads next. One instance lives for the whole run; a
// scene may carry its own copy so it can be started directly, and the first copy wins.

#include <array>
#include <cstdint>
#include <string>

#include "platform/core/run_order.h"
#include "platform/core/world.h"
#include "platform/serialization/progress_record.h"
#include "platform/serialization/save_path.h"
#include "platform/serialization/store_file.h"

class HintSystem : public rw::Behaviour {
 public:
  HintSystem();

  static constexpr int kTaskCount = 22;
  static constexpr int kPieceCount = 43;
  static constexpr int kTapeCount = 6;
  static constexpr int kHatCount = 3;

  // The one live instance; null until the first store is created.
  static rw::Ref<HintSystem> hintSystem;
  // The values of a new game, written once: the save record's initialisers.
  static inline const rw::serialization::ProgressRecord kFreshStart{};

  std::string deviceType;  // the headset's model name, read at creation
  bool isOculus = false;   // deviceType contains "Oculus" or "oculus"
  std::string sceneAtQuit = kFreshStart.sceneAtQuit;  // scene_names::kNone
  bool gameComplete = false;
  int32_t hintTracker = 0;
  std::array<bool, kTaskCount> taskComplete{};
  std::array<bool, kPieceCount> pieceTracker{};
  std::array<bool, kTapeCount> tapeTracker{};
  // 0 "DetectiveHat", 1 "KidHat", 2 "HockeyHelmet"
  std::array<bool, kHatCount> hatTracker{};
  bool foundLastHint = false;
  int32_t littleBHighScore = 0;
  // Appended to the data folder to form the save path; each title tape names its own file.
  std::string saveFileName{rw::serialization::kProgressFileName};
  bool messageFromOrvex = false;
  // [0] pinball, [1] basketball
  std::array<int32_t, 2> gameHighScores = *kFreshStart.gameHighScores;
  float arcadeVolume = kFreshStart.arcadeVolume;
  float versionNumber = kFreshStart.versionNumber;
  std::string nextScene;

  // Writes the whole record, with the active scene as the resume point, replacing the file
  // atomically. False (and a log line) when it could not be written; the old file is intact.
  // A tape whose file could not be read in this run is not saved over (store_file.h).
  bool Save();
  // Reads the save file, or applies the fresh-start values when there is none. A file whose
  // contents are not a save is logged, set aside under a new name and treated as no file; one
  // the system would not let us read is logged and kept, and this run does not save over it.
  // Never writes a save.
  void Load();
  // Load, then a tape with no game started (or saved on a title scene) resumes in "OfficeStart".
  void LoadUpTheGame();
  // New-game values, saved at once (erasing a tape). False when the save could not be written
  // (the file keeps the old game; the values in memory are the new game's).
  bool Reset();
  // Leaves in hintTracker the index of the hint to give: the first clear flag, 21 when all are
  // set, never more than 1 in "OfficeStart".
  void CheckTasksComplete();
  // Leaves in hintTracker the number of set flags among 0 to 6.
  void GetTasksComplete();
  bool AllPiecesInCheck() const;
  bool AllTapesPlayedCheck() const;  // entries 0 to 3 only
  bool AllHatsWornCheck() const;

  // Runs before everything that reads the store while it is created.
  int executionOrder() const override { return rw::run_order::kStores; }

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  void Apply(const rw::serialization::ProgressRecord& record);
  void ApplyFreshStart();

  rw::serialization::StoreFile file_;
};
