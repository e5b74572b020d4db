/*
 * Builds the tables an animator runs from: states, named bools and the transitions between them.
 * States and bools are appended to vectors and known by their index, and names are turned into
 * indices once, when a transition or the default state is set. So states and bools must be added
 * before anything that names them. An unknown name is logged and leaves the controller unchanged.
 */
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/media/animation.h"

namespace rw {

// A NaN, infinite, zero or negative length becomes 0 ticks. The returned index is the state's
// place in states_, so the first state added gets 0.
int AnimatorController::AddState(std::string name, double lengthSeconds, bool loop) {
  const double seconds = std::isfinite(lengthSeconds) && lengthSeconds > 0 ? lengthSeconds : 0;
  states_.push_back(State{std::move(name), SecondsToTicks(seconds), loop, nullptr});
  return static_cast<int>(states_.size()) - 1;
}

int AnimatorController::AddState(std::string name, std::shared_ptr<const AnimationClip> clip) {
  // Length and loop are read before the clip is moved into the state, as the pointer is empty
  // afterwards. A null clip gives a state of length 0 that does not loop.
  const int64_t length = clip ? clip->lengthTicks() : 0;
  const bool loop = clip && clip->wrap == ClipWrap::Loop;
  states_.push_back(State{std::move(name), length, loop, std::move(clip)});
  return static_cast<int>(states_.size()) - 1;
}

int AnimatorController::AddBool(std::string name, bool initial) {
  bools_.emplace_back(std::move(name), initial);
  return static_cast<int>(bools_.size()) - 1;
}

void AnimatorController::AddTransition(std::string_view from, std::string_view to,
                                       std::vector<std::pair<std::string, bool>> conditions,
                                       bool onStateEnd) {
  Transition t;
  // An empty from is stored as -1 on purpose, which is why the check below rejects -1 only when a
  // name was given.
  t.from = from.empty() ? -1 : FindState(from);
  t.to = FindState(to);
  t.onStateEnd = onStateEnd;
  if ((!from.empty() && t.from < 0) || t.to < 0) {
    LogError("Animator transition from '", from, "' to '", to, "' names an unknown state");
    return;
  }
  for (auto& [name, value] : conditions) {
    const int p = FindBool(name);
    if (p < 0) {
      LogError("Animator transition from '", from, "' to '", to, "' names an unknown parameter '",
               name, "'");
      // Nothing has been stored yet, so one bad condition drops the whole transition instead of
      // adding it with fewer conditions.
      return;
    }
    t.conditions.push_back(Condition{p, value});
  }
  transitions_.push_back(std::move(t));
}

void AnimatorController::setDefaultState(std::string_view name) {
  const int s = FindState(name);
  if (s < 0) {
    LogError("Animator default state '", name, "' is not a state");
    return;
  }
  defaultState_ = s;
}

// Linear search in which the first match wins, so a second state with the same name can be reached
// only by its index.
int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindBool(std::string_view name) const {
  for (size_t i = 0; i < bools_.size(); ++i)
    if (bools_[i].first == name) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<AnimatorController> OneShotController(std::string stateName,
                                                      std::shared_ptr<const AnimationClip> clip) {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Idle", 0, true);
  // The name is copied because the next line moves stateName away and the transition still needs
  // it.
  const std::string name = stateName;
  c->AddState(std::move(stateName), std::move(clip));
  c->AddTransition(name, "Idle", {}, /*onStateEnd=*/true);
  return c;
}

}  // namespace rw
