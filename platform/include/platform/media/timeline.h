#pragma once
// Timelines: a TimelineAsset is a set of tracks that act on scene objects at given times; a
// TimelinePlayer component plays one.
//
// Tracks:
//   activation  switches its object on at each clip's start and off at its end, so every clip
//               is a new activation (a cue object counts its switch-ons)
//   audio       gives a sound source a clip and plays it at a time
//   animation   plays an animator state at a time, or plays an animation clip (animation_clip.h)
//               on the objects below the animator's object from a time on: the clip follows the
//               timeline's own time (paused with it, frozen by a time scale of 0) and plays until
//               the track's next item, the timeline's stop or its loop. A clip passed over in one
//               advance is still applied at its end.
//   call        invokes a callback at a time
// The asset carries its own bindings (Refs to the objects and components it drives): it is scene
// data, built with the scene. Everything due at the same time runs in this order: switch-offs,
// then switch-ons, then the other items in the order they were added.
//
// A player advances in scaled time once a frame (after the frame updates), so a time scale of 0
// freezes it; a disabled player, or one on an inactive object, holds its place. Every item whose
// time has come runs in that advance, also when a long frame skips over a whole activation clip (it
// is switched on and off again). An item may pause, stop or restart its own timeline (a cue that
// pauses the story): the advance stops right there, the player's time stays at that item, and later
// items wait for the resume.
//
// Calls:
//   Play    stopped: plays from the start; paused: resumes; playing: nothing
//   Pause   playing -> paused (sounds the timeline started are paused with it)
//   Resume  paused -> playing
//   Stop    -> stopped, time 0; objects its activation clips hold on are switched off and its
//           sounds stop; onStopped runs
// At the end: wrap None stops (as Stop), Hold stays playing at the end, Loop starts again.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/time.h"
#include "platform/media/animation_clip.h"

namespace rw {

class World;
class SoundSource;
class Animator;
class AudioClip;
class AnimationClip;

enum class TimelineTrackKind : uint8_t { Activation, Audio, Animation, Call };

class TimelineAsset {
 public:
  struct ActivationClip {
    int64_t startTicks, endTicks;
  };
  struct AudioItem {
    int64_t atTicks;
    std::shared_ptr<AudioClip> clip;
  };
  struct AnimationItem {
    int64_t atTicks;
    std::string state;                          // an animator state to play, or
    std::shared_ptr<const AnimationClip> clip;  // a clip to play from this time
  };
  struct CallItem {
    int64_t atTicks;
    std::function<void()> fn;
  };

  // Builders return the track index; the Add* calls below take it.
  int AddActivationTrack(SceneObject* target);
  int AddAudioTrack(SoundSource* target);
  int AddAnimationTrack(Animator* target);
  int AddCallTrack();

  // Clips of one activation track must not overlap (an end equal to the next start is fine).
  void AddActivation(int track, double startSeconds, double endSeconds);
  void AddAudio(int track, double atSeconds, std::shared_ptr<AudioClip> clip);
  void AddAnimation(int track, double atSeconds, std::string state);
  void AddAnimation(int track, double atSeconds, std::shared_ptr<const AnimationClip> clip);
  void AddCall(int track, double atSeconds, std::function<void()> fn);

  // The length: the latest clip end, audio clip end, animation clip end or item time, or longer
  // if set.
  double duration() const;
  int64_t durationTicks() const;
  void setDuration(double seconds) { minDurationTicks_ = SecondsToTicks(seconds); }

  struct Track {
    TimelineTrackKind kind;
    Ref<SceneObject> object;  // activation
    Ref<SoundSource> source;  // audio
    Ref<Animator> animator;   // animation
    std::vector<ActivationClip> clips;
    std::vector<AudioItem> audio;
    std::vector<AnimationItem> animations;
    std::vector<CallItem> calls;
  };
  const std::vector<Track>& tracks() const { return tracks_; }

