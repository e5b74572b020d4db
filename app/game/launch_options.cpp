/*
 * Turns the launcher's argument list into one LaunchOptions value and builds the usage text.
 * ParseLaunchOptions walks the arguments once, checking each value as it is read, then checks the
 * combinations, which can only be judged once every argument is in. The first problem fills
 * `error` and returns nothing, so a caller gets a complete set of options or a message. Without a
 * mode option or --autoplay the mode stays Auto, for the launcher to settle.
 */
#include "launch_options.h"

#include <charconv>
#include <cmath>

namespace app {

namespace {
// Succeeds only when the whole string is one finite number: "1.5e3" gives 1500, while "12s" stops
// before the end and "" does not parse. from_chars also reads "inf" and "nan", so isfinite has to
// refuse them. `out` may be written even on failure.
bool ParseNumber(const std::string& s, double& out) {
  const char* end = s.data() + s.size();
  auto r = std::from_chars(s.data(), end, out);
  return r.ec == std::errc() && r.ptr == end && std::isfinite(out);
}
}  // namespace

// The numbers in this text are typed by hand: 216 must follow kDefaultScreenshotFrames, and the
// monkey's 60 seconds follow the launcher's monkey branch.
std::string LaunchUsage(const std::vector<std::string>& sceneNames) {
  std::string usage =
      "usage: rewind [--headless | --desktop | --openxr] [--scene NAME] [--data-dir DIR]\n"
      "              [--seconds N]\n"
      "              [--screenshot FILE.png [--frames N]] [--autoplay] [--hold-phone]\n"
      "              [--monkey [--seed K]] [--record FILE | --replay FILE] [--list-scenes]\n"
      "  --headless      no window: the game loop at a fixed frame time, printing its log\n"
      "  --desktop       the window with the simulated headset (the default with a display)\n"
      "  --openxr        a PC VR headset through its OpenXR runtime (the window mirrors the left\n"
      "                  eye); chosen by itself when a runtime reports a headset\n"
      "  --scene NAME    start in the named scene instead of the first (names below)\n"
      "  --data-dir DIR  keep saves and settings in DIR (default ~/.local/share/rewind; --autoplay\n"
      "                  and --monkey play in a fresh folder of their own, removed at the end)\n"
      "  --seconds N     stop after N seconds of game time\n"
      "  --screenshot FILE.png  run fixed frames in the window, save the last picture, exit\n"
      "  --frames N      frames the screenshot runs (default 216: three seconds, past the fade-in)\n"
      "  --autoplay  plays the game from its first scene through the player's input, headless,\n"
      "              and exits non-zero if a step of the playthrough does not happen\n"
      "  --hold-phone  the sandbox starts with the phone on, held before the eyes\n"
      "  --monkey    random but plausible play of one scene (--scene, else the first) for\n"
      "              --seconds of game time (60 unless given), headless, checking the game\n"
      "              every frame; the same seed plays the same game; exits non-zero on a finding\n"
      "  --seed K        the monkey's random seed\n"
      "  --record FILE   write every frame's tracked input (head, hands, buttons, sticks, headset,\n"
      "                  focus, keys) to FILE\n"
      "  --replay FILE   play FILE back from the scene it was recorded in, frame for frame, in\n"
      "                  either mode; the game ends as the recorded session did\n"
      "  --list-scenes   prints the names of the game's scenes, one a line\n"
      "  --help          this text\n";
  if (!sceneNames.empty()) {
    usage += "scenes:";
    for (const std::string& name : sceneNames) usage += " " + name;
    usage += "\n";
  }
  return usage;
}

std::optional<LaunchOptions> ParseLaunchOptions(const std::vector<std::string>& args,
                                                std::string& error) {
  LaunchOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument whatever it looks like, and moves `i` past it so that the loop does
    // not read it as an option. `a` is bound to the option's own element, so messages after this
    // call still name the option.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless" || a == "--desktop" || a == "--openxr") {
      const Mode m = a == "--headless"  ? Mode::Headless
                     : a == "--desktop" ? Mode::Desktop
                                        : Mode::OpenXr;
      // Repeating the same mode is fine; only two different ones clash. For the other options that
      // take a value, the last one given wins.
      if (o.mode != Mode::Auto && o.mode != m) {
        error = "--headless, --desktop and --openxr ask for different modes: give one of them";
        return std::nullopt;
      }
      o.mode = m;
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
      // An empty dataDir means "not given" to the rest of the program, so an empty argument would
      // silently select the default or scratch folder.
      if (o.dataDir.empty()) {
        error = "--data-dir needs a folder, not an empty name";
        return std::nullopt;
      }
    } else if (a == "--record" || a == "--replay") {
      std::string& file = a == "--record" ? o.record : o.replay;
      if (!value(file)) return std::nullopt;
      if (file.empty()) {
        error = a + " needs a file name";
        return std::nullopt;
      }
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return std::nullopt;
    } else if (a == "--seconds") {
      if (!value(v)) return std::nullopt;
      // A negative value is the field's mark for "no limit", so it cannot be accepted from the
      // command line. Zero is allowed.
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
      // Parsed as an integer, because a double cannot hold every seed above 2^53. For an unsigned
      // type from_chars takes no minus sign, so "-1" is refused instead of wrapping round.
      const char* end = v.data() + v.size();
      const auto r = std::from_chars(v.data(), end, o.seed);
      if (v.empty() || r.ec != std::errc() || r.ptr != end) {
        error = "--seed needs a whole number from 0 to 2^64-1, not \"" + v + "\"";
        return std::nullopt;
      }
    } else if (a == "--frames") {
      double n = 0;
      if (!value(v)) return std::nullopt;
      // Reading through a double lets "1e3" mean 1000; the floor test refuses "2.5". The upper
      // bound keeps the cast to int below in range.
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
  // Zero can only mean that --frames was absent, since the option itself refuses anything below 1.
  if (!o.screenshot.empty() && o.frames == 0) o.frames = kDefaultScreenshotFrames;
  if (!o.record.empty() && !o.replay.empty()) {
    error = "--record and --replay cannot be combined";
    return std::nullopt;
  }
  if (!o.record.empty() || !o.replay.empty()) {
    // Both being set was refused just above, so exactly one of the two names is non-empty here.
    const char* which = o.record.empty() ? "--replay" : "--record";
    if (o.autoplay || o.monkey || o.holdPhone) {
      error = std::string(which) + " records or replays a player: it cannot be combined with "
                                   "--autoplay, --monkey or --hold-phone";
      return std::nullopt;
    }
    if (!o.replay.empty() && !o.scene.empty()) {
      error = "--replay starts in the scene the recording names: leave out --scene";
      return std::nullopt;
    }
  }
  if (o.mode == Mode::OpenXr && !o.screenshot.empty()) {
    error = "--openxr shows the game on the headset: --screenshot is for the desktop window";
    return std::nullopt;
  }
  // Has to come before the line that forces Headless, which would otherwise hide that --desktop or
  // --openxr was asked for.
  if (o.autoplay && (o.mode == Mode::Desktop || o.mode == Mode::OpenXr || !o.screenshot.empty())) {
    error = "--autoplay runs headless: it cannot be combined with --desktop, --openxr or "
            "--screenshot";
    return std::nullopt;
  }
  if (o.autoplay) o.mode = Mode::Headless;
  return o;
}

}  // namespace app
