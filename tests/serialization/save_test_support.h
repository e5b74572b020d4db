/*
 * Gives a test its own directory and moves whole files between disk and byte vectors. Problems are
 * recorded with ADD_FAILURE, which does not stop the test, so the helpers still return after
 * reporting one. A file that can't be opened reads as an empty vector, just like an empty file,
 * and Golden relies on that to notice a missing golden file.
 */
#pragma once
// Small helpers of the save-file tests: a temporary folder, whole-file reads and writes, and the
// golden files that Mono's BinaryFormatter wrote (golden/regenerate).

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace save_test {

namespace fs = std::filesystem;

using Bytes = std::vector<std::uint8_t>;

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "rewind-save-XXXXXX").string();
    // mkdtemp writes the chosen name over the X characters, so it needs the string's own buffer,
    // and path_ can only be taken afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    // With an error code, a failed removal is ignored instead of thrown out of the destructor.
    fs::remove_all(path_, ignored);
  }
  // A copy would delete the folder while the other object still uses it.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const fs::path& path() const { return path_; }
  fs::path operator/(std::string_view name) const { return path_ / name; }

 private:
  fs::path path_;
};

inline Bytes ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const fs::path& file, const Bytes& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

inline Bytes Golden(std::string_view name) {
  const fs::path file = fs::path(REWIND_SAVE_GOLDEN_DIR) / (std::string(name) + ".dat");
  Bytes bytes = ReadBytes(file);
  if (bytes.empty()) ADD_FAILURE() << "missing golden file " << file;
  return bytes;
}

}  // namespace save_test
