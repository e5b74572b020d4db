/*
 * Holds the data and streaming folders for the whole process. The data folder is chosen and
 * created on the first DataFolder call, not when it is set, so SetDataFolder can run first without
 * the default ever being created.
 */
#include "platform/core/paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/core/log.h"

namespace rw::paths {

namespace {
std::string DefaultDataFolder() {
  // A variable that is set but empty counts as unset.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::string(xdg) + "/rewind";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/rewind";
  return "rewind-data";
}

struct Folders {
  std::string data;
  bool dataReady = false;
  std::string streaming = "StreamingAssets";
};
Folders& State() {
  static Folders f;
  return f;
}

// A lone "/" stays, since it names the root.
std::string WithoutTrailingSlash(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}
}  // namespace

const std::string& DataFolder() {
  Folders& f = State();
  if (f.data.empty()) f.data = DefaultDataFolder();
  if (!f.dataReady) {
    std::error_code ec;
    std::filesystem::create_directories(f.data, ec);
    if (ec) LogError("Cannot create the data folder ", f.data, ": ", ec.message());
    // Set even after a failure, so the error is logged once and not on each call.
    f.dataReady = true;
  }
  return f.data;
}

void SetDataFolder(std::string folder) {
  State().data = WithoutTrailingSlash(std::move(folder));
  // Makes the next DataFolder call create the new folder.
  State().dataReady = false;
}

const std::string& StreamingAssetsFolder() { return State().streaming; }
void SetStreamingAssetsFolder(std::string folder) {
  State().streaming = WithoutTrailingSlash(std::move(folder));
}

}  // namespace rw::paths
