#pragma once
// Whole-file reads and writes for save files. A write replaces the file atomically: the bytes go
// to a temporary file in the same folder, which is synced and then renamed over the target, and
// the folder is synced; a crash or a full disk therefore leaves either the old file or the new one,
// never a torn one.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <vector>

#include "platform/serialization/save_result.h"

namespace rw::serialization {

// The steps of WriteFileAtomically, in order.
enum class AtomicWriteStep { CreateTemp, WriteTemp, SyncTemp, CloseTemp, Rename, SyncFolder };

struct AtomicWriteOptions {
  // Test seam: called before each step; returning true makes that step fail as the operating
  // system would have.
  std::function<bool(AtomicWriteStep)> injectFailure;
};

// Suffix of the temporary file next to the target ("playerInfo.dat.tmp").
inline constexpr std::string_view kTempSuffix = ".tmp";

// Replaces `target` with `bytes`. On failure before the rename the old file is untouched and the
// temporary file removed. A failure of the final folder sync is reported too, although the new
// file is then already in place.
SaveStatus WriteFileAtomically(const std::filesystem::path& target,
                               std::span<const std::uint8_t> bytes,
                               const AtomicWriteOptions& options = {});

// Reads a whole regular file of at most `maxBytes` bytes. NotFound when it does not exist,
// Malformed when it is larger, Io for anything else.
SaveResult<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& file,
                                                    std::size_t maxBytes);

// Renames `file` to the first free name of "<file>.unreadable", "<file>.unreadable-2", ... and
// returns that name. Never overwrites or deletes anything; gives up after 999 names.
SaveResult<std::filesystem::path> SetAsideFile(const std::filesystem::path& file);

}  // namespace rw::serialization
