/*
 * Builds a timeline as tracks of timed items plus one flat list of events that a player walks in
 * time order. The track calls return an index, and the item calls take it, store the item in that
 * track and append the events that point back to it by track and item number. Sorting and slot
 * numbering wait until events() is called, so items may be added in any time order. Each addition
 * also raises a revision number, by which a player can tell that what it prepared earlier is out
 * of date.
 */
#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/media/animation.h"
#include "platform/media/sound.h"
#include "platform/media/timeline.h"

namespace rw {

namespace {
// NaN, infinity, zero and negative times all become tick 0, so an item with a bad time lands at
// the start of the timeline.
int64_t Ticks(double seconds) {
  return std::isfinite(seconds) && seconds > 0 ? SecondsToTicks(seconds) : 0;
}
}  // namespace

// The returned index is what AddActivation expects as its track. The item calls check the track's
// kind, so an index from another kind of track is refused there.
int TimelineAsset::AddActivationTrack(SceneObject* target) {
  Track t{TimelineTrackKind::Activation, {}, {}, {}, {}, {}, {}, {}};
  t.object = target;
  tracks_.push_back(std::move(t));
  ++revision_;
  return static_cast<int>(tracks_.size()) - 1;
}

int TimelineAsset::AddAudioTrack(SoundSource* target) {
  Track t{TimelineTrackKind::Audio, {}, {}, {}, {}, {}, {}, {}};
  t.source = target;
  tracks_.push_back(std::move(t));
  ++revision_;
  return static_cast<int>(tracks_.size()) - 1;
}

int TimelineAsset::AddAnimationTrack(Animator* target) {
  Track t{TimelineTrackKind::Animation, {}, {}, {}, {}, {}, {}, {}};
  t.animator = target;
  tracks_.push_back(std::move(t));
  ++revision_;
  return static_cast<int>(tracks_.size()) - 1;
}

int TimelineAsset::AddCallTrack() {
  tracks_.push_back(Track{TimelineTrackKind::Call, {}, {}, {}, {}, {}, {}, {}});
  ++revision_;
  return static_cast<int>(tracks_.size()) - 1;
}

// Turns a caller's index into a track, or logs and returns null when the index is out of range or
// the kind differs. The pointer goes into tracks_, so it must not be kept across a call that adds
// a track, which may move the vector's contents.
TimelineAsset::Track* TimelineAsset::TrackOf(int track, TimelineTrackKind kind) {
  if (track < 0 || track >= static_cast<int>(tracks_.size()) ||
      tracks_[static_cast<size_t>(track)].kind != kind) {
    LogError("Timeline item added to track ", track, ", which is not a track of that kind");
    return nullptr;
  }
  return &tracks_[static_cast<size_t>(track)];
}

void TimelineAsset::AddActivation(int track, double startSeconds, double endSeconds) {
  Track* t = TrackOf(track, TimelineTrackKind::Activation);
  if (!t) return;
  const int64_t start = Ticks(startSeconds);
  // An end before the start is pulled up to the start, so a clip never has a negative length.
  const int64_t end = std::max(start, Ticks(endSeconds));
  // Clips are half-open: 1-2 s and 2-3 s may share a track, since 2 < 2 is false, while 1-2 s and
  // 1.5-3 s are refused. Without overlaps, one clip's end cannot switch the object off in the
  // middle of another clip of its track.
  for (const ActivationClip& c : t->clips)
    if (start < c.endTicks && c.startTicks < end) {
      LogError("Timeline activation clip ", startSeconds, "-", endSeconds,
               " overlaps another clip of its track; not added");
      return;
    }
  t->clips.push_back({start, end});
  // The second field is the rank that orders events of the same tick: 0 for a clip's end, 1 for
  // its start, 2 for the other items. With clips 1-2 s and 2-3 s, the end at 2 s runs before the
  // start at 2 s, so the object is left on. Both events of a clip carry the same item number and
  // so get the same slot.
  events_.push_back({start, 1, TimelineTrackKind::Activation, static_cast<uint16_t>(track),
                     static_cast<uint32_t>(t->clips.size() - 1), 0, nextSeq_++});
  events_.push_back({end, 0, TimelineTrackKind::Activation, static_cast<uint16_t>(track),
                     static_cast<uint32_t>(t->clips.size() - 1), 0, nextSeq_++});
  eventsDirty_ = true;
  ++revision_;
}

void TimelineAsset::AddAudio(int track, double atSeconds, std::shared_ptr<AudioClip> clip) {
  Track* t = TrackOf(track, TimelineTrackKind::Audio);
  if (!t) return;
  t->audio.push_back({Ticks(atSeconds), std::move(clip)});
  // The slot is written as 0 for now; events() fills it in, because items added later to earlier
  // tracks would shift the numbers.
  events_.push_back({Ticks(atSeconds), 2, TimelineTrackKind::Audio, static_cast<uint16_t>(track),
                     static_cast<uint32_t>(t->audio.size() - 1), 0, nextSeq_++});
  eventsDirty_ = true;
  ++revision_;
}

void TimelineAsset::AddAnimation(int track, double atSeconds, std::string state) {
  Track* t = TrackOf(track, TimelineTrackKind::Animation);
  if (!t) return;
  // An item given by state name keeps a null clip, and that null is how the player tells it from
  // an item with a clip.
  t->animations.push_back({Ticks(atSeconds), std::move(state), nullptr});
  events_.push_back({Ticks(atSeconds), 2, TimelineTrackKind::Animation,
                     static_cast<uint16_t>(track), static_cast<uint32_t>(t->animations.size() - 1),
                     0, nextSeq_++});
  eventsDirty_ = true;
  ++revision_;
}

void TimelineAsset::AddAnimation(int track, double atSeconds,
                                 std::shared_ptr<const AnimationClip> clip) {
  Track* t = TrackOf(track, TimelineTrackKind::Animation);
  if (!t) return;
  // A null clip is refused here because the stored item would look like one that names a state.
  if (!clip) {
    LogError("Timeline animation item at ", atSeconds, " s has no clip; not added");
    return;
  }
  t->animations.push_back({Ticks(atSeconds), {}, std::move(clip)});
  events_.push_back({Ticks(atSeconds), 2, TimelineTrackKind::Animation,
                     static_cast<uint16_t>(track), static_cast<uint32_t>(t->animations.size() - 1),
                     0, nextSeq_++});
  eventsDirty_ = true;
  ++revision_;
}

void TimelineAsset::AddCall(int track, double atSeconds, std::function<void()> fn) {
  Track* t = TrackOf(track, TimelineTrackKind::Call);
  if (!t) return;
  t->calls.push_back({Ticks(atSeconds), std::move(fn)});
  events_.push_back({Ticks(atSeconds), 2, TimelineTrackKind::Call, static_cast<uint16_t>(track),
                     static_cast<uint32_t>(t->calls.size() - 1), 0, nextSeq_++});
  eventsDirty_ = true;
  ++revision_;
}

// Sorts and numbers on the first call after a change; later calls return the same list at once.
// Ties in tick and rank fall back to the order of adding. The reference is to the asset's own
// list, so adding items changes what it shows.
const std::vector<TimelineAsset::Event>& TimelineAsset::events() const {
  if (!eventsDirty_) return events_;
  std::stable_sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) {
    if (a.ticks != b.ticks) return a.ticks < b.ticks;
    if (a.rank != b.rank) return a.rank < b.rank;
    return a.seq < b.seq;
  });
  // Slots: one per activation clip and one per audio item, numbered by track then item.
  std::vector<uint32_t> firstSlot(tracks_.size(), 0);
  uint32_t next = 0;
  // With two activation clips on track 0, a call track as 1 and an audio item on track 2, the
  // first slots are 0, 2 and 2, so the audio item gets slot 2 + 0 = 2.
  for (size_t i = 0; i < tracks_.size(); ++i) {
    firstSlot[i] = next;
    next += static_cast<uint32_t>(tracks_[i].clips.size() + tracks_[i].audio.size());
  }
  for (Event& e : events_)
    if (e.kind == TimelineTrackKind::Activation || e.kind == TimelineTrackKind::Audio)
      e.slot = firstSlot[e.track] + e.item;
  eventsDirty_ = false;
  return events_;
}

// Must count the same items as the numbering in events(), since players size their slot arrays
// from it and index them with the event slots.
uint32_t TimelineAsset::slotCount() const {
  uint32_t n = 0;
  for (const Track& t : tracks_)
    n += static_cast<uint32_t>(t.clips.size() + t.audio.size());
  return n;
}

// The latest end of any item, but at least minDurationTicks_. Audio at 2 s with a 3 s clip beside
// an activation of 1-4 s gives 5 s. Items without a clip and calls have no length, so they count
// only up to their start.
int64_t TimelineAsset::durationTicks() const {
  int64_t d = minDurationTicks_;
  for (const Track& t : tracks_) {
    for (const ActivationClip& c : t.clips)
      d = std::max(d, c.endTicks);
    for (const AudioItem& a : t.audio)
      d = std::max(d, a.atTicks + (a.clip ? a.clip->lengthTicks() : 0));
    for (const AnimationItem& a : t.animations)
      d = std::max(d, a.atTicks + (a.clip ? a.clip->lengthTicks() : 0));
    for (const CallItem& c : t.calls)
      d = std::max(d, c.atTicks);
  }
  return d;
}

double TimelineAsset::duration() const {
  return TicksToSeconds(durationTicks());
}

}  // namespace rw
