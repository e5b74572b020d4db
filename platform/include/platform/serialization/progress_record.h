#pragma once
// The progress save record `HintSystem+PlayerData`: twelve members, in file order. The member
// initialisers are the fresh-start values of a new game.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/serialization/record_schema.h"
#include "platform/serialization/save_result.h"

namespace rw::serialization {

struct ProgressRecord {
  static constexpr std::size_t kTaskCount = 22;
  static constexpr std::size_t kPieceCount = 43;
  static constexpr std::size_t kTapeCount = 6;
  static constexpr std::size_t kHatCount = 3;
  static constexpr std::size_t kHighScoreCount = 2;

  std::string sceneAtQuit = "None";
  bool gameComplete = false;
  std::array<bool, kTaskCount> taskComplete{};
  // Null in a file written without the array; the store then loads [0, 0].
  std::optional<std::array<std::int32_t, kHighScoreCount>> gameHighScores =
      std::array<std::int32_t, kHighScoreCount>{0, 10};
  std::int32_t hintTracker = 0;
  std::int32_t littleBHighScore = 0;
  std::array<bool, kPieceCount> pieceTracker{};
  std::array<bool, kTapeCount> tapeTracker{};
  std::array<bool, kHatCount> hatTracker{};
  bool messageFromOrvex = false;
  float versionNumber = 1.2f;
  float arcadeVolume = 0.1f;

  bool operator==(const ProgressRecord&) const = default;
};

// Class name "HintSystem+PlayerData"; `gameHighScores` is the one nullable member.
const RecordSchema& ProgressRecordSchema();

std::vector<MemberValue> ToMemberValues(const ProgressRecord& record);

// Fails (InvalidArgument) when `values` does not match ProgressRecordSchema().
SaveResult<ProgressRecord> ProgressRecordFromValues(std::span<const MemberValue> values);

}  // namespace rw::serialization
