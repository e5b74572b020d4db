#pragma once
// Forming a save file's path from the data folder and a save file name such as "/playerInfo.dat".
// The names come from scene data (a tape's name), so a name is refused unless it names a file
// directly inside the data folder.

#include <filesystem>
#include <string_view>

#include "platform/serialization/save_result.h"

namespace rw::serialization {

// Longest file name accepted after the leading '/', in bytes; leaves room under the file system's
// 255-byte limit for the temporary and set-aside suffixes.
inline constexpr std::size_t kMaxSaveFileNameBytes = 200;

// `dataFolder` joined with `saveFileName`. The name must be one '/' followed by a non-empty file
// name of at most kMaxSaveFileNameBytes bytes that is not "." or "..", holds no further '/', no
// '\\', no NUL and no other control character. Anything else is InvalidArgument.
SaveResult<std::filesystem::path> SaveFilePath(const std::filesystem::path& dataFolder,
                                               std::string_view saveFileName);

}  // namespace rw::serialization
