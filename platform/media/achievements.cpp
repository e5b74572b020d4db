#include "platform/media/achievements.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/core/log.h"
#include "platform/core/paths.h"

namespace rw {

namespace {
constexpr size_t kMaxNameLength = 64;

bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}
}  // namespace

Achievements::Achievements(World&) {
  Load();
}

bool Achievements::IsValidName(std::string_view apiName) {
  if (apiName.empty() || apiName.size() > kMaxNameLength) return false;
  return std::all_of(apiName.begin(), apiName.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  });
}

std::string Achievements::StorePath() {
  return paths::DataFolder() + "/achievements.txt";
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
  if (forwarder_) forwarder_(unlocked_.back());
}

void Achievements::Load() {
  std::ifstream in(StorePath());
  if (!in) return;  // no unlocks yet
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    // The file is outside input: a line that is not a valid name is skipped, not trusted.
    if (!IsValidName(line)) {
      LogWarning("Achievement store ", StorePath(), ": skipping a line that is not a name");
      continue;
    }
    if (!IsUnlocked(line)) unlocked_.push_back(line);
  }
}

// Written to a temporary file beside the store, synced, then renamed over it, so a crash or a
// full disk mid-write leaves the previous store whole.
bool Achievements::Save() const {
  const std::string path = StorePath();
  const std::string temp = path + ".tmp";
  std::string data;
  for (const std::string& name : unlocked_)
    data += name + "\n";

  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    LogError("Cannot write the achievement store ", temp, ": ", std::strerror(errno));
    return false;
  }
  const bool written = WriteAll(fd, data) && ::fsync(fd) == 0;
  const int writeErrno = errno;
  ::close(fd);
  if (!written) {
    LogError("Cannot write the achievement store ", temp, ": ", std::strerror(writeErrno));
    std::remove(temp.c_str());
    return false;
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    LogError("Cannot replace the achievement store ", path, ": ", std::strerror(errno));
    std::remove(temp.c_str());
    return false;
  }
  // The rename itself reaches the disk with the folder's entry.
  if (const int dir = ::open(paths::DataFolder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace rw
