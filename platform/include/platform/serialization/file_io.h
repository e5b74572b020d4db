#pragma once
// Whole-file reads and writes for the files of the data folder (the save tapes, the comfort file,
// the achievements file).
//
// A write replaces the file atomically: the bytes go to a temporary file of this write alone in
// the same folder ("<name>.<pid>-<random>-<n>.tmp", created exclusively, never someone else's),
// which is synced and then renamed over the target, and the folder is synced; a crash or a full
// disk therefore leaves either the old file or the new one, never a torn one. Writers of one
// folder (the game, `tools/savefile`, a second copy of the game) take an advisory lock on the
// folder for the write, so they take turns and none publishes a file another is still writing. A
// stale temporary of the target (from a crash) is removed under the lock when it is old or
// provably this process's own (its process id and random mark).
//
// A read follows no link, never blocks on a FIFO or device, reads regular files only and stops at
// a size cap.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/serialization/save_result.h"

namespace rw::serialization {

// The steps of WriteFileAtomically, in order.
enum class AtomicWriteStep { Lock, CreateTemp, WriteTemp, SyncTemp, CloseTemp, Rename, SyncFolder };

struct AtomicWriteOptions {
  // Test seam: called before each step; returning true makes that step fail as the operating
  // system would have.
  std::function<bool(AtomicWriteStep)> injectFailure;
  // How long a write waits for another writer of the folder before it gives up (Io).
  std::chrono::milliseconds lockWait{500};
};

// Every temporary file ends with this suffix.
inline constexpr std::string_view kTempSuffix = ".tmp";
// A set-aside file is "<name>.unreadable" or "<name>.unreadable-<n>".
inline constexpr std::string_view kSetAsideSuffix = ".unreadable";
// A temporary file of a target older than this is a crash's leftover.
inline constexpr std::chrono::minutes kStaleTempAge{10};

// Replaces `target` with `bytes`. On failure the old file is untouched and the temporary file
// removed. A failure of the final folder sync, when the new file is already in place, is a
// success with a warning.
SaveStatus WriteFileAtomically(const std::filesystem::path& target,
                               std::span<const std::uint8_t> bytes,
                               const AtomicWriteOptions& options = {});

// Reads a whole regular file of at most `maxBytes` bytes. NotFound when it does not exist,
// Malformed when it is larger, Io for anything else (a link, a FIFO, a device, a folder, a refused
// or failed read).
SaveResult<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& file,
                                                    std::size_t maxBytes);

// Renames `file` to the first free name of "<file>.unreadable", "<file>.unreadable-2", ... and
// returns that name. Never overwrites or deletes anything; gives up after 999 names.
SaveResult<std::filesystem::path> SetAsideFile(const std::filesystem::path& file);

}  // namespace rw::serialization
