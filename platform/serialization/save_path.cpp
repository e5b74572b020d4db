#include "platform/serialization/save_path.h"

#include <string>

namespace rw::serialization {
namespace {

SaveError Refused(std::string_view name, std::string why) {
  return SaveError{SaveErrorKind::InvalidArgument,
                   "save file name \"" + std::string(name) + "\" refused: " + std::move(why)};
}

}  // namespace

SaveResult<std::filesystem::path> SaveFilePath(const std::filesystem::path& dataFolder,
                                               std::string_view saveFileName) {
  // The name is quoted in messages only after its bytes are known to be printable.
  for (char c : saveFileName) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      return SaveError{SaveErrorKind::InvalidArgument,
                       "save file name refused: it holds a control character or NUL"};
    }
  }
  if (dataFolder.empty()) return Refused(saveFileName, "there is no data folder");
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
  if (name.find_first_of("/\\") != std::string_view::npos) {
    return Refused(saveFileName, "it must name a file directly inside the data folder");
  }
  return dataFolder / std::filesystem::path(name);
}

}  // namespace rw::serialization
