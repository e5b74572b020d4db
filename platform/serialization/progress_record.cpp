/*
 * Converts a ProgressRecord to and from the flat list of member values that the codec reads and
 * writes. The table kMembers fixes the names, types and order, and both conversions repeat that
 * order by hand. Adding, removing or moving a member therefore means changing the table,
 * ToMemberValues and ProgressRecordFromValues together.
 */
#include "platform/serialization/progress_record.h"

#include "record_values.h"

namespace rw::serialization {
namespace {

// Taken from the record's own counts, so the lengths the schema demands are the sizes that ToArray
// fills.
constexpr auto kTasks = static_cast<std::int32_t>(ProgressRecord::kTaskCount);
constexpr auto kPieces = static_cast<std::int32_t>(ProgressRecord::kPieceCount);
constexpr auto kTapes = static_cast<std::int32_t>(ProgressRecord::kTapeCount);
constexpr auto kHats = static_cast<std::int32_t>(ProgressRecord::kHatCount);
constexpr auto kHighScores = static_cast<std::int32_t>(ProgressRecord::kHighScoreCount);

// File order; ToMemberValues and ProgressRecordFromValues follow it index by index.
constexpr MemberSchema kMembers[] = {
    {"sceneAtQuit", MemberType::String},
    {"gameComplete", MemberType::Bool},
    {"taskComplete", MemberType::BoolArray, kTasks},
    {"gameHighScores", MemberType::Int32Array, kHighScores, /*nullable=*/true},
    {"hintTracker", MemberType::Int32},
    {"littleBHighScore", MemberType::Int32},
    {"pieceTracker", MemberType::BoolArray, kPieces},
    {"tapeTracker", MemberType::BoolArray, kTapes},
    {"hatTracker", MemberType::BoolArray, kHats},
    {"messageFromOrvex", MemberType::Bool},
    {"versionNumber", MemberType::Float32},
    {"arcadeVolume", MemberType::Float32},
};

}  // namespace

// The schema has static storage, so callers may keep its address, as SaveFileSchemas does.
const RecordSchema& ProgressRecordSchema() {
  static constexpr RecordSchema kSchema{"HintSystem+PlayerData", kMembers};
  return kSchema;
}

// Position alone ties a value to its name. Swapping hintTracker and littleBHighScore, both int32,
// would pass each type check and store them under each other's names.
std::vector<MemberValue> ToMemberValues(const ProgressRecord& record) {
  std::vector<MemberValue> values;
  values.reserve(std::size(kMembers));
  values.emplace_back(record.sceneAtQuit);
  values.emplace_back(record.gameComplete);
  values.emplace_back(detail::ToVector(record.taskComplete));
  // An empty optional becomes null, which stays distinct from an array of zeros when the record is
  // read back.
  if (record.gameHighScores) {
    values.emplace_back(detail::ToVector(*record.gameHighScores));
  } else {
    values.emplace_back(NullValue{});
  }
  values.emplace_back(record.hintTracker);
  values.emplace_back(record.littleBHighScore);
  values.emplace_back(detail::ToVector(record.pieceTracker));
  values.emplace_back(detail::ToVector(record.tapeTracker));
  values.emplace_back(detail::ToVector(record.hatTracker));
  values.emplace_back(record.messageFromOrvex);
  values.emplace_back(record.versionNumber);
  values.emplace_back(record.arcadeVolume);
  return values;
}

SaveResult<ProgressRecord> ProgressRecordFromValues(std::span<const MemberValue> values) {
  // Has to come first: after it, indexes 0 to 11 exist and the std::get calls below cannot throw
  // on a wrong type.
  if (auto status = detail::CheckValues(ProgressRecordSchema(), values); !status) {
    return status.error();
  }
  using Flags = std::vector<bool>;
  using Numbers = std::vector<std::int32_t>;
  ProgressRecord record;
  record.sceneAtQuit = std::get<std::string>(values[0]);
  record.gameComplete = std::get<bool>(values[1]);
  record.taskComplete =
      detail::ToArray<bool, ProgressRecord::kTaskCount>(std::get<Flags>(values[2]));
  // This is the sole nullable member, so once the check has passed, anything other than a number
  // array here is null.
  if (const auto* scores = std::get_if<Numbers>(&values[3])) {
    record.gameHighScores = detail::ToArray<std::int32_t, ProgressRecord::kHighScoreCount>(*scores);
  } else {
    record.gameHighScores.reset();
  }
  record.hintTracker = std::get<std::int32_t>(values[4]);
  record.littleBHighScore = std::get<std::int32_t>(values[5]);
  record.pieceTracker =
      detail::ToArray<bool, ProgressRecord::kPieceCount>(std::get<Flags>(values[6]));
  record.tapeTracker =
      detail::ToArray<bool, ProgressRecord::kTapeCount>(std::get<Flags>(values[7]));
  record.hatTracker = detail::ToArray<bool, ProgressRecord::kHatCount>(std::get<Flags>(values[8]));
  record.messageFromOrvex = std::get<bool>(values[9]);
  record.versionNumber = std::get<float>(values[10]);
  record.arcadeVolume = std::get<float>(values[11]);
  return record;
}

}  // namespace rw::serialization
