#pragma once
// A behaviour that writes every hook it receives into a shared journal, so tests can assert the
// exact order in which the world calls them.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/world.h"

namespace testing_support {

using Journal = std::vector<std::string>;

class Probe : public rw::Behaviour {
 public:
  Probe(Journal* j, std::string l, int o = 0) : journal(j), label(std::move(l)), order(o) {}
  Journal* journal = nullptr;
  std::string label;
  int order = 0;
  bool logUpdates = false;
  // Optional actions run inside a hook, to test what a hook may do.
  std::function<void(Probe&)> onCreate, onStart, onUpdate, onDestroy;
  int updates = 0, fixedUpdates = 0, lateUpdates = 0;

  int executionOrder() const override { return order; }

 protected:
  void Note(const char* hook) {
    if (journal) journal->push_back(label + ":" + hook);
  }
  void OnCreate() override {
    Note("create");
    if (onCreate) onCreate(*this);
  }
  void OnEnable() override { Note("enable"); }
  void OnStart() override {
    Note("start");
    if (onStart) onStart(*this);
  }
  void OnUpdate() override {
    ++updates;
    if (logUpdates) Note("update");
    if (onUpdate) onUpdate(*this);
  }
  void OnFixedUpdate() override {
    ++fixedUpdates;
    if (logUpdates) Note("fixed");
  }
  void OnLateUpdate() override {
    ++lateUpdates;
    if (logUpdates) Note("late");
  }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override {
    Note("destroy");
    if (onDestroy) onDestroy(*this);
  }
};

inline Probe* AddProbe(rw::SceneObject* o, Journal* j, std::string label, int order = 0) {
  return o->AddComponent<Probe>(j, std::move(label), order);
}

}  // namespace testing_support
