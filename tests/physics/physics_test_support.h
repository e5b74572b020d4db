/*
 * Builds small physics scenes and records what happens in them. A test makes an object with a box
 * or sphere collider, adds a rigid body if it should move, and attaches behaviours that count
 * physics events or drive a body in each fixed step. An object left without a body acts as fixed
 * scenery. The results are read straight from the public fields once the world has advanced.
 */
#pragma once
// Small builders and an event recorder for the physics tests.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace physics_test {

// Records every physics hook it receives as "<kind>:<other object's name>".
class Recorder : public rw::Behaviour {
 public:
  std::vector<std::string> log;
  int enters = 0, stays = 0, exits = 0, begins = 0, contactStays = 0, ends = 0;
  // A copy of the latest begin, so it can still be read after the hook has returned. It is
  // replaced by the next begin.
  rw::Contact lastBegin;
  // Optional. It runs after the enter has been counted and logged, so the callback already sees
  // itself included.
  std::function<void(Recorder&, rw::Collider&)> onEnter;

  void OnTriggerEnter(rw::Collider& other) override {
    ++enters;
    log.push_back("enter:" + other.sceneObject().name());
    if (onEnter) onEnter(*this, other);
  }
  void OnTriggerStay(rw::Collider& other) override {
    ++stays;
    log.push_back("stay:" + other.sceneObject().name());
  }
  void OnTriggerExit(rw::Collider& other) override {
    ++exits;
    log.push_back("exit:" + other.sceneObject().name());
  }
  void OnContactBegin(const rw::Contact& c) override {
    ++begins;
    lastBegin = c;
    log.push_back("begin:" + c.otherObject().name());
  }
  void OnContactStay(const rw::Contact& c) override {
    ++contactStays;
    log.push_back("cstay:" + c.otherObject().name());
  }
  void OnContactEnd(const rw::Contact& c) override {
    ++ends;
    log.push_back("end:" + c.otherObject().name());
  }
};

// Runs a callback in every fixed step, before the physics step.
class FixedStepper : public rw::Behaviour {
 public:
  std::function<void(FixedStepper&)> step;
  void OnFixedUpdate() override {
    // Without a callback the step passes with nothing done, so the component can be added first
    // and given its callback afterwards.
    if (step) step(*this);
  }
};

// The size is the full extent, not the half: a box 1 high at y = -0.5 has its top at y = 0.
inline rw::SceneObject* Box(rw::World& w, const std::string& name, rw::Vector3 position,
                            rw::Vector3 size, bool trigger = false) {
  rw::SceneObject* o = w.CreateObject(name);
  o->transform().setPosition(position);
  auto* box = o->AddComponent<rw::BoxCollider>();
  box->setSize(size);
  box->setIsTrigger(trigger);
  return o;
}

inline rw::SceneObject* Ball(rw::World& w, const std::string& name, rw::Vector3 position,
                             float radius, bool trigger = false) {
  rw::SceneObject* o = w.CreateObject(name);
  o->transform().setPosition(position);
  auto* sphere = o->AddComponent<rw::SphereCollider>();
  sphere->setRadius(radius);
  sphere->setIsTrigger(trigger);
  return o;
}

// Adds a new body on every call and does not look for an existing one, so call it once per object.
inline rw::Rigidbody* Body(rw::SceneObject* o, float mass = 1, bool kinematic = false) {
  auto* rb = o->AddComponent<rw::Rigidbody>();
  rb->setMass(mass);
  rb->setIsKinematic(kinematic);
  return rb;
}

inline rw::PhysicsWorld& Physics(rw::World& w) {
  return w.system<rw::PhysicsWorld>();
}

}  // namespace physics_test
