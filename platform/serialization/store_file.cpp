#include "platform/serialization/store_file.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/serialization/file_io.h"
#include "platform/serialization/save_path.h"

namespace rw::serialization {

StoreFile::StoreFile(std::string what, std::string fileWhat,
                     std::span<const std::string_view> othersFiles)
    : what_(std::move(what)), fileWhat_(std::move(fileWhat)), othersFiles_(othersFiles) {}

bool StoreFile::heldBack(std::string_view saveFileName) const {
  return std::any_of(heldBack_.begin(), heldBack_.end(),
                     [&](const HeldBack& h) { return h.saveFileName == saveFileName; });
}

bool StoreFile::Load(std::string_view saveFileName, const FileAction& load) {
  auto path = SaveFilePath(paths::DataFolder(), saveFileName, othersFiles_);
  if (!path) {
    LogError(what_, " not loaded: ", path.error().reason);
    return false;
  }
  const SaveStatus status = load(path.value());
  const bool passingError = !status && status.error().kind == SaveErrorKind::Io;
  // Anything but a refused read leaves the file either loaded, absent or set aside: saves to it
  // are fine again.
  if (!passingError)
    std::erase_if(heldBack_, [&](const HeldBack& h) { return h.saveFileName == saveFileName; });
  if (status) return true;
  const SaveError& error = status.error();
  switch (error.kind) {
    case SaveErrorKind::NotFound:
      return false;
    case SaveErrorKind::Io:
      // The bytes may well be a good save the system would not hand over just now: keep them, and
      // keep this run's fresh values from being saved over them.
      if (!heldBack(saveFileName)) heldBack_.push_back({std::string(saveFileName)});
      LogError("Cannot read the ", fileWhat_, " ", path.value().string(), ": ", error.reason,
               "; it is left as it is and not saved over in this run");
      return false;
    case SaveErrorKind::Malformed:
    case SaveErrorKind::InvalidArgument:
      break;
  }
  // Keeping earlier values here would let the next save write them over this file; the bytes
  // are kept aside instead and the store starts fresh.
  LogError("Cannot read the ", fileWhat_, " ", path.value().string(), ": ", error.reason);
  auto aside = SetAsideFile(path.value());
  if (aside)
    LogError("The unreadable ", fileWhat_, " was kept as ", aside.value().string());
  else
    LogError("The unreadable ", fileWhat_, " could not be set aside: ", aside.error().reason);
  return false;
}

bool StoreFile::Save(std::string_view saveFileName, const FileAction& save) {
  auto path = SaveFilePath(paths::DataFolder(), saveFileName, othersFiles_);
  if (!path) {
    log::NotifyPlayer(log::Format(what_, " not saved: ", path.error().reason));
    return false;
  }
  for (HeldBack& held : heldBack_) {
    if (held.saveFileName != saveFileName) continue;
    if (!held.told) {
      LogError(what_, " not saved to ", path.value().string(),
               ": the file could not be read earlier in this run and is kept as it was");
      held.told = true;
    }
    return false;
  }
  const SaveStatus status = save(path.value());
  if (!status) {
    // The player must know: their progress is not on the disk.
    log::NotifyPlayer(
        log::Format(what_, " not saved to ", path.value().string(), ": ", status.error().reason));
    return false;
  }
  if (!status.warning().empty())
    LogWarning(what_, " saved to ", path.value().string(), ", but ", status.warning());
  return true;
}

}  // namespace rw::serialization
