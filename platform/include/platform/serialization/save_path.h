#pragma once
// Forming a save file's path from the data folder and a save file name such as "/playerInfo.dat".
// The names come from scene data (a tape's name), so a name is refused unless it names a file
// directly inside the data folder.

#include <filesystem>
#include <span>
#include <string_view>

#include "platform/serialization/save_result.h"

namespace rw::serialization {

// Longest file name accepted after the leading '/', in bytes; leaves room under the file system's
// 255-byte limit for the temporary and set-aside suffixes.
inline constexpr std::size_t kMaxSaveFileNameBytes = 200;

// The data folder's files that each belong to one store.
inline constexpr std::string_view kProgressFileName = "/playerInfo.dat";  // the first tape's
inline constexpr std::string_view kComfortFileName = "/playerLoco.dat";
inline constexpr std::string_view kAchievementsFileName = "/achievements.txt";

// `dataFolder` joined with `saveFileName`. The name must be one '/' followed by a non-empty file
// name of at most kMaxSaveFileNameBytes bytes of valid UTF-8 that is not "." or "..", holds no
// further '/', no '\\', no NUL and no other control character, does not end in the temporary or
// set-aside suffixes of file_io.h (".tmp", ".unreadable", ".unreadable-<n>"), is not the
// achievements file and is none of `othersFiles` (the other stores' files). Anything else is
// InvalidArgument.
SaveResult<std::filesystem::path> SaveFilePath(const std::filesystem::path& dataFolder,
                                               std::string_view saveFileName,
                                               std::span<const std::string_view> othersFiles = {});

}  // namespace rw::serialization
