/*
 * Runs a state machine in which a state may carry an animation clip, and bool parameters steer the
 * transitions. Advance is the heart: it adds the elapsed ticks to the state's time, reports a
 * finished state, follows the transitions that apply and writes the resulting pose through the
 * clip binding of the current state. Bindings match the controller's states by index and are made
 * once the component is created. Elapsed time is measured from an anchor tick, which is reset on
 * enabling, on Play and on a change of controller so that earlier time is not counted.
 */
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/media/animation.h"
#include "platform/media/media_system.h"

namespace rw {

namespace {
const std::string kNoState;
// A chain of zero-length states could switch for ever; a frame takes at most this many steps.
constexpr int kMaxTransitionsPerAdvance = 8;
}  // namespace

int64_t Animator::Now() const {
  return world().time().timeTicks;
}

void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  // Nothing carries over from the previous controller: parameters return to the new one's
  // defaults, and without a controller or states the state index stays at -1, which the other
  // methods read as no state.
  boolBits_ = 0;
  moreBools_.clear();
  boolCount_ = 0;
  state_ = -1;
  if (!controller_) return;
  const auto& bools = controller_->bools();
  boolCount_ = static_cast<int>(bools.size());
  // The first kBitBools parameters are bits of one word and the rest take a byte each. The count
  // and this storage must be set before the loop below, since SetBool checks its index against the
  // count and writes straight into the storage.
  if (boolCount_ > kBitBools) moreBools_.resize(static_cast<size_t>(boolCount_ - kBitBools));
  for (int i = 0; i < boolCount_; ++i) SetBool(i, bools[static_cast<size_t>(i)].second);
  if (!controller_->states().empty()) Enter(controller_->defaultState(), 0);
  anchorTicks_ = Now();
  // Before creation the binding is left to OnCreate, which makes the same call.
  if (created_) BindClips();
}

void Animator::BindClips() {
  const size_t states = controller_ ? controller_->states().size() : 0;
  // Entries past the controller's states stay, reset, so their storage serves again.
  if (bindings_.size() < states) bindings_.resize(states);
  for (size_t i = 0; i < bindings_.size(); ++i) {
    // A state without a clip still runs its time and transitions; its binding is only cleared, and
    // ApplyCurrent then writes nothing.
    if (i < states && controller_->states()[i].clip)
      bindings_[i].Bind(controller_->states()[i].clip, sceneObject());
    else
      bindings_[i].Reset();
  }
}

void Animator::Enter(int state, int64_t startTicks) {
  state_ = state;
  stateTicks_ = startTicks;
  // Entering again, even into the same state, lets its end be reported once more.
  endReported_ = false;
  // Bindings may not exist yet when a controller is set before creation, so the index is checked.
  if (state >= 0 && static_cast<size_t>(state) < bindings_.size())
    bindings_[static_cast<size_t>(state)].Rearm();
}

void Animator::ApplyCurrent() {
  if (state_ < 0 || static_cast<size_t>(state_) >= bindings_.size()) return;
  ClipBinding& b = bindings_[static_cast<size_t>(state_)];
  if (b.bound()) b.Apply(b.clip()->ClipTicks(stateTicks_));
}

void Animator::Play(std::string_view stateName) {
  const int s = controller_ ? controller_->FindState(stateName) : -1;
  if (s < 0) {
    LogWarning("Animator on ", sceneObject().path(), " has no state '", stateName, "'");
    return;
  }
  Play(s);
}

void Animator::Play(int stateIndex) {
  if (!controller_ || stateIndex < 0 ||
      stateIndex >= static_cast<int>(controller_->states().size()))
    return;
  Enter(stateIndex, 0);
  // Without this, the time since the last Advance would be added to a state that has only just
  // begun. Playing the current state restarts it.
  anchorTicks_ = Now();
}

void Animator::SetBool(std::string_view name, bool value) {
  const int p = controller_ ? controller_->FindBool(name) : -1;
  if (p < 0) {
    LogWarning("Animator on ", sceneObject().path(), " has no parameter '", name, "'");
    return;
  }
  SetBool(p, value);
}

bool Animator::GetBool(std::string_view name) const {
  const int p = controller_ ? controller_->FindBool(name) : -1;
  if (p < 0) {
    LogWarning("Animator on ", sceneObject().path(), " has no parameter '", name, "'");
    return false;
  }
  return GetBool(p);
}

void Animator::SetBool(int parameter, bool value) {
  if (parameter < 0 || parameter >= boolCount_) return;
  if (parameter < kBitBools) {
    // The constant is 64 bits wide because shifting a plain int by 32 or more is undefined.
    const uint64_t bit = uint64_t{1} << parameter;
    boolBits_ = value ? (boolBits_ | bit) : (boolBits_ & ~bit);
  } else {
    moreBools_[static_cast<size_t>(parameter - kBitBools)] = value ? 1 : 0;
  }
}

bool Animator::GetBool(int parameter) const {
  if (parameter < 0 || parameter >= boolCount_) return false;
  if (parameter < kBitBools) return (boolBits_ >> parameter) & 1u;
  return moreBools_[static_cast<size_t>(parameter - kBitBools)] != 0;
}

