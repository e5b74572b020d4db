#pragma once
// Animation state machines: an AnimatorController asset describes states, bool parameters and
// transitions; an Animator component runs one on its object.
//
// An animator advances in scaled time once a frame (after the frame updates) while it is
// enabled and its object is active. At each advance the current state's time grows, a
// non-looping state that reaches its length reports its end, and then the first transition of
// the current state (or of "any state") whose conditions hold is taken. A transition thus
// happens at the animator's next advance: right after SetBool the current state is still the
// old one. Transitions are immediate (no blending); a backend that poses meshes reads the
// current state and its progress.
//
// A state may play an animation clip (animation_clip.h) on the objects below the animator's
// object. At each advance the clip is applied at the state's time (wrapped for a looping state,
// held at its end otherwise), in every mode, headless included. A state that is left within an
// advance is applied once more at the time it was left (a press that ended puts its key back up
// even when the frame skipped past its last key) before the next state is applied. A state that
// holds its end writes nothing more, so game code may move the same objects afterwards. Clip
// tracks are resolved to their objects once (when the controller is set on a live animator, or
// at its creation); a state without a clip moves nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/media/animation_clip.h"

namespace rw {

class AnimatorController {
 public:
  struct State {
    std::string name;
    int64_t lengthTicks = 0;
    bool loop = false;
    std::shared_ptr<const AnimationClip> clip;  // may be null
  };
  struct Condition {
    int parameter = 0;
    bool value = true;
  };
  struct Transition {
    int from = -1;  // -1: from any state (never into the state it is already in)
    int to = 0;
    // Taken only once the state has played its whole length (a looping state: one loop).
    bool onStateEnd = false;
    std::vector<Condition> conditions;
  };

  // Adds a state and returns its index; the first state added is the default until
  // setDefaultState. A length of 0 ends at once.
  int AddState(std::string name, double lengthSeconds, bool loop = false);
  // A state that plays `clip`: as long as the clip, looping when the clip loops.
  int AddState(std::string name, std::shared_ptr<const AnimationClip> clip);
  int AddBool(std::string name, bool initial = false);
  // Conditions name bool parameters and the value each must have. An empty `from` is any state.
  // Unknown names are content errors: logged, and the transition is not added.
  void AddTransition(std::string_view from, std::string_view to,
                     std::vector<std::pair<std::string, bool>> conditions, bool onStateEnd = false);
  void setDefaultState(std::string_view name);

  // -1 when absent.
  int FindState(std::string_view name) const;
  int FindBool(std::string_view name) const;

  const std::vector<State>& states() const { return states_; }
  const std::vector<Transition>& transitions() const { return transitions_; }
  const std::vector<std::pair<std::string, bool>>& bools() const { return bools_; }
  int defaultState() const { return defaultState_; }

 private:
  std::vector<State> states_;
  std::vector<Transition> transitions_;
  std::vector<std::pair<std::string, bool>> bools_;  // name, initial value
  int defaultState_ = 0;
};

class Animator final : public Component {
 public:
  Animator() = default;

  // Puts the animator in the controller's default state with the initial parameter values.
  void setController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

  // Starts the named state from its beginning, also when it is the current state. An unknown
  // name is logged with the object's path and changes nothing.
  void Play(std::string_view stateName);
  void Play(int stateIndex);

  // Unknown names are logged; GetBool then reads false.
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetBool(int parameter, bool value);
  bool GetBool(int parameter) const;

  // The current state; empty name and 0 length without a controller.
  int currentState() const { return state_; }
  const std::string& currentStateName() const;
  float currentStateLength() const;  // seconds
  bool IsInState(std::string_view name) const;
  // Time in the state over its length: grows past 1 (a looping state counts its loops).
  float normalizedTime() const;
  // Position within the state in [0, 1]: wrapped for a looping state, held at 1 at the end of
  // a non-looping one. What a backend poses by.
  float stateProgress() const;
  // A non-looping state that reached its end.
  bool stateEnded() const;

  // Called when a non-looping state reaches its end, with the state's index, before any
  // transition leaves it. Runs inside the media system's advance.
  std::function<void(Animator&, int state)> onStateEnd;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  // The media system's frame advance, with the world's scaled clock in ticks; only the system
  // calls it.
  friend class MediaSystem;
  void Advance(int64_t nowTicks);

  void Enter(int state, int64_t startTicks);
  void BindClips();
  void ApplyCurrent();
  bool ConditionsHold(const AnimatorController::Transition& t) const;
  int64_t Now() const;

  std::shared_ptr<const AnimatorController> controller_;
  // The parameters' values: the first 64 as bits, so that an animator set up afresh (as in a
  // pooled prefab instance, built again on every spawn) allocates nothing for them; any beyond
  // those in `moreBools_`.
  static constexpr int kBitBools = 64;
  uint64_t boolBits_ = 0;
  std::vector<uint8_t> moreBools_;
  int boolCount_ = 0;
  int state_ = -1;
  int64_t stateTicks_ = 0;
  int64_t anchorTicks_ = 0;
  bool endReported_ = false;
  bool registered_ = false;
  bool created_ = false;
  std::vector<ClipBinding> bindings_;  // one per state of the controller
};

// A controller that rests in "Idle" (no clip) and, on Play(stateName), plays `clip` once and
// returns to "Idle": what a pressed button or a key cap needs.
std::shared_ptr<AnimatorController> OneShotController(std::string stateName,
                                                      std::shared_ptr<const AnimationClip> clip);

}  // namespace rw
