#pragma once
// The persistent data folder: where saves, the achievement store and settings live. Defaults to
// $XDG_DATA_HOME/rewind (or ~/.local/share/rewind); `--data-dir` and tests override it.

#include <string>

namespace rw::paths {

// The folder, without a trailing slash. Created on first use.
const std::string& DataFolder();
void SetDataFolder(std::string folder);

// Folder of files shipped with the game that are opened by relative path (videos): the
// "StreamingAssets" folder beside the data the build generates. Overridable for tests.
const std::string& StreamingAssetsFolder();
void SetStreamingAssetsFolder(std::string folder);

}  // namespace rw::paths
