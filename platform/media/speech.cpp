// Spoken placeholder lines: espeak-ng writes a WAV file to its standard output; we read the
// samples back and keep the file for the next run.

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/media/placeholders.h"
#include "platform/media/sound.h"

extern char** environ;

namespace rw::placeholder {

// Keeps a clip in the registry by name (placeholders.cpp).
std::shared_ptr<AudioClip> KeepClip(std::shared_ptr<AudioClip> clip);

namespace {

constexpr size_t kMaxTextBytes = 4096;
constexpr size_t kMaxWavBytes = 64u << 20;

uint64_t Fnv1a(std::string_view text) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

uint32_t Le32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t Le16(const unsigned char* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// 16-bit mono PCM in a RIFF file; espeak-ng's stdout form leaves the sizes at 0x7fffffff, so the
// data chunk runs to the end of what was read.
bool ParseWav(const std::string& bytes, std::vector<int16_t>& out, int& rate) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.size() < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
    return false;
  size_t at = 12;
  bool haveFormat = false;
  while (at + 8 <= bytes.size()) {
    const uint32_t size = Le32(b + at + 4);
    const size_t body = at + 8;
    if (std::memcmp(b + at, "fmt ", 4) == 0 && body + 16 <= bytes.size()) {
      if (Le16(b + body) != 1 || Le16(b + body + 2) != 1 || Le16(b + body + 14) != 16)
        return false;
      rate = static_cast<int>(Le32(b + body + 4));
      haveFormat = rate > 0;
    } else if (std::memcmp(b + at, "data", 4) == 0) {
      if (!haveFormat) return false;
      const size_t end = std::min(bytes.size(), body + static_cast<size_t>(size));
      const size_t n = (end - body) / 2;
      out.resize(n);
      for (size_t i = 0; i < n; ++i)
        out[i] = static_cast<int16_t>(Le16(b + body + 2 * i));
      return true;
    }
    at = body + size + (size & 1);
    if (size >= bytes.size()) break;
  }
  return false;
}

// Runs espeak-ng with the text on its standard input; its standard output (a WAV) into `wav`.
bool Synthesise(std::string_view text, std::string& wav) {
  int toChild[2], fromChild[2];
  if (pipe2(toChild, O_CLOEXEC) != 0) return false;
  if (pipe2(fromChild, O_CLOEXEC) != 0) {
    close(toChild[0]);
    close(toChild[1]);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
  const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (devNull >= 0) posix_spawn_file_actions_adddup2(&actions, devNull, STDERR_FILENO);
  char program[] = "espeak-ng";
  char voice[] = "-ven-us";
  char speed[] = "-s160";
  char toStdout[] = "--stdout";
  char* argv[] = {program, voice, speed, toStdout, nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (devNull >= 0) close(devNull);
  close(toChild[0]);
  close(fromChild[1]);
  if (spawned != 0) {
    close(toChild[1]);
    close(fromChild[0]);
    return false;
  }
  // The text is small (capped), so it fits the pipe before the child starts writing back.
  std::string line(text.substr(0, kMaxTextBytes));
  line += '\n';
  const char* p = line.data();
  size_t left = line.size();
  while (left > 0) {
    const ssize_t w = write(toChild[1], p, left);
    if (w <= 0) break;
    p += w;
    left -= static_cast<size_t>(w);
  }
  close(toChild[1]);
  char buffer[16384];
  for (;;) {
    const ssize_t r = read(fromChild[0], buffer, sizeof buffer);
    if (r <= 0) break;
    if (wav.size() + static_cast<size_t>(r) > kMaxWavBytes) break;
    wav.append(buffer, static_cast<size_t>(r));
  }
  close(fromChild[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 && !wav.empty();
}

// Voices are kept per user, outside any checkout or build: $XDG_CACHE_HOME/rewind/voices (or
// ~/.cache/...), else the streaming assets folder.
std::string CacheFolder() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  const char* home = std::getenv("HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/rewind/voices";
  if (home && home[0] == '/') return std::string(home) + "/.cache/rewind/voices";
  return paths::StreamingAssetsFolder() + "/Voices";
}

std::string CachePath(std::string_view text) {
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(Fnv1a(text)));
  return CacheFolder() + "/" + hex + ".wav";
}

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !out.empty();
}

void MakeFolders(const std::string& folder) {
  for (size_t at = 1; at != std::string::npos; at = folder.find('/', at + 1))
    mkdir(folder.substr(0, at).c_str(), 0755);
  mkdir(folder.c_str(), 0755);
}

void WriteCache(const std::string& path, const std::string& bytes) {
  MakeFolders(path.substr(0, path.rfind('/')));
  // Written under a name of this process, then renamed: a reader never sees half a file.
  const std::string temporary = path + "." + std::to_string(getpid()) + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::remove(temporary.c_str());
      return;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) std::remove(temporary.c_str());
}

std::shared_ptr<AudioClip> Murmur(std::string name, std::string_view text) {
  // About fourteen characters a second, in syllable-long tones that rise and fall.
  const double seconds = 0.4 + static_cast<double>(text.size()) / 14.0;
  const size_t n = static_cast<size_t>(std::llround(seconds * kSampleRate));
  std::vector<float> samples(n);
  const size_t syllable = kSampleRate / 6;
  for (size_t i = 0; i < n; ++i) {
    const size_t k = i / syllable;
    const float pitch = 160.0f + 40.0f * static_cast<float>((k * 7) % 5);
    const float within = static_cast<float>(i % syllable) / static_cast<float>(syllable);
    const float envelope = std::sin(kPi * within);
    samples[i] = 0.3f * envelope * std::sin(2 * kPi * pitch * static_cast<float>(i) / kSampleRate);
  }
  return AudioClip::FromSamples(std::move(name), std::move(samples), kSampleRate);
}

}  // namespace

std::shared_ptr<AudioClip> Speech(std::string name, std::string_view text) {
  static std::mutex mutex;  // scenes may be built by a background load
  std::lock_guard lock(mutex);
  if (auto found = FindClip(name)) return found;
  const std::string path = CachePath(text);
  std::string wav;
  std::vector<int16_t> samples;
  int rate = 0;
  if (ReadFile(path, wav) && ParseWav(wav, samples, rate)) {
    auto clip = AudioClip::FromSamples16(name, std::move(samples), rate);
    return KeepClip(std::move(clip));
  }
  wav.clear();
  if (Synthesise(text, wav) && ParseWav(wav, samples, rate)) {
    WriteCache(path, wav);
    return KeepClip(AudioClip::FromSamples16(std::move(name), std::move(samples), rate));
  }
  static bool told = false;
  if (!told) {
    told = true;
    LogWarning("No speech synthesiser (espeak-ng): voice lines are tones of their length");
  }
  return KeepClip(Murmur(std::move(name), text));
}

}  // namespace rw::placeholder
