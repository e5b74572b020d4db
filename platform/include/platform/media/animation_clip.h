#pragma once
// Animation clips: keyframed tracks that move, turn, scale, switch and tint objects below the
// object that plays them. An animator state plays a clip (animation.h), and a timeline's
// animation track plays clips too (timeline.h); both write through a ClipBinding.
//
// A track names its object by a path of child names below the playing object ("" is that object
// itself, "Lid/Hinge" a grandchild) and one property:
//   LocalPosition, LocalScale   Vector3 keys
//   LocalRotation               Quaternion keys (Euler keys are turned into them), shorter arc
//   Active                      bool keys, always stepped
//   Color                       Color keys: the object's renderer material colour (the renderer
//                               gets a material of its own the first time, so sharers keep
//                               theirs), else its sprite's or text label's colour
// Each key says how the value travels from it to the next key: Linear, Step (holds until the next
// key) or Smooth (eases out of this key and into the next, flat slopes as in curve.h). Before the
// first key a track holds the first value, after the last key the last value.
//
// A clip lasts until its latest key (or longer if set). Played past its length a Clamp clip holds
// its last pose; a Loop clip starts again (time wraps by the length).
//
// Key times are stored in ticks, so a key at a whole number of frames is met exactly on that
// frame. Sampling never allocates.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/maths.h"
#include "platform/core/ref.h"

namespace rw {

class SceneObject;
class Transform;
class Renderer;
class SpriteRenderer;
class TextLabel;
class Material;

enum class ClipProperty : uint8_t { LocalPosition, LocalRotation, LocalScale, Active, Color };
enum class KeyShape : uint8_t { Linear, Step, Smooth };
enum class ClipWrap : uint8_t { Clamp, Loop };

class AnimationClip {
 public:
  explicit AnimationClip(std::string name = {}, ClipWrap wrap = ClipWrap::Clamp);

  const std::string& name() const { return name_; }
  ClipWrap wrap = ClipWrap::Clamp;

  // Keys may be added in any order; a key at the time of an existing key of the same track
  // replaces it. A negative or non-finite time, or a non-finite value, is a content error: logged
  // with the clip's name and not added.
  void PositionKey(std::string_view path, double seconds, Vector3 localPosition,
                   KeyShape shape = KeyShape::Linear);
  void RotationKey(std::string_view path, double seconds, Quaternion localRotation,
                   KeyShape shape = KeyShape::Linear);
  void EulerKey(std::string_view path, double seconds, Vector3 localEulerDegrees,
                KeyShape shape = KeyShape::Linear);
  void ScaleKey(std::string_view path, double seconds, Vector3 localScale,
                KeyShape shape = KeyShape::Linear);
  void ActiveKey(std::string_view path, double seconds, bool active);
  void ColorKey(std::string_view path, double seconds, Color color,
                KeyShape shape = KeyShape::Linear);

  // The latest key time, or the length set if that is longer.
  double length() const;
  int64_t lengthTicks() const;
  void setLength(double seconds);

  // Where in the clip a play time lands: wrapped for a Loop clip, clamped to the length for a
  // Clamp clip (and to 0 below 0).
  int64_t ClipTicks(int64_t playTicks) const;

  struct Key {
    int64_t ticks;
    float value[4];  // x y z (w); a flag in [0]
    KeyShape shape;
  };
  struct Track {
    std::string path;
    ClipProperty property;
    std::vector<Key> keys;  // sorted by time, never empty
  };
  const std::vector<Track>& tracks() const { return tracks_; }

  // The track's value at a clip time (ticks from the clip's start), into out[0..3].
  static void Sample(const Track& track, int64_t clipTicks, float out[4]);

 private:
  void AddKey(std::string_view path, ClipProperty property, double seconds, const float value[4],
              KeyShape shape);

  std::string name_;
  std::vector<Track> tracks_;
  int64_t minLengthTicks_ = 0;
};

// A clip's tracks resolved to the objects below one root, done once (by name lookups) so that
// applying the clip every frame finds its targets by reference. Tracks whose path names no
// object are logged once, with the root's path, and skipped.
class ClipBinding {
 public:
  // Resolves every track of `clip` below `root`. May allocate; call at set-up, not per frame.
  void Bind(std::shared_ptr<const AnimationClip> clip, SceneObject& root);
  bool bound() const { return clip_ != nullptr; }
  const AnimationClip* clip() const { return clip_.get(); }
  // Forgets the targets (a rebind resolves them again).
  void Reset();

  // Writes every track's value at `clipTicks` (already wrapped or clamped) to its target. Skips a
  // target that has left the world. Skips the whole write when it would repeat the last one
  // (same time, nothing re-armed), so a clip that holds its end does not fight game code.
  void Apply(int64_t clipTicks);
  // The next Apply writes even at the same time as the last (a state that starts again).
  void Rearm() { lastTicks_ = -1; }

 private:
  struct Target {
    Ref<Transform> transform;
    Ref<Renderer> renderer;
    Ref<SpriteRenderer> sprite;
    Ref<TextLabel> label;
    // The renderer's own copy of its material, made the first time the clip tints it.
    std::shared_ptr<Material> ownMaterial;
  };
  void WriteColor(Target& target, Color c);

  std::shared_ptr<const AnimationClip> clip_;
  std::vector<Target> targets_;  // one per track
  int64_t lastTicks_ = -1;
};

// Clips the scene builders need most, one line each.
namespace clips {
// A key cap (or button) at `path` pressed: from its rest position down by `travel` (in its
// parent's space) and back up, over `seconds` (half down, half up).
std::shared_ptr<AnimationClip> Press(std::string name, std::string_view path,
                                     Vector3 restLocalPosition, Vector3 travel, double seconds);
// The object at `path` moved (and turned) from local pose A to local pose B over `seconds`,
// easing in and out, then held at B.
std::shared_ptr<AnimationClip> Move(std::string name, std::string_view path, Vector3 fromPosition,
                                    Quaternion fromRotation, Vector3 toPosition,
                                    Quaternion toRotation, double seconds);
}  // namespace clips

}  // namespace rw
