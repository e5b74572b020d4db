/*
 * Converts a ComfortRecord to and from a flat list of eight MemberValues and supplies the schema
 * that describes that list. Both directions depend on the order of kMembers, so a new member needs
 * the same position in the table, in the braces and among the indexes.
 */
#include "platform/serialization/comfort_record.h"

#include "record_values.h"

namespace rw::serialization {
namespace {

// File order; ToMemberValues and ComfortRecordFromValues follow it index by index.
constexpr MemberSchema kMembers[] = {
    {"arcadeVolume", MemberType::Float32},  {"versionNumber", MemberType::Float32},
    {"smoothLocomotion", MemberType::Bool}, {"smoothLeft", MemberType::Bool},
    {"maxTurnSpeed", MemberType::Float32},  {"maxLocoSpeed", MemberType::Float32},
    {"snapDegrees", MemberType::Float32},   {"smoothTurning", MemberType::Bool},
};

}  // namespace

const RecordSchema& ComfortRecordSchema() {
  static constexpr RecordSchema kSchema{"LocomotionManager+PlayerData", kMembers};
  return kSchema;
}

std::vector<MemberValue> ToMemberValues(const ComfortRecord& record) {
  // Swapping two neighbours of one type, such as smoothLocomotion and smoothLeft, would still
  // compile and store each under the other's name.
  return {record.arcadeVolume, record.versionNumber, record.smoothLocomotion, record.smoothLeft,
          record.maxTurnSpeed, record.maxLocoSpeed,  record.snapDegrees,      record.smoothTurning};
}

SaveResult<ComfortRecord> ComfortRecordFromValues(std::span<const MemberValue> values) {
  // The fixed indexes 0 to 7 below rely on this check, as the span does no bounds checking of its
  // own.
  if (auto status = detail::CheckValues(ComfortRecordSchema(), values); !status) {
    return status.error();
  }
  ComfortRecord record;
  record.arcadeVolume = std::get<float>(values[0]);
  record.versionNumber = std::get<float>(values[1]);
  record.smoothLocomotion = std::get<bool>(values[2]);
  record.smoothLeft = std::get<bool>(values[3]);
  record.maxTurnSpeed = std::get<float>(values[4]);
  record.maxLocoSpeed = std::get<float>(values[5]);
  record.snapDegrees = std::get<float>(values[6]);
  record.smoothTurning = std::get<bool>(values[7]);
  return record;
}

}  // namespace rw::serialization
