/*
 * Stores keyframe animation as tracks, one per object path and property, and plays it onto a
 * hierarchy of scene objects. A clip collects keys, turns play time into clip time, and samples a
 * track into four floats whose meaning depends on the property. A binding resolves the paths once
 * against a root object, then Apply samples the tracks at a clip tick and writes the results to
 * the objects found. Times are held as integer ticks, so keys compare exactly. At the end, two
 * helpers build common clips from these calls.
 */
#include "platform/media/animation_clip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/curve.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/media/material.h"
#include "platform/media/text.h"
#include "platform/media/visuals.h"

namespace rw {

AnimationClip::AnimationClip(std::string name, ClipWrap wrapMode)
    : wrap(wrapMode), name_(std::move(name)) {}

// The check comes before the track lookup, so a rejected key leaves no empty track behind. A track
// therefore holds at least one key, which lengthTicks and Sample depend on when they read its
// first or last key.
void AnimationClip::AddKey(std::string_view path, ClipProperty property, double seconds,
                           const float value[4], KeyShape shape) {
  const bool finite = std::isfinite(value[0]) && std::isfinite(value[1]) &&
                      std::isfinite(value[2]) && std::isfinite(value[3]);
  if (!std::isfinite(seconds) || seconds < 0 || !finite) {
    LogError("Animation clip '", name_, "': key at ", seconds, " s on '", path,
             "' is not a finite value at a time from 0 on; not added");
    return;
  }
  auto track = std::find_if(tracks_.begin(), tracks_.end(), [&](const Track& t) {
    return t.property == property && t.path == path;
  });
  if (track == tracks_.end()) {
    tracks_.push_back(Track{std::string(path), property, {}});
    track = tracks_.end() - 1;
  }
  Key key{SecondsToTicks(seconds), {value[0], value[1], value[2], value[3]}, shape};
  // Keys stay sorted by tick with no two on the same tick, so the binary search in Sample works
  // and the span between neighbours is above zero. A second key at 0.5 s replaces the first one
  // there.
  auto at = std::lower_bound(track->keys.begin(), track->keys.end(), key.ticks,
                             [](const Key& k, int64_t t) { return k.ticks < t; });
  if (at != track->keys.end() && at->ticks == key.ticks)
    *at = key;
  else
    track->keys.insert(at, key);
}

void AnimationClip::PositionKey(std::string_view path, double seconds, Vector3 p, KeyShape shape) {
  const float v[4] = {p.x, p.y, p.z, 0};
  AddKey(path, ClipProperty::LocalPosition, seconds, v, shape);
}

void AnimationClip::RotationKey(std::string_view path, double seconds, Quaternion q,
                                KeyShape shape) {
  // Callers may pass a quaternion that is not quite unit length; it is corrected once here, before
  // it is stored for blending.
  q = q.normalized();
  const float v[4] = {q.x, q.y, q.z, q.w};
  AddKey(path, ClipProperty::LocalRotation, seconds, v, shape);
}

void AnimationClip::EulerKey(std::string_view path, double seconds, Vector3 deg, KeyShape shape) {
  RotationKey(path, seconds, Quaternion::Euler(deg), shape);
}

void AnimationClip::ScaleKey(std::string_view path, double seconds, Vector3 s, KeyShape shape) {
  const float v[4] = {s.x, s.y, s.z, 0};
  AddKey(path, ClipProperty::LocalScale, seconds, v, shape);
}

void AnimationClip::ActiveKey(std::string_view path, double seconds, bool active) {
  const float v[4] = {active ? 1.0f : 0.0f, 0, 0, 0};
  // On and off have nothing in between, so the value holds until the next key instead of blending.
  AddKey(path, ClipProperty::Active, seconds, v, KeyShape::Step);
}

void AnimationClip::ColorKey(std::string_view path, double seconds, Color c, KeyShape shape) {
  const float v[4] = {c.r, c.g, c.b, c.a};
  AddKey(path, ClipProperty::Color, seconds, v, shape);
}

int64_t AnimationClip::lengthTicks() const {
  // The set length is a lower bound: with a last key at 1 s, a set length of 2 s holds the final
  // values for another second, while 0.5 s changes nothing.
  int64_t length = minLengthTicks_;
  for (const Track& t : tracks_)
    length = std::max(length, t.keys.back().ticks);
  return length;
}

double AnimationClip::length() const {
  return TicksToSeconds(lengthTicks());
}

void AnimationClip::setLength(double seconds) {
  // Zero, negative and non-finite values remove the minimum, and the keys alone decide the length.
  minLengthTicks_ = std::isfinite(seconds) && seconds > 0 ? SecondsToTicks(seconds) : 0;
}

// With a length of 100 ticks, play tick 250 gives 50 in a looping clip and 100 in any other. A
// loop at exactly 100 is back at 0, so its last key's own tick is not sampled. The result is never
// negative.
int64_t AnimationClip::ClipTicks(int64_t playTicks) const {
  const int64_t length = lengthTicks();
  if (playTicks <= 0 || length <= 0) return 0;
  if (wrap == ClipWrap::Loop) return playTicks % length;
  return std::min(playTicks, length);
}

void AnimationClip::Sample(const Track& track, int64_t clipTicks, float out[4]) {
  const auto& keys = track.keys;
  // Finds the first key strictly after the given tick. With keys at 0 and 100 and tick 25, the
  // pair is those two and u is 0.25; at tick 100 there is no later key, so the last one holds.
  const auto next = std::upper_bound(keys.begin(), keys.end(), clipTicks,
                                     [](int64_t t, const Key& k) { return t < k.ticks; });
  // Before the first key, or at or after the last: hold that key.
  const Key& a = next == keys.begin() ? *next : *(next - 1);
  if (next == keys.begin() || next == keys.end() || a.shape == KeyShape::Step) {
    std::copy(a.value, a.value + 4, out);
    return;
  }
  const Key& b = *next;
  // The differences are taken in integers first, so large tick values lose no precision before the
  // division.
  float u = static_cast<float>(static_cast<double>(clipTicks - a.ticks) /
                               static_cast<double>(b.ticks - a.ticks));
  // The earlier key's shape governs the whole stretch up to the next key.
  if (a.shape == KeyShape::Smooth) u = math::Hermite(0, 0, 1, 0, u);
  // Blending the four quaternion parts separately would not keep unit length or an even turning
  // speed, so rotations take the spherical path.
  if (track.property == ClipProperty::LocalRotation) {
    const Quaternion q =
        Quaternion::SlerpUnclamped({a.value[0], a.value[1], a.value[2], a.value[3]},
                                   {b.value[0], b.value[1], b.value[2], b.value[3]}, u);
    out[0] = q.x, out[1] = q.y, out[2] = q.z, out[3] = q.w;
    return;
  }
  for (int i = 0; i < 4; ++i)
    out[i] = math::LerpUnclamped(a.value[i], b.value[i], u);
}

// ---- binding ---------------------------------------------------------------------------------

void ClipBinding::Reset() {
  clip_.reset();
  targets_.clear();
  // Clip ticks are never negative, so this value matches none of them and the first Apply after a
  // bind always writes.
  lastTicks_ = -1;
}

void ClipBinding::Bind(std::shared_ptr<const AnimationClip> clip, SceneObject& root) {
  Reset();
  clip_ = std::move(clip);
  if (!clip_) return;
  // Targets run parallel to the tracks by index. A track whose object is missing keeps an empty
  // slot, which Apply passes over, so the later tracks still line up.
  targets_.resize(clip_->tracks().size());
  for (size_t i = 0; i < targets_.size(); ++i) {
    const AnimationClip::Track& track = clip_->tracks()[i];
    // An empty path means the root itself.
    Transform* t = track.path.empty() ? &root.transform() : root.transform().Find(track.path);
    if (!t) {
      LogWarning("Animation clip '", clip_->name(), "' on ", root.path(), " has no object '",
                 track.path, "'; that track is skipped");
      continue;
    }
    Target& target = targets_[i];
    target.transform = t;
    if (track.property == ClipProperty::Color) {
      SceneObject& o = t->sceneObject();
      // An object may have several of these; WriteColor tints the first that exists, in the order
      // renderer, sprite, text.
      target.renderer = o.GetComponent<Renderer>();
      target.sprite = o.GetComponent<SpriteRenderer>();
      target.label = o.GetComponent<TextLabel>();
      if (!target.renderer && !target.sprite && !target.label)
        LogWarning("Animation clip '", clip_->name(), "' tints ", o.path(),
                   ", which has no renderer, sprite or text; that track is skipped");
    }
  }
}

void ClipBinding::WriteColor(Target& target, Color c) {
  if (Renderer* r = target.renderer.get()) {
    // Tinting one object must not tint every object sharing its material: the first write (and
    // the first after the game swapped the material) gives this renderer a copy of its own.
    if (r->material != target.ownMaterial || !target.ownMaterial) {
      // A renderer with no material gets a default one, so there is something to hold the colour.
      target.ownMaterial =
          r->material ? std::make_shared<Material>(*r->material) : std::make_shared<Material>();
      r->material = target.ownMaterial;
    }
    r->material->color = c;
    return;
  }
  if (SpriteRenderer* s = target.sprite.get()) {
    s->color = c;
    return;
  }
  if (TextLabel* l = target.label.get()) l->color = c;
}

void ClipBinding::Apply(int64_t clipTicks) {
  // A clip held at its end asks for the same tick again and again. Skipping those calls saves the
  // writes, and also lets game code change the object meanwhile without being overwritten.
  if (!clip_ || clipTicks == lastTicks_) return;
  lastTicks_ = clipTicks;
  const auto& tracks = clip_->tracks();
  for (size_t i = 0; i < tracks.size() && i < targets_.size(); ++i) {
    Transform* t = targets_[i].transform.get();
    // The object may have been destroyed since the bind; its track then goes quiet and the others
    // carry on.
    if (!t) continue;
    float v[4];
    AnimationClip::Sample(tracks[i], clipTicks, v);
    switch (tracks[i].property) {
      case ClipProperty::LocalPosition:
        t->setLocalPosition({v[0], v[1], v[2]});
        break;
      case ClipProperty::LocalRotation:
        // Blended values can drift slightly from unit length.
        t->setLocalRotation(Quaternion{v[0], v[1], v[2], v[3]}.normalized());
        break;
      case ClipProperty::LocalScale:
        t->setLocalScale({v[0], v[1], v[2]});
        break;
      case ClipProperty::Active:
        // ActiveKey stores 1 or 0, so the midpoint separates the two.
        t->sceneObject().SetActive(v[0] >= 0.5f);
        break;
      case ClipProperty::Color:
        WriteColor(targets_[i], Color{v[0], v[1], v[2], v[3]});
        break;
    }
  }
}

// ---- ready-made clips ------------------------------------------------------------------------

namespace clips {

// Goes out and back in equal halves: for 0.2 s the keys lie at 0, 0.1 and 0.2 s. An unusable
// duration falls back to 0.2 s, so the press still has visible travel.
std::shared_ptr<AnimationClip> Press(std::string name, std::string_view path,
                                     Vector3 restLocalPosition, Vector3 travel, double seconds) {
  auto clip = std::make_shared<AnimationClip>(std::move(name));
  const double s = std::isfinite(seconds) && seconds > 0 ? seconds : 0.2;
  clip->PositionKey(path, 0, restLocalPosition);
  clip->PositionKey(path, s * 0.5, restLocalPosition + travel);
  clip->PositionKey(path, s, restLocalPosition);
  return clip;
}

std::shared_ptr<AnimationClip> Move(std::string name, std::string_view path, Vector3 fromPosition,
                                    Quaternion fromRotation, Vector3 toPosition,
                                    Quaternion toRotation, double seconds) {
  auto clip = std::make_shared<AnimationClip>(std::move(name));
  // With no usable duration both pairs of keys fall on tick 0. The later ones replace the earlier,
  // which leaves a zero-length clip holding the destination pose.
  const double s = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
  clip->PositionKey(path, 0, fromPosition, KeyShape::Smooth);
  clip->RotationKey(path, 0, fromRotation, KeyShape::Smooth);
  // No key follows these, so their shape has no effect and keeps the default.
  clip->PositionKey(path, s, toPosition);
  clip->RotationKey(path, s, toRotation);
  return clip;
}

}  // namespace clips

}  // namespace rw
