/*
 * Records the frames submitted to the VrDevice as text and plays them back. The file holds a
 * header line, a scene line and then one line per frame: the tag f, the frame's length in ticks
 * and the input fields, separated by spaces. The Put functions and the Reader methods mirror each
 * other, so a field added or moved in InputRecorder::Input must change in InputReplayer::Load too.
 * Load parses the whole file up front; after that each Input submits one frame, and nextFrameTicks
 * gives the length recorded with the frame due next.
 */
#include "platform/vr/input_recording.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <string_view>

#include "platform/vr/vr_device.h"

namespace rw::vr {

namespace {

constexpr std::string_view kHeader = "rewind-input 1";

// ---- writing: shortest exact numbers, space separated ----

void Put(std::string& out, float v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.push_back(' ');
  out.append(buf, r.ptr);
}
void Put(std::string& out, int64_t v) {
  // An int64_t takes at most 20 characters with its sign, so the conversion cannot run out of
  // room.
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.push_back(' ');
  out.append(buf, r.ptr);
}
// Writes all the flags as one word: true, false, true becomes 101.
void PutFlags(std::string& out, std::initializer_list<bool> flags) {
  out.push_back(' ');
  for (bool f : flags) out.push_back(f ? '1' : '0');
}
void Put(std::string& out, const Pose& p) {
  for (float v : {p.position.x, p.position.y, p.position.z, p.rotation.x, p.rotation.y,
                  p.rotation.z, p.rotation.w})
    Put(out, v);
}
void Put(std::string& out, const ControllerFrame& c) {
  PutFlags(out, {c.connected, c.tracked, c.buttonOne, c.buttonTwo, c.thumbstickClick});
  Put(out, c.pose);
  for (float v : {c.thumbstick.x, c.thumbstick.y, c.indexTrigger, c.handTrigger}) Put(out, v);
}

// ---- reading ----

class Reader {
 public:
  // Keeps only a view, so the line must outlive the reader and stay unchanged while it is in use.
  explicit Reader(std::string_view line) : rest_(line) {}
  bool Word(std::string_view& w) {
    while (!rest_.empty() && rest_.front() == ' ') rest_.remove_prefix(1);
    if (rest_.empty()) return false;
    const size_t end = rest_.find(' ');
    w = rest_.substr(0, end);
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end);
    return true;
  }
  template <class T>
  bool Number(T& v) {
    std::string_view w;
    if (!Word(w)) return false;
    const auto r = std::from_chars(w.data(), w.data() + w.size(), v);
    // The number must fill the whole word: 12x parses as 12 but stops at the x and is refused.
    return r.ec == std::errc() && r.ptr == w.data() + w.size();
  }
  // Flags before a bad character have already been written when this fails, so the caller has to
  // discard its target on false.
  bool Flags(std::initializer_list<bool*> flags) {
    std::string_view w;
    if (!Word(w) || w.size() != flags.size()) return false;
    size_t i = 0;
    for (bool* f : flags) {
      if (w[i] != '0' && w[i] != '1') return false;
      *f = w[i++] == '1';
    }
    return true;
  }
  bool Read(Pose& p) {
    return Number(p.position.x) && Number(p.position.y) && Number(p.position.z) &&
           Number(p.rotation.x) && Number(p.rotation.y) && Number(p.rotation.z) &&
           Number(p.rotation.w);
  }
  bool Read(ControllerFrame& c) {
    return Flags({&c.connected, &c.tracked, &c.buttonOne, &c.buttonTwo, &c.thumbstickClick}) &&
           Read(c.pose) && Number(c.thumbstick.x) && Number(c.thumbstick.y) &&
           Number(c.indexTrigger) && Number(c.handTrigger);
  }
  bool Keys(std::bitset<kKeyCount>& keys) {
    std::string_view w;
    // The word must hold exactly one digit per key, so a recording made with a different kKeyCount
    // does not load.
    if (!Word(w) || w.size() != kKeyCount) return false;
    for (size_t i = 0; i < w.size(); ++i) {
      if (w[i] != '0' && w[i] != '1') return false;
      keys.set(i, w[i] == '1');
    }
    return true;
  }
  bool AtEnd() {
    std::string_view w;
    return !Word(w);
  }

 private:
  std::string_view rest_;
};

}  // namespace

// ---- recorder ----

InputRecorder::InputRecorder(World& world) : world_(world), device_(world.system<VrDevice>()) {}

InputRecorder::~InputRecorder() {
  Stop();
}

