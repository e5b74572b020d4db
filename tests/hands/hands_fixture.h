#pragma once
// A player rig in an empty room, a scripted player acting on it, and the props the hand tests
// touch: a fingertip button that follows the press convention, grabbable balls and boxes.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hands/fingertip_press.h"
#include "hands/oculus_haptic.h"
#include "hands/which_hand.h"
#include "platform/core/log.h"
#include "platform/interaction/grabbable.h"
#include "platform/interaction/grabber.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/vr/haptics.h"
#include "platform/vr/headless_input.h"
#include "scenes/prefabs/player_rig.h"
#include "tests/support/player.h"
#include "tests/support/test_world.h"

namespace hands_testing {

using rw::Quaternion;
using rw::Vector2;
using rw::Vector3;
using rw::vr::Hand;

// A self-debounced button as every game button is written: a trigger volume that takes presses
// only from the fingertip pointer, remembers the pressing hand, pulses it (Light, 0.2 s) and
// re-arms after `rearmSeconds`.
class TestButton : public rw::Behaviour {
 public:
  bool canPress = true;
  float rearmSeconds = 0.4f;
  rw::Ref<rw::SceneObject> handTouchingButton;
  int presses = 0;
  int touches = 0;  // anything that entered the volume

  void OnTriggerEnter(rw::Collider& other) override {
    ++touches;
    const fingertip::Press press = fingertip::TakePress(other, canPress);
    if (!press) return;
    handTouchingButton = press.hand;
    ++presses;
    StartRoutine(fingertip::Rearm(canPress, rearmSeconds));
  }
};

class HandsTest : public testing_support::TestWorld {
 protected:
  void SetUp() override { MakeRig(); }
  void TearDown() override {
    player.reset();
    TestWorld::TearDown();
  }

  // A rig and its player in the current world (again after a Restart).
  void MakeRig() {
    rig = scenes::CreatePlayerRig(world());
    player = std::make_unique<testing_support::Player>(world(), rig, frameSeconds);
    player->Frames(1);
  }

  // Frames of `hz` from now on, for this fixture and the player.
  void UseFrameRate(double hz) {
    frameSeconds = 1.0 / hz;
    player->frameSeconds = frameSeconds;
  }

  rw::SceneObject* Button(Vector3 position, Vector3 size = {0.06f, 0.06f, 0.02f}) {
    rw::SceneObject* o = Volume("Button", position, size);
    o->AddComponent<TestButton>();
    return o;
  }

  // A box trigger volume and nothing else.
  rw::SceneObject* Volume(std::string name, Vector3 position,
                          Vector3 size = {0.06f, 0.06f, 0.02f}) {
    rw::SceneObject* o = world().CreateObject(std::move(name));
    o->transform().setPosition(position);
    rw::BoxCollider* box = o->AddComponent<rw::BoxCollider>();
    box->setSize(size);
    box->setIsTrigger(true);
    return o;
  }

  // A dynamic ball with a grabbable; gravity off unless asked, so it waits where it is put.
  rw::SceneObject* Ball(std::string name, Vector3 position, float radius = 0.04f,
                        bool gravity = false) {
    rw::SceneObject* o = world().CreateObject(std::move(name));
    o->transform().setPosition(position);
    o->AddComponent<rw::SphereCollider>()->setRadius(radius);
    rw::Rigidbody* body = o->AddComponent<rw::Rigidbody>();
    body->setUseGravity(gravity);
    body->setMass(0.2f);
    o->AddComponent<rw::Grabbable>();
    return o;
  }

  rw::SceneObject* Wall(Vector3 position, Vector3 size) {
    rw::SceneObject* o = world().CreateObject("Wall");
    o->transform().setPosition(position);
    o->AddComponent<rw::BoxCollider>()->setSize(size);
    return o;
  }

  rw::vr::HapticsChannel& channel(Hand hand) {
    return world().system<rw::vr::Haptics>().channel(hand);
  }
  rw::Grabber& grabber(Hand hand) { return *rig.hand(hand).grabber; }
  static rw::Grabbable* GrabbableOf(rw::SceneObject* o) {
    return o ? o->GetComponent<rw::Grabbable>() : nullptr;
  }

  scenes::PlayerRig rig;
  std::unique_ptr<testing_support::Player> player;
};

}  // namespace hands_testing
