#include "launch_options.h"

#include <charconv>
#include <cmath>

namespace app {

namespace {
bool ParseNumber(const std::string& s, double& out) {
  const char* end = s.data() + s.size();
  auto r = std::from_chars(s.data(), end, out);
  return r.ec == std::errc() && r.ptr == end && std::isfinite(out);
}
}  // namespace

const char* LaunchUsage() {
  return "usage: rewind [--headless | --desktop | --openxr] [--scene NAME] [--data-dir DIR]\n"
         "              [--seconds N] [--screenshot FILE.png --frames N] [--autoplay]\n"
         "              [--hold-phone] [--monkey [--seed K]] [--list-scenes]\n"
         "  --openxr    plays on a PC VR headset through its OpenXR runtime (the window mirrors\n"
         "              the left eye)\n"
         "  --autoplay  plays the game from its first scene through the player's input, headless,\n"
         "              and exits non-zero if a step of the playthrough does not happen\n"
         "  --hold-phone  the sandbox starts with the phone on, held before the eyes\n"
         "  --monkey    random but plausible play of one scene (--scene, else the first) for\n"
         "              --seconds of game time (60 unless given), headless, checking the game\n"
         "              every frame; the same seed plays the same game; exits non-zero on a finding\n"
         "  --list-scenes  prints the names of the game's scenes, one a line\n";
}

std::optional<LaunchOptions> ParseLaunchOptions(const std::vector<std::string>& args,
                                                std::string& error) {
  LaunchOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    auto setMode = [&](Mode m) {
      if (o.mode != Mode::Auto && o.mode != m) {
        error = "choose one of --headless, --desktop and --openxr";
        return false;
      }
      o.mode = m;
      return true;
    };
    if (a == "--headless") {
      if (!setMode(Mode::Headless)) return std::nullopt;
    } else if (a == "--desktop") {
      if (!setMode(Mode::Desktop)) return std::nullopt;
    } else if (a == "--openxr") {
      if (!setMode(Mode::OpenXr)) return std::nullopt;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--hold-phone") {
      o.holdPhone = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--scene") {
      if (!value(o.scene)) return std::nullopt;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return std::nullopt;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return std::nullopt;
    } else if (a == "--seconds") {
      if (!value(v)) return std::nullopt;
      if (!ParseNumber(v, o.seconds) || o.seconds < 0) {
        error = "--seconds needs a number of seconds, not \"" + v + "\"";
        return std::nullopt;
      }
      if (o.seconds > kMaxRunSeconds) {
        error = "--seconds must be at most 1e9 (about 31 years), not \"" + v + "\"";
        return std::nullopt;
      }
    } else if (a == "--list-scenes") {
      o.listScenes = true;
    } else if (a == "--monkey") {
      o.monkey = true;
    } else if (a == "--seed") {
      if (!value(v)) return std::nullopt;
      const char* end = v.data() + v.size();
      const auto r = std::from_chars(v.data(), end, o.seed);
      if (v.empty() || r.ec != std::errc() || r.ptr != end) {
        error = "--seed needs a whole number from 0 to 2^64-1, not \"" + v + "\"";
        return std::nullopt;
      }
    } else if (a == "--frames") {
      double n = 0;
      if (!value(v)) return std::nullopt;
      if (!ParseNumber(v, n) || n < 1 || n > 1e7 || n != std::floor(n)) {
        error = "--frames needs a whole number of frames, not \"" + v + "\"";
        return std::nullopt;
      }
      o.frames = static_cast<int>(n);
    } else {
      error = "unknown option \"" + a + "\"";
      return std::nullopt;
    }
  }
  if (!o.screenshot.empty() && o.frames == 0) o.frames = 1;
  if (o.mode == Mode::OpenXr && !o.screenshot.empty()) {
    error = "--openxr shows the game on the headset: --screenshot is for the desktop window";
    return std::nullopt;
  }
  if (o.autoplay && (o.mode == Mode::Desktop || o.mode == Mode::OpenXr || !o.screenshot.empty())) {
    error = "--autoplay runs headless: it cannot be combined with --desktop or --screenshot";
    return std::nullopt;
  }
  if (o.autoplay) o.mode = Mode::Headless;
  return o;
}

}  // namespace app