  // One thing that happens at a time, in play order.
  struct Event {
    int64_t ticks;
    uint8_t rank;  // 0 switch-off, 1 switch-on, 2 others
    TimelineTrackKind kind;
    uint16_t track;
    uint32_t item;  // clip or item index within the track
    uint32_t slot;  // per-player state slot of an activation clip or audio item
    uint32_t seq;   // order of addition, for a stable order
  };
  // Sorted; rebuilt after the asset changed.
  const std::vector<Event>& events() const;
  // Activation clips plus audio items: the size of a player's per-item state.
  uint32_t slotCount() const;
  // Bumped by every change, so players can size their per-item state again.
  uint32_t revision() const { return revision_; }

 private:
  Track* TrackOf(int track, TimelineTrackKind kind);

  std::vector<Track> tracks_;
  mutable std::vector<Event> events_;
  mutable bool eventsDirty_ = false;
  uint32_t nextSeq_ = 0;
  uint32_t revision_ = 0;
  int64_t minDurationTicks_ = 0;
};

enum class TimelineState : uint8_t { Stopped, Playing, Paused };
enum class TimelineWrap : uint8_t { None, Hold, Loop };

class TimelinePlayer final : public Component {
 public:
  TimelinePlayer() = default;

  // Changing the asset stops the player first.
  void setAsset(std::shared_ptr<TimelineAsset> asset);
  const std::shared_ptr<TimelineAsset>& asset() const { return asset_; }

  void Play();
  void Pause();
  void Resume();
  void Stop();

  TimelineState state() const { return state_; }
  bool isPlaying() const { return state_ == TimelineState::Playing; }
  // Seconds from the start, as of the last advance (or the Pause that froze it).
  double time() const;
  int64_t timeTicks() const { return timeTicks_; }
  double duration() const;

  // Starts playing when the player is created or enabled.
  bool playOnAwake = false;
  TimelineWrap wrapMode = TimelineWrap::None;
  // Runs when the player stops: by Stop or by reaching the end with wrap None.
  std::function<void(TimelinePlayer&)> onStopped;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  // The media system's frame advance, with the world's scaled clock in ticks; only the system
  // calls it.
  friend class MediaSystem;
  void Advance(int64_t nowTicks);

  void RunTo(int64_t targetTicks);
  void Fire(const TimelineAsset::Event& e);
  void ReleaseActivations();
  void PauseOwnSounds();
  void ResumeOwnSounds();
  void StopOwnSounds();
  void SyncItemState();
  void StartClip(const TimelineAsset::Event& e);
  void ApplyClips(int64_t timelineTicks);
  void EndClips();
  int64_t Now() const;

  std::shared_ptr<TimelineAsset> asset_;
  TimelineState state_ = TimelineState::Stopped;
  int64_t timeTicks_ = 0;
  int64_t anchorTicks_ = 0;
  int64_t durationTicks_ = 0;  // the asset's, as of the last Play
  size_t cursor_ = 0;
  uint32_t generation_ = 0;  // bumped by Stop and restarts, so an advance notices them
  uint32_t syncedRevision_ = ~0u;
  // Per slot: an activation clip holds its object on (1); an audio item started its sound (1)
  // or paused it with the timeline (2).
  std::vector<uint8_t> slots_;
  // Per animation clip item, its targets resolved below the track's animator; per track, the
  // clip item playing (-1: none), as an index into clipBindings_.
  std::vector<ClipBinding> clipBindings_;
  std::vector<uint32_t> firstClipBinding_;  // per track
  std::vector<int32_t> playingClip_;        // per track
  bool registered_ = false;
  bool running_ = false;  // inside RunTo
};

// Every timeline player in the loaded scenes, persistent ones included, also those on inactive
// objects (a pause must reach a timeline whose object is switched on later).
std::vector<TimelinePlayer*> FindAllTimelinePlayers(const World& world);

}  // namespace rw
