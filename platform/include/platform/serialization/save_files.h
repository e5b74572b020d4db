#pragma once
// What the progress and comfort stores call: load a record from its file, save it atomically, and
// move an unreadable file out of the way (SetAsideFile in file_io.h). Errors are values for the
// caller to log.

#include <filesystem>
#include <span>

#include "platform/serialization/comfort_record.h"
#include "platform/serialization/nrbf_codec.h"
#include "platform/serialization/progress_record.h"
#include "platform/serialization/save_result.h"

namespace rw::serialization {

// NotFound when there is no file (fresh start); Io or Malformed when it cannot be read as the
// record. Never writes.
SaveResult<ProgressRecord> LoadProgressFile(const std::filesystem::path& file);
SaveResult<ComfortRecord> LoadComfortFile(const std::filesystem::path& file);

// Encodes and replaces the file atomically; on failure the previous file is intact.
SaveStatus SaveProgressFile(const std::filesystem::path& file, const ProgressRecord& record);
SaveStatus SaveComfortFile(const std::filesystem::path& file, const ComfortRecord& record);

// The schemas of both save files, for tools that open either kind.
std::span<const RecordSchema* const> SaveFileSchemas();

// Reads and decodes a file of any of SaveFileSchemas().
SaveResult<DecodedRecord> LoadAnySaveFile(const std::filesystem::path& file);

// Encodes `values` of `schema` and replaces the file atomically.
SaveStatus SaveRecordFile(const std::filesystem::path& file, const RecordSchema& schema,
                          std::span<const MemberValue> values);

}  // namespace rw::serialization
