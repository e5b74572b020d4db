#include "platform/core/log.h"

#include <cstdio>
#include <cstdlib>

namespace rw::log {

namespace {
constexpr size_t kKeep = 10000;
struct Store {
  std::vector<std::string> lines;
  uint64_t errors = 0;
  std::string lastError;
  bool echo = std::getenv("REWIND_TEST") == nullptr;
  PlayerNotice notice;
};
Store& TheStore() {
  static Store store;
  return store;
}
}  // namespace

void Write(LogLevel level, std::string_view line) {
  Store& s = TheStore();
  if (s.lines.size() >= kKeep) s.lines.erase(s.lines.begin(), s.lines.begin() + kKeep / 2);
  s.lines.emplace_back(line);
  if (level == LogLevel::Error) {
    ++s.errors;
    s.lastError.assign(line);
  }
  if (s.echo) {
    const char* prefix = level == LogLevel::Error ? "error: " : (level == LogLevel::Warning ? "warning: " : "");
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
  }
}

const std::vector<std::string>& Lines() { return TheStore().lines; }
void Clear() { TheStore().lines.clear(); }

bool Contains(std::string_view fragment) {
  for (const std::string& l : TheStore().lines)
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

int Count(std::string_view exactLine) {
  int n = 0;
  for (const std::string& l : TheStore().lines)
    if (l == exactLine) ++n;
  return n;
}

uint64_t ErrorCount() { return TheStore().errors; }
const std::string& LastError() { return TheStore().lastError; }

void NotifyPlayer(std::string_view message) {
  Write(LogLevel::Error, message);
  PlayerNotice& n = TheStore().notice;
  ++n.serial;
  n.text.assign(message);
}

const PlayerNotice& LatestPlayerNotice() { return TheStore().notice; }

void SetEcho(bool echo) { TheStore().echo = echo; }
bool Echo() { return TheStore().echo; }

}  // namespace rw::log
