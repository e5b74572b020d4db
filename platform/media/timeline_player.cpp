/*
 * Plays a timeline asset by moving a time position forward from the world's clock and firing the
 * events it passes. Advance turns elapsed ticks into a target, RunTo fires events up to it through
 * Fire and deals with the end of the timeline, and then the clips still playing are posed once for
 * the final time. A slot byte for each activation clip and audio item records what this timeline
 * switched on, so that stopping, pausing or looping touches only that. SyncItemState must have
 * sized the slots and bindings for the current asset before events are fired.
 */
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/media/animation.h"
#include "platform/media/media_system.h"
#include "platform/media/sound.h"
#include "platform/media/timeline.h"

namespace rw {

namespace {
// The value of an item's slot: kOn once the timeline has switched its object on or started its
// sound. kPausedByTimeline is used for sounds only.
enum Slot : uint8_t { kIdle = 0, kOn = 1, kPausedByTimeline = 2 };
}  // namespace

int64_t TimelinePlayer::Now() const {
  return world().time().timeTicks;
}

void TimelinePlayer::setAsset(std::shared_ptr<TimelineAsset> asset) {
  if (asset == asset_) return;
  // Stops before the swap, because the clean-up looks up the old asset's events and tracks with
  // the slots that were sized for it.
  Stop();
  asset_ = std::move(asset);
  SyncItemState();
}

// Resets all per-item state to fit the asset. It forgets which objects and sounds are on, so it
// belongs after a stop, as in setAsset and Play.
void TimelinePlayer::SyncItemState() {
  syncedRevision_ = asset_ ? asset_->revision() : 0;
  slots_.assign(asset_ ? asset_->slotCount() : 0, kIdle);
  durationTicks_ = asset_ ? asset_->durationTicks() : 0;
  cursor_ = 0;
  // Clip items resolve their tracks' objects now, at set-up, so playing them finds them by
  // reference.
  clipBindings_.clear();
  firstClipBinding_.clear();
  playingClip_.clear();
  if (!asset_) return;
  uint32_t count = 0;
  // Bindings of all tracks lie in one flat array. Tracks with 0, 2 and 3 animation items start at
  // 0, 0 and 2, so item 1 of the third track is binding 3 of 5.
  for (const TimelineAsset::Track& t : asset_->tracks()) {
    firstClipBinding_.push_back(count);
    count += static_cast<uint32_t>(t.animations.size());
  }
  clipBindings_.resize(count);
  playingClip_.assign(asset_->tracks().size(), -1);
  for (size_t ti = 0; ti < asset_->tracks().size(); ++ti) {
    const TimelineAsset::Track& t = asset_->tracks()[ti];
    Animator* animator = t.animator.get();
    if (!animator) continue;
    for (size_t i = 0; i < t.animations.size(); ++i)
      if (t.animations[i].clip)
        clipBindings_[firstClipBinding_[ti] + i].Bind(t.animations[i].clip,
                                                      animator->sceneObject());
  }
}

// Makes the event's item the track's playing clip. An item that names a state also comes through
// here: it ends the previous clip and leaves the track with none, and Fire then plays the state.
void TimelinePlayer::StartClip(const TimelineAsset::Event& e) {
  const TimelineAsset::Track& track = asset_->tracks()[e.track];
  // The clip the track was playing is finished at this moment (its end, if it had passed it).
  ApplyClips(e.ticks);
  playingClip_[e.track] = -1;
  const auto& item = track.animations[e.item];
  if (!item.clip) return;
  ClipBinding& b = clipBindings_[firstClipBinding_[e.track] + e.item];
  if (!b.bound()) {
    Animator* animator = track.animator.get();
    if (!animator) return;
    b.Bind(item.clip, animator->sceneObject());  // its animator was not there at set-up
  }
  // The binding is kept between loops and replays, so it is rearmed at each start of its clip.
  b.Rearm();
  playingClip_[e.track] = static_cast<int32_t>(firstClipBinding_[e.track] + e.item);
}

// Poses every track's playing clip at a time on the timeline; the item's own start is subtracted
// to get the time within the clip. item.clip is not null here, since StartClip records only items
// that have one.
void TimelinePlayer::ApplyClips(int64_t timelineTicks) {
  if (!asset_) return;
  for (size_t ti = 0; ti < playingClip_.size(); ++ti) {
    const int32_t playing = playingClip_[ti];
    if (playing < 0) continue;
    const auto& item =
        asset_->tracks()[ti].animations[static_cast<size_t>(playing) - firstClipBinding_[ti]];
    clipBindings_[static_cast<size_t>(playing)].Apply(
        item.clip->ClipTicks(timelineTicks - item.atTicks));
  }
}

// Only forgets the playing clips; no pose is applied or undone.
void TimelinePlayer::EndClips() {
  for (int32_t& p : playingClip_)
    p = -1;
}

double TimelinePlayer::time() const {
  return TicksToSeconds(timeTicks_);
}
double TimelinePlayer::duration() const {
  return asset_ ? asset_->duration() : 0;
}

// Resumes when paused, does nothing when already playing, and otherwise starts from zero. No item
// runs inside this call: those at tick 0 fire in the next Advance that gets as far as RunTo.
void TimelinePlayer::Play() {
  if (state_ == TimelineState::Paused) {
    Resume();
    return;
  }
  if (state_ == TimelineState::Playing) return;
  if (!asset_) {
    LogWarning("Timeline player on ", sceneObject().path(), " has no timeline to play");
    return;
  }
  // Changes made to the asset since the last sync are taken up here, on a start from Stopped; a
  // resume does not look for them.
  if (syncedRevision_ != asset_->revision()) SyncItemState();
  ++generation_;
  state_ = TimelineState::Playing;
  timeTicks_ = 0;
  cursor_ = 0;
  anchorTicks_ = Now();
}

void TimelinePlayer::Pause() {
  if (state_ != TimelineState::Playing) return;
  // Keep the part of this frame that had passed; its items run after the resume.
  timeTicks_ += Now() - anchorTicks_;
  anchorTicks_ = Now();
  state_ = TimelineState::Paused;
  PauseOwnSounds();
}

void TimelinePlayer::Resume() {
  if (state_ != TimelineState::Paused) return;
  state_ = TimelineState::Playing;
  // The clock went on during the pause. Anchoring at the present keeps that time out: paused at
  // 500 and resumed at 900, the timeline does not jump by 400.
  anchorTicks_ = Now();
  ResumeOwnSounds();
}

void TimelinePlayer::Stop() {
  if (state_ == TimelineState::Stopped) return;
  // The state and generation change before anything is switched off, so code called during the
  // clean-up finds the player already stopped.
  ++generation_;
  state_ = TimelineState::Stopped;
  timeTicks_ = 0;
  cursor_ = 0;
  EndClips();
  StopOwnSounds();
  ReleaseActivations();
  // Called last, so the handler sees a fully stopped player and may call Play on it at once.
  if (onStopped) onStopped(*this);
}

void TimelinePlayer::Advance(int64_t nowTicks) {
  // running_ keeps an item that leads back into Advance from starting a second run over the same
  // cursor.
  if (state_ != TimelineState::Playing || running_) return;
  if (!isActiveAndEnabled()) {
    anchorTicks_ = nowTicks;  // a player switched off holds its place
    return;
  }
  const int64_t target = timeTicks_ + (nowTicks - anchorTicks_);
  anchorTicks_ = nowTicks;
  running_ = true;
  RunTo(target);
  running_ = false;
  // Runs after a pause made by an item too, so the pose matches the moment at which the timeline
  // was held.
  if (state_ != TimelineState::Stopped) ApplyClips(timeTicks_);
}

void TimelinePlayer::RunTo(int64_t target) {
  // Loop at most a few times in one frame, so a very short looping timeline cannot hang it.
  for (int wraps = 0; wraps < 16; ++wraps) {
    // An item that stops and replays the timeline leaves the state at Playing, so the state alone
    // would not show it; the changed generation does.
    const uint32_t generation = generation_;
    const auto& events = asset_->events();
    while (cursor_ < events.size() && events[cursor_].ticks <= target) {
      // The event is copied because the item may add to the asset and so move the list. The cursor
      // steps past it before it fires, so a resume does not run it twice and a restart's reset to
      // 0 is not overwritten.
      const TimelineAsset::Event e = events[cursor_++];
      timeTicks_ = e.ticks;
      Fire(e);
      // An item paused, stopped or restarted this timeline: the rest waits.
      if (generation_ != generation || state_ != TimelineState::Playing) return;
    }
    timeTicks_ = target;
    if (target < durationTicks_) return;
    // Clips still playing reach the end of the timeline before it stops or starts again.
    ApplyClips(durationTicks_);
    switch (wrapMode) {
      case TimelineWrap::Hold:
        // The player stays in Playing, held at the end. Later frames overshoot again and come back
        // here, with no events left to fire.
        timeTicks_ = durationTicks_;
        return;
      case TimelineWrap::None:
        Stop();
        return;
      case TimelineWrap::Loop:
        // With no length the target would never shrink, and the same events would fire on each of
        // the wraps.
        if (durationTicks_ <= 0) return;
        EndClips();
        ReleaseActivations();
        // The time past the end carries into the next pass: with a duration of 100 and a target of
        // 230, two full passes run and a third goes up to 30. Sounds are not stopped at a wrap.
        target -= durationTicks_;
        cursor_ = 0;
        timeTicks_ = 0;
        break;
    }
  }
}

void TimelinePlayer::Fire(const TimelineAsset::Event& e) {
  const TimelineAsset::Track& track = asset_->tracks()[e.track];
  switch (e.kind) {
    case TimelineTrackKind::Activation: {
      SceneObject* o = track.object.get();
      // An end event acts only if this clip's own start ran, so it does not switch off an object
      // the clip never switched on.
      if (e.rank == 1) {
        slots_[e.slot] = kOn;
        if (o) o->SetActive(true);
      } else if (slots_[e.slot] == kOn) {
        slots_[e.slot] = kIdle;
        if (o) o->SetActive(false);
      }
      break;
    }
    case TimelineTrackKind::Audio:
      if (SoundSource* s = track.source.get()) {
        s->setClip(track.audio[e.item].clip);
        s->Play();
        slots_[e.slot] = kOn;
      }
      break;
    case TimelineTrackKind::Animation:
      StartClip(e);
      // A clip has already been started by StartClip; only a named state goes to the animator.
      if (track.animations[e.item].clip) break;
      if (Animator* a = track.animator.get()) a->Play(track.animations[e.item].state);
      break;
    case TimelineTrackKind::Call:
      // Calling an empty std::function would throw, so such an item is passed over.
      if (const auto& fn = track.calls[e.item].fn) fn();
      break;
  }
}

// Objects held on by a clip go off when the timeline stops or loops, as they would at the
// clips' ends.
void TimelinePlayer::ReleaseActivations() {
  if (!asset_) return;
  const auto& events = asset_->events();
  for (const TimelineAsset::Event& e : events) {
    // A clip has a start and an end event on the same slot; taking only the ends visits each clip
    // once.
    if (e.kind != TimelineTrackKind::Activation || e.rank != 0 || slots_[e.slot] != kOn) continue;
    // Cleared before SetActive, so a nested release would not handle the same clip again.
    slots_[e.slot] = kIdle;
    if (SceneObject* o = asset_->tracks()[e.track].object.get()) o->SetActive(false);
  }
}

namespace {
// The sound an audio item started, if its source still plays (or holds) that clip.
template <class Fn>
void ForOwnSounds(const TimelineAsset& asset, std::vector<uint8_t>& slots, Fn fn) {
  // If other code has given the source a different clip, the slot is dropped and that sound is
  // left alone from then on.
  for (const TimelineAsset::Event& e : asset.events()) {
    if (e.kind != TimelineTrackKind::Audio || slots[e.slot] == kIdle) continue;
    const TimelineAsset::Track& track = asset.tracks()[e.track];
    SoundSource* s = track.source.get();
    if (!s || s->clip() != track.audio[e.item].clip) {
      slots[e.slot] = kIdle;
      continue;
    }
    fn(*s, slots[e.slot]);
  }
}
}  // namespace

void TimelinePlayer::PauseOwnSounds() {
  if (!asset_) return;
  ForOwnSounds(*asset_, slots_, [](SoundSource& s, uint8_t& slot) {
    // A sound that has ended or was paused elsewhere stays at kOn, and so ResumeOwnSounds does not
    // touch it.
    if (s.isPlaying()) {
      s.Pause();
      slot = kPausedByTimeline;
    }
  });
}

void TimelinePlayer::ResumeOwnSounds() {
  if (!asset_) return;
  ForOwnSounds(*asset_, slots_, [](SoundSource& s, uint8_t& slot) {
    if (slot == kPausedByTimeline) {
      s.UnPause();
      slot = kOn;
    }
  });
}

void TimelinePlayer::StopOwnSounds() {
  if (!asset_) return;
  ForOwnSounds(*asset_, slots_, [](SoundSource& s, uint8_t& slot) {
    s.Stop();
    slot = kIdle;
  });
}

void TimelinePlayer::OnCreate() {
  world().system<MediaSystem>().timelines().Add(this);
  registered_ = true;
}

void TimelinePlayer::OnEnable() {
  // Time spent switched off must not count, so the clock is anchored again.
  if (state_ == TimelineState::Playing) anchorTicks_ = Now();
  // Applies on each enable, not just the first: a stopped timeline starts again and a paused one
  // resumes.
  if (playOnAwake) Play();
}

void TimelinePlayer::OnDestroy() {
  if (!registered_) return;
  // The system is looked up with a null check here, as it may not be there when the player is
  // destroyed.
  if (auto* media = world().findSystem<MediaSystem>()) media->timelines().Remove(this);
  registered_ = false;
}

std::vector<TimelinePlayer*> FindAllTimelinePlayers(const World& world) {
  return world.FindAllOfKind<TimelinePlayer>(true);
}

}  // namespace rw