bool InputRecorder::Start(const std::string& path, const std::string& scene, std::string& error) {
  // A recording still running is closed first, so its file handle is not lost when file_ is
  // overwritten.
  Stop();
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) {
    error = "cannot write \"" + path + "\": " + std::strerror(errno);
    return false;
  }
  std::fprintf(file_, "%.*s\nscene %s\n", static_cast<int>(kHeader.size()), kHeader.data(),
               scene.c_str());
  frames_ = 0;
  // The first recorded frame measures its length from this moment.
  lastTicks_ = world_.time().unscaledTimeTicks;
  line_.reserve(512);
  return true;
}

void InputRecorder::Stop() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

void InputRecorder::Input(World& world) {
  if (!file_) return;
  // The frame's length: how far the unscaled clock moved since the last one (or the start).
  const int64_t now = world.time().unscaledTimeTicks;
  const int64_t ticks = now - lastTicks_;
  lastTicks_ = now;
  // Records the frame as it was submitted, not the poses the device derives from it, so a replay
  // can hand it to Submit and go through the same processing.
  const TrackedInputFrame& f = device_.submittedFrame();
  line_.assign("f");
  Put(line_, ticks);
  PutFlags(line_, {f.headsetMounted, f.visible, f.inputFocus, f.headTracked});
  Put(line_, f.head);
  Put(line_, f.left);
  Put(line_, f.right);
  line_.push_back(' ');
  for (size_t i = 0; i < kKeyCount; ++i) line_.push_back(f.keyboard.held.test(i) ? '1' : '0');
  Put(line_, static_cast<int64_t>(f.runtimeRecenterCount));
  line_.push_back('\n');
  std::fwrite(line_.data(), 1, line_.size(), file_);
  ++frames_;
}

// ---- replayer ----

InputReplayer::InputReplayer(World& world) : device_(world.system<VrDevice>()) {}

bool InputReplayer::Load(const std::string& path, std::string& error) {
  // The old recording is dropped before anything is read, and the new one is stored only after
  // every line has parsed. A failed load therefore leaves the replayer empty, never half filled.
  frames_.clear();
  next_ = 0;
  scene_.clear();
  std::ifstream in(path);
  if (!in) {
    error = "cannot read \"" + path + "\"";
    return false;
  }
  std::string line;
  if (!std::getline(in, line) || line != kHeader) {
    error = "\"" + path + "\" is not an input recording (its first line is not \"" +
            std::string(kHeader) + "\")";
    return false;
  }
  // The prefix is six characters long, so a line of six or fewer carries no scene name.
  if (!std::getline(in, line) || line.rfind("scene ", 0) != 0 || line.size() <= 6) {
    error = "\"" + path + "\" names no scene on its second line";
    return false;
  }
  std::vector<Frame> frames;
  std::string scene = line.substr(6);
  int number = 2;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty()) continue;
    Reader r(line);
    Frame fr;
    TrackedInputFrame& f = fr.input;
    std::string_view tag;
    int64_t recenters = 0;
    // The checks run in the order the fields were written and stop at the first that fails; AtEnd
    // also refuses a line with words left over.
    const bool ok = r.Word(tag) && tag == "f" && r.Number(fr.ticks) && fr.ticks >= 0 &&
                    r.Flags({&f.headsetMounted, &f.visible, &f.inputFocus, &f.headTracked}) &&
                    r.Read(f.head) && r.Read(f.left) && r.Read(f.right) &&
                    r.Keys(f.keyboard.held) && r.Number(recenters) && recenters >= 0 && r.AtEnd();
    if (!ok) {
      error = "\"" + path + "\" line " + std::to_string(number) + " is not a recorded frame";
      return false;
    }
    f.runtimeRecenterCount = static_cast<uint32_t>(recenters);
    frames.push_back(fr);
  }
  frames_ = std::move(frames);
  scene_ = std::move(scene);
  return true;
}

int64_t InputReplayer::nextFrameTicks() const {
  if (frames_.empty()) return 0;
  // After the last frame this keeps returning that frame's length, so a caller that runs on still
  // gets a time step. With nothing loaded it is 0.
  return frames_[next_ < frames_.size() ? next_ : frames_.size() - 1].ticks;
}

void InputReplayer::Input(World&) {
  // Past the end nothing more is submitted, and the device goes on using the last frame it was
  // given.
  if (next_ >= frames_.size()) return;
  device_.Submit(frames_[next_++].input);
}

}  // namespace rw::vr
