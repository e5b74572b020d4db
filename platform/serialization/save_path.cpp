/*
 * Turns a save file name such as "/slot" into a path directly inside the data folder, or refuses
 * it with a reason. The order of the checks matters: the bytes are checked before a message quotes
 * the name, and the leading slash before it is cut off. Names that belong to the file layer or to
 * other stores are refused last.
 */
#include "platform/serialization/save_path.h"

#include <string>

#include "platform/serialization/file_io.h"
#include "utf8.h"

namespace rw::serialization {
namespace {

// "<x>.unreadable" or "<x>.unreadable-<digits>".
bool IsSetAsideName(std::string_view name) {
  if (name.ends_with(kSetAsideSuffix)) return true;
  // For "a.unreadable-12" the dash splits off "12", which is all digits, and the rest ends with
  // the suffix, so it matches. "a.unreadable-" has no digits and does not.
  const size_t dash = name.rfind('-');
  if (dash == std::string_view::npos || dash + 1 == name.size()) return false;
  for (char c : name.substr(dash + 1))
    if (c < '0' || c > '9') return false;
  return name.substr(0, dash).ends_with(kSetAsideSuffix);
}

SaveError Refused(std::string_view name, std::string why) {
  return SaveError{SaveErrorKind::InvalidArgument,
                   "save file name \"" + std::string(name) + "\" refused: " + std::move(why)};
}

}  // namespace

SaveResult<std::filesystem::path> SaveFilePath(const std::filesystem::path& dataFolder,
                                               std::string_view saveFileName,
                                               std::span<const std::string_view> othersFiles) {
  // The name is quoted in messages only after its bytes are known to be printable.
  for (char c : saveFileName) {
    // Where char is signed, bytes from 0x80 up are negative and would count as below 0x20,
    // refusing each non-ASCII name.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      return SaveError{SaveErrorKind::InvalidArgument,
                       "save file name refused: it holds a control character or NUL"};
    }
  }
  if (!IsValidUtf8(saveFileName)) {
    return SaveError{SaveErrorKind::InvalidArgument,
                     "save file name refused: it is not valid UTF-8"};
  }
  // Joining to an empty folder would give a relative path, which resolves against the working
  // directory.
  if (dataFolder.empty()) return Refused(saveFileName, "there is no data folder");
  // The empty test must come first, because front() on an empty view is undefined.
  if (saveFileName.empty() || saveFileName.front() != '/') {
    return Refused(saveFileName, "it must start with '/'");
  }
  const std::string_view name = saveFileName.substr(1);
  if (name.empty()) return Refused(saveFileName, "it names no file");
  if (name.size() > kMaxSaveFileNameBytes) {
    return Refused(saveFileName,
                   "it is longer than " + std::to_string(kMaxSaveFileNameBytes) + " bytes");
  }
  if (name == "." || name == "..") return Refused(saveFileName, "it names a folder");
  // Both separators are refused on every platform, so a name is judged the same way everywhere.
  if (name.find_first_of("/\\") != std::string_view::npos) {
    return Refused(saveFileName, "it must name a file directly inside the data folder");
  }
  // The stores' own files: temporaries and set-aside copies are removed and renamed by the file
  // layer, and the other stores would overwrite (or be overwritten by) a save of that name.
  if (name.ends_with(kTempSuffix)) return Refused(saveFileName, "it ends like a temporary file");
  if (IsSetAsideName(name)) return Refused(saveFileName, "it ends like a set-aside file");
  // Compared with the slash still on, here and in the loop below, so entries in othersFiles need
  // it too.
  if (saveFileName == kAchievementsFileName) {
    return Refused(saveFileName, "it is the achievements file");
  }
  for (std::string_view other : othersFiles)
    if (saveFileName == other) return Refused(saveFileName, "it is another store's file");
  // Uses the name without its slash; with it, operator/ would take the name as rooted and drop
  // dataFolder.
  return dataFolder / std::filesystem::path(name);
}

}  // namespace rw::serialization
