#include "platform/core/log.h"

#include <cstdio>
#include <cstdlib>

namespace rw::log {

namespace {
constexpr size_t kKeep = 10000;
// Room each kept line has before it needs more (longer lines still take what they need).
constexpr size_t kLineRoom = 128;
struct Store {
  std::vector<std::string> lines;
  // Storage for the lines to come: made once, with the first line, and refilled by the lines the
  // store lets go, so that a line logged in the middle of play allocates nothing.
  std::vector<std::string> spare;
  uint64_t errors = 0;
  std::string lastError;
  bool echo = std::getenv("REWIND_TEST") == nullptr;
  PlayerNotice notice;
};
Store& TheStore() {
  static Store store;
  return store;
}
void MakeRoom(Store& s) {
  if (s.lines.capacity() == 0) {
    s.lines.reserve(kKeep);
    s.spare.resize(kKeep);
    for (std::string& room : s.spare) room.reserve(kLineRoom);
  }
  if (s.lines.size() < kKeep) return;
  // The oldest half goes; its storage serves again.
  for (size_t i = 0; i < kKeep / 2; ++i) s.spare.push_back(std::move(s.lines[i]));
  s.lines.erase(s.lines.begin(), s.lines.begin() + kKeep / 2);
}
}  // namespace

void Write(LogLevel level, std::string_view line) {
  Store& s = TheStore();
  MakeRoom(s);
  if (s.spare.empty()) {
    s.lines.emplace_back(line);
  } else {
    s.lines.push_back(std::move(s.spare.back()));
    s.spare.pop_back();
    s.lines.back().assign(line);
  }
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
void Clear() {
  Store& s = TheStore();
  for (std::string& line : s.lines) s.spare.push_back(std::move(line));
  s.lines.clear();
}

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
