#pragma once
// The media system: advances the presentation state once a frame and keeps registries of the
// live components, so a backend walks them instead of searching the scene.
//
// In AfterUpdate (after the frame updates, before the late updates), in this order:
//   timelines   scaled time   (their items may start sounds and animation states)
//   animators   scaled time
//   sound       unscaled time (the time scale never touches sound)
//   particles   scaled time
//   video       unscaled time
//   typewriters scaled time
// Components register when created and leave when destroyed; the lists are in creation order
// and never hold nulls outside AfterUpdate. Registering may allocate; a warm frame does not.
//
// Who it is for: the engine only. Game code uses the media components (sound.h, video.h,
// visuals.h, ...) and never this system. Backends walk its registries and set the image-effect
// runner (backend side below); the media components list themselves and share its video probe
// and particle seeds (component side).

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/run_order.h"
#include "platform/core/world.h"
#include "platform/media/animation_clip.h"

namespace rw {

class SoundSource;
class Animator;
class TimelinePlayer;
class ParticleSystem;
class VideoPlayer;
class TypewriterText;
class Renderer;
class SpriteRenderer;
class TextLabel;
class Light;
class Camera;
class ImageEffectBackend;

// Creation-ordered list that tolerates removal while it is being walked. Each component keeps its
// index in the list, so removal is a constant-time mark; the holes are closed up once they make
// half the list (and never while it is walked), so unloading n components costs O(n).
template <class T>
class ComponentRegistry {
 public:
  void Add(T* c) {
    c->registryIndex_ = static_cast<uint32_t>(items_.size());
    items_.push_back(c);
    ++live_;
  }
  void Remove(T* c) {
    const uint32_t i = c->registryIndex_;
    if (i >= items_.size() || items_[i] != c) return;
    items_[i] = nullptr;
    c->registryIndex_ = kNotListed;
    --live_;
    if (walking_ == 0 && 2 * live_ < items_.size()) Compact();
  }
  template <class Fn>
  void ForEach(Fn&& fn) {
    ++walking_;
    for (size_t i = 0; i < items_.size(); ++i)
      if (T* c = items_[i]) fn(*c);
    if (--walking_ == 0 && 2 * live_ < items_.size()) Compact();
  }
  // The listed components in creation order (a copy: the list itself may hold holes).
  std::vector<T*> items() const {
    std::vector<T*> out;
    out.reserve(live_);
    for (T* c : items_)
      if (c) out.push_back(c);
    return out;
  }
  size_t size() const { return live_; }

 private:
  static constexpr uint32_t kNotListed = 0xffffffffu;
  void Compact() {
    size_t to = 0;
    for (T* c : items_) {
      if (!c) continue;
      c->registryIndex_ = static_cast<uint32_t>(to);
      items_[to++] = c;
    }
    items_.resize(to);
  }
  std::vector<T*> items_;
  size_t live_ = 0;
  int walking_ = 0;
};

class MediaSystem final : public WorldSystem {
 public:
  explicit MediaSystem(World& world);
  ~MediaSystem() override;

  int order() const override { return run_order::kMedia; }
  void AfterUpdate(World& world) override;

  // ---- backend side ----
  // The live components of each kind, in creation order (the components add themselves).
  ComponentRegistry<SoundSource>& soundSources() { return sources_; }
  ComponentRegistry<Animator>& animators() { return animators_; }
  ComponentRegistry<TimelinePlayer>& timelines() { return timelines_; }
  ComponentRegistry<ParticleSystem>& particleSystems() { return particles_; }
  ComponentRegistry<VideoPlayer>& videoPlayers() { return videos_; }
  ComponentRegistry<TypewriterText>& typewriters() { return typewriters_; }
  ComponentRegistry<Renderer>& renderers() { return renderers_; }
  ComponentRegistry<SpriteRenderer>& spriteRenderers() { return sprites_; }
  ComponentRegistry<TextLabel>& textLabels() { return labels_; }
  ComponentRegistry<Light>& lights() { return lights_; }
  ComponentRegistry<Camera>& cameras() { return cameras_; }

  // The drawing backend's image-effect runner; null headless. Not owned.
  void setImageEffectBackend(ImageEffectBackend* backend) { imageEffects_ = backend; }
  ImageEffectBackend* imageEffectBackend() const { return imageEffects_; }

  // ---- component side ----

  // What opening a video file learnt about it. A file that opened is probed once and
  // remembered; a failure is tried again on the next open (the file may appear).
  struct VideoInfo {
    bool ok = false;
    std::string error;
    double durationSeconds = 0;
    int width = 0, height = 0;
    bool hasAudio = false;
  };
  VideoInfo ProbeVideo(const std::string& fullPath);
  // True the first time a path fails in this world, so a game that keeps retrying a missing
  // file logs it once.
  bool FirstVideoFailure(const std::string& fullPath);

  // Seeds for particle systems, one per system in creation order, so effects are repeatable
  // and never draw from the world's generator (which game rules own).
  uint64_t NextParticleSeed() { return ++particleSeeds_; }

  // Clip binding lists of animators that went, reset, for the next animators to take, so
  // spawning animated things allocates nothing once warm. An empty list when there is none.
  std::vector<ClipBinding> TakeClipBindings();
  void ReturnClipBindings(std::vector<ClipBinding>&& bindings);

 private:
  ComponentRegistry<SoundSource> sources_;
  ComponentRegistry<Animator> animators_;
  ComponentRegistry<TimelinePlayer> timelines_;
  ComponentRegistry<ParticleSystem> particles_;
  ComponentRegistry<VideoPlayer> videos_;
  ComponentRegistry<TypewriterText> typewriters_;
  ComponentRegistry<Renderer> renderers_;
  ComponentRegistry<SpriteRenderer> sprites_;
  ComponentRegistry<TextLabel> labels_;
  ComponentRegistry<Light> lights_;
  ComponentRegistry<Camera> cameras_;
  ImageEffectBackend* imageEffects_ = nullptr;
  std::unordered_map<std::string, VideoInfo> videoInfo_;
  std::unordered_set<std::string> reportedFailures_;
  uint64_t particleSeeds_ = 0;
  std::vector<std::vector<ClipBinding>> spareClipBindings_;
};

}  // namespace rw
