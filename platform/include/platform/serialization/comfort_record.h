#pragma once
// The comfort settings record `LocomotionManager+PlayerData`: eight members, in file order. The
// member initialisers are the fresh-start values of a first run.

#include <span>
#include <vector>

#include "platform/serialization/record_schema.h"
#include "platform/serialization/save_result.h"

namespace rw::serialization {

struct ComfortRecord {
  float arcadeVolume = 0.1f;
  float versionNumber = 1.0f;
  bool smoothLocomotion = false;
  bool smoothLeft = true;
  float maxTurnSpeed = 30.0f;  // degrees per second
  float maxLocoSpeed = 2.5f;   // metres per second
  float snapDegrees = 45.0f;   // degrees
  bool smoothTurning = false;

  bool operator==(const ComfortRecord&) const = default;
};

// Class name "LocomotionManager+PlayerData".
const RecordSchema& ComfortRecordSchema();

std::vector<MemberValue> ToMemberValues(const ComfortRecord& record);

// Fails (InvalidArgument) when `values` does not match ComfortRecordSchema().
SaveResult<ComfortRecord> ComfortRecordFromValues(std::span<const MemberValue> values);

}  // namespace rw::serialization
