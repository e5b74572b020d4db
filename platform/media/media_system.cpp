/*
 * Drives the media components once per frame and holds caches that they share. Components sit in
 * one list per kind, and AfterUpdate advances list after list with the current time in ticks.
 * Beside that it remembers probed videos, recycles clip binding buffers and notes which video
 * failures were seen.
 */
#include "platform/media/media_system.h"

#include "platform/media/animation.h"
#include "platform/media/particles.h"
#include "platform/media/sound.h"
#include "platform/media/timeline.h"
#include "platform/media/typewriter.h"
#include "platform/media/video.h"
#include "video_probe.h"

namespace rw {

MediaSystem::MediaSystem(World&) {}
MediaSystem::~MediaSystem() = default;

void MediaSystem::AfterUpdate(World& world) {
  const Time& t = world.time();
  const int64_t scaled = t.timeTicks;
  const int64_t unscaled = t.unscaledTimeTicks;
  // Sounds and videos below follow unscaled time, so they keep going at normal speed when game
  // time is slowed or stopped. The other kinds follow scaled time.
  timelines_.ForEach([scaled](TimelinePlayer& p) { p.Advance(scaled); });
  animators_.ForEach([scaled](Animator& a) { a.Advance(scaled); });
  sources_.ForEach([unscaled](SoundSource& s) { s.Advance(unscaled); });
  particles_.ForEach([scaled](ParticleSystem& p) { p.Advance(scaled); });
  videos_.ForEach([unscaled](VideoPlayer& v) { v.Advance(unscaled); });
  typewriters_.ForEach([scaled](TypewriterText& w) { w.Advance(scaled); });
}

MediaSystem::VideoInfo MediaSystem::ProbeVideo(const std::string& fullPath) {
  if (auto it = videoInfo_.find(fullPath); it != videoInfo_.end()) return it->second;
  VideoInfo info;
  media_detail::ProbedVideo probed;
  info.ok = media_detail::ProbeVideoFile(fullPath, probed, info.error);
  info.durationSeconds = probed.durationSeconds;
  info.width = probed.width;
  info.height = probed.height;
  info.hasAudio = probed.hasAudio;
  // Only successes are remembered. A file that failed is probed again on the next call, so it can
  // succeed once it is there.
  if (info.ok) videoInfo_.emplace(fullPath, info);
  return info;
}

std::vector<ClipBinding> MediaSystem::TakeClipBindings() {
  if (spareClipBindings_.empty()) return {};
  // Takes the buffer returned last. Its elements were reset but not removed, so the vector may
  // arrive with a size above zero.
  std::vector<ClipBinding> bindings = std::move(spareClipBindings_.back());
  spareClipBindings_.pop_back();
  return bindings;
}

void MediaSystem::ReturnClipBindings(std::vector<ClipBinding>&& bindings) {
  // A vector without storage would save no allocation later, so it is not kept.
  if (bindings.capacity() == 0) return;
  for (ClipBinding& b : bindings)
    b.Reset();
  spareClipBindings_.push_back(std::move(bindings));
}

bool MediaSystem::FirstVideoFailure(const std::string& fullPath) {
  // The insert succeeds only the first time a path is seen, so the result is true once per path.
  return reportedFailures_.insert(fullPath).second;
}

}  // namespace rw
