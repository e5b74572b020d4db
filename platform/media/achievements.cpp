/*
 * Keeps the list of unlocked achievement names in memory and mirrors it in a text file with one
 * name per line. The constructor loads the file, and a new unlock rewrites it whole before the
 * name goes to the forwarder, if one is set. Both paths use the same name check and skip
 * duplicates. A file that exists but could not be read because of an I/O error blocks saving for
 * the rest of the run, so real progress is not replaced by a shorter list.
 */
#include "platform/media/achievements.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/serialization/file_io.h"
#include "platform/serialization/save_path.h"

namespace rw {

namespace {
constexpr size_t kMaxNameLength = 64;
// Far more than every achievement's name: a bigger file is not ours.
constexpr size_t kMaxStoreBytes = 64 * 1024;
}  // namespace

Achievements::Achievements(World&) {
  Load();
}

bool Achievements::IsValidName(std::string_view apiName) {
  if (apiName.empty() || apiName.size() > kMaxNameLength) return false;
  // The ranges are spelled out so the result does not depend on the locale. They also keep line
  // breaks out of names, which the one-name-per-line store relies on.
  return std::all_of(apiName.begin(), apiName.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  });
}

std::string Achievements::StorePath() {
  return paths::DataFolder() + std::string(serialization::kAchievementsFileName);
}

bool Achievements::IsUnlocked(std::string_view apiName) const {
  return std::find(unlocked_.begin(), unlocked_.end(), apiName) != unlocked_.end();
}

void Achievements::Unlock(std::string_view apiName) {
  if (!IsValidName(apiName)) {
    LogError("Achievement name '", apiName, "' is not 1 to 64 letters and digits; ignored");
    return;
  }
  if (IsUnlocked(apiName)) return;
  unlocked_.emplace_back(apiName);
  Log("Achievement unlocked: ", apiName);
  Save();
  // The forwarder runs even when Save failed: the unlock still counts in memory for this run.
  if (forwarder_) forwarder_(unlocked_.back());
}

void Achievements::Load() {
  namespace ser = serialization;
  const std::string path = StorePath();
  auto bytes = ser::ReadWholeFile(path, kMaxStoreBytes);
  if (!bytes) {
    const ser::SaveError& error = bytes.error();
    if (error.kind == ser::SaveErrorKind::NotFound) return;  // no unlocks yet
    if (error.kind == ser::SaveErrorKind::Io) {
      // The file may be intact and only unreachable now, so it is neither moved nor overwritten;
      // Save checks this flag.
      heldBack_ = true;
      LogError("Cannot read the achievement store: ", error.reason,
               "; it is left as it is and not written in this run");
      return;
    }
    LogError("Cannot read the achievement store: ", error.reason);
    // Other failures, such as a file over the size limit, concern the content. Moving it away
    // keeps it for inspection and leaves the path free for the next Save, which starts from an
    // empty list.
    auto aside = ser::SetAsideFile(path);
    if (aside)
      LogError("The unreadable achievement store was kept as ", aside.value().string());
    else
      LogError("The unreadable achievement store could not be set aside: ", aside.error().reason);
    return;
  }
  // The file is outside input: a line that is not a valid name is skipped, not trusted.
  const std::string_view text(reinterpret_cast<const char*>(bytes.value().data()),
                              bytes.value().size());
  int skipped = 0;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    // A last line without a line break still counts; the position then becomes size + 1, which
    // ends the loop.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    // Accepts files whose lines end in a carriage return and line feed.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    if (!IsValidName(line)) {
      ++skipped;
      continue;
    }
    if (!IsUnlocked(line)) unlocked_.emplace_back(line);
  }
  if (skipped > 0)
    LogWarning("Achievement store ", path, ": skipped ", skipped, " lines that are not names");
}

bool Achievements::Save() const {
  const std::string path = StorePath();
  if (heldBack_) {
    // Each later unlock comes through here again, so the error is logged once and the rest fail
    // quietly.
    if (!heldBackTold_)
      LogError("Achievements not saved to ", path,
               ": the store could not be read at start and is kept as it was");
    heldBackTold_ = true;
    return false;
  }
  std::string data;
  for (const std::string& name : unlocked_)
    data += name + "\n";
  const serialization::SaveStatus status = serialization::WriteFileAtomically(
      path, std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
  if (!status) {
    LogError("Achievements not saved to ", path, ": ", status.error().reason);
    return false;
  }
  if (!status.warning().empty())
    LogWarning("Achievements saved to ", path, ", but ", status.warning());
  return true;
}

}  // namespace rw