const std::string& Animator::currentStateName() const {
  return state_ >= 0 ? controller_->states()[static_cast<size_t>(state_)].name : kNoState;
}

float Animator::currentStateLength() const {
  if (state_ < 0) return 0;
  return static_cast<float>(
      TicksToSeconds(controller_->states()[static_cast<size_t>(state_)].lengthTicks));
}

bool Animator::IsInState(std::string_view name) const {
  return state_ >= 0 && currentStateName() == name;
}

// Counts full passes and may go beyond 1: a state of 100 ticks at tick 250 gives 2.5. A state
// without length reads as 1, which also avoids dividing by zero.
float Animator::normalizedTime() const {
  if (state_ < 0) return 0;
  const int64_t length = controller_->states()[static_cast<size_t>(state_)].lengthTicks;
  if (length <= 0) return 1;
  return static_cast<float>(static_cast<double>(stateTicks_) / static_cast<double>(length));
}

// Stays within the current pass, unlike normalizedTime: at tick 250 of 100 a looping state gives
// 0.5 and a non-looping one stays at 1.
float Animator::stateProgress() const {
  if (state_ < 0) return 0;
  const auto& s = controller_->states()[static_cast<size_t>(state_)];
  if (s.lengthTicks <= 0) return 1;
  if (s.loop)
    return static_cast<float>(static_cast<double>(stateTicks_ % s.lengthTicks) /
                              static_cast<double>(s.lengthTicks));
  if (stateTicks_ >= s.lengthTicks) return 1;
  return static_cast<float>(static_cast<double>(stateTicks_) / static_cast<double>(s.lengthTicks));
}

bool Animator::stateEnded() const {
  if (state_ < 0) return false;
  const auto& s = controller_->states()[static_cast<size_t>(state_)];
  return !s.loop && stateTicks_ >= s.lengthTicks;
}

bool Animator::ConditionsHold(const AnimatorController::Transition& t) const {
  // The conditions must hold together; a transition with none passes at once.
  for (const auto& c : t.conditions)
    if (GetBool(c.parameter) != c.value) return false;
  return true;
}

void Animator::Advance(int64_t nowTicks) {
  const int64_t delta = nowTicks - anchorTicks_;
  // The anchor moves before the early return, so time spent disabled is dropped instead of
  // arriving in one jump.
  anchorTicks_ = nowTicks;
  if (state_ < 0 || !isActiveAndEnabled()) return;
  stateTicks_ += delta;

  for (int step = 0; step < kMaxTransitionsPerAdvance; ++step) {
    const auto& s = controller_->states()[static_cast<size_t>(state_)];
    const bool atEnd = stateTicks_ >= s.lengthTicks;
    if (atEnd && !s.loop && !endReported_) {
      // Set before the callback and cleared by Enter, so a state resting at its end reports it
      // once rather than on each Advance.
      endReported_ = true;
      const int ended = state_;
      ApplyCurrent();  // the end pose, before the callback sees it
      if (onStateEnd) onStateEnd(*this, ended);
      // The callback may have played another state: it is applied from its start.
      if (state_ != ended || !controller_) {
        ApplyCurrent();
        return;
      }
    }
    const AnimatorController::Transition* taken = nullptr;
    for (const auto& t : controller_->transitions()) {
      // A negative source means the transition can start from any state except its own target;
      // otherwise it would re-enter that target on each step while its conditions hold. The list
      // order is the priority, as the first match wins.
      if (t.from != state_ && !(t.from < 0 && t.to != state_)) continue;
      if (t.onStateEnd && !atEnd) continue;
      if (!ConditionsHold(t)) continue;
      taken = &t;
      break;
    }
    if (!taken) break;
    // The state being left gets its pose at the time it is left (its end, for an end
    // transition), so nothing is left half-way when a frame skips past its last key.
    ApplyCurrent();
    // Leaving at the end keeps the time past the end, so a chain of states stays exact.
    const int64_t carry = taken->onStateEnd && !s.loop ? stateTicks_ - s.lengthTicks : 0;
    Enter(taken->to, carry);
  }
  ApplyCurrent();
}

void Animator::OnCreate() {
  MediaSystem& media = world().system<MediaSystem>();
  media.animators().Add(this);
  registered_ = true;
  created_ = true;
  // Binding storage left by an animator that went (a pooled instance spawned again).
  if (bindings_.capacity() == 0) bindings_ = media.TakeClipBindings();
  BindClips();
}

void Animator::OnEnable() {
  // The time since the last Advance is not played after the object comes back on.
  anchorTicks_ = Now();
}

void Animator::OnDestroy() {
  // An animator destroyed before it was created has nothing to take back.
  if (!registered_) return;
  // The media system may already be gone, so it is looked up in a way that can come back empty. If
  // it is there, it receives the binding storage for another animator to reuse.
  if (auto* media = world().findSystem<MediaSystem>()) {
    media->animators().Remove(this);
    media->ReturnClipBindings(std::move(bindings_));
  }
  bindings_.clear();
  registered_ = false;
}

}  // namespace rw
