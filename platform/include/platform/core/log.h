#pragma once
// The engine log. Every line is kept in memory (so tests can read what was logged) and echoed to
// standard error unless echo is off. Lines are written on the main thread only.

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace rw {

enum class LogLevel { Info, Warning, Error };

namespace log {

void Write(LogLevel level, std::string_view line);

// Lines logged since the last Clear (oldest first); the store keeps the most recent 10,000. Their
// storage is made with the first line and used again for later ones: writing a line of up to 128
// characters allocates nothing after that.
const std::vector<std::string>& Lines();
void Clear();
bool Contains(std::string_view fragment);
int Count(std::string_view exactLine);
// Error lines written since the process started (Clear leaves the count), and the last of them.
uint64_t ErrorCount();
const std::string& LastError();
void SetEcho(bool echo);
bool Echo();

// Messages the player must see, not only a developer (a save that failed): logged as an error and
// kept as the latest notice, which the backend running the game shows (the desktop window's
// notice line for a few seconds; headless, printed to standard output as "Notice: ...").
void NotifyPlayer(std::string_view message);
struct PlayerNotice {
  uint64_t serial = 0;  // counts notices; 0: none yet
  std::string text;
};
const PlayerNotice& LatestPlayerNotice();

namespace detail {
inline void Append(std::string& out, std::string_view s) { out.append(s); }
inline void Append(std::string& out, const char* s) { out.append(s); }
inline void Append(std::string& out, const std::string& s) { out.append(s); }
inline void Append(std::string& out, char c) { out.push_back(c); }
inline void Append(std::string& out, bool b) { out.append(b ? "True" : "False"); }
template <class T>
std::enable_if_t<std::is_arithmetic_v<T>> Append(std::string& out, T v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}
}  // namespace detail

// Joins the pieces: strings as they are, numbers in their shortest exact form, bools as
// "True"/"False".
template <class... Parts>
std::string Format(const Parts&... parts) {
  std::string out;
  (detail::Append(out, parts), ...);
  return out;
}

}  // namespace log

template <class... Parts>
void Log(const Parts&... parts) {
  log::Write(LogLevel::Info, log::Format(parts...));
}
template <class... Parts>
void LogWarning(const Parts&... parts) {
  log::Write(LogLevel::Warning, log::Format(parts...));
}
template <class... Parts>
void LogError(const Parts&... parts) {
  log::Write(LogLevel::Error, log::Format(parts...));
}

}  // namespace rw
