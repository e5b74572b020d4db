/*
 * Tests how scene objects and their components live in a world: deferred destruction, lookups,
 * prefabs, reparenting and the hooks a component receives. A test builds a small hierarchy through
 * world(), steps the engine with Frames(n), then checks Refs, lookups or the journal that probes
 * write into. The stepping matters because create and enable run at once on an active object,
 * while start and destruction need a frame. A frame is 1/72 s, so delays in seconds turn into
 * frame counts.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "tests/platform/probe.h"
#include "tests/support/test_world.h"

using namespace rw;
using testing_support::AddProbe;
using testing_support::Journal;
using testing_support::Probe;

namespace {

class Objects : public testing_support::TestWorld {
 protected:
  Journal j;
};

TEST_F(Objects, DestroyTakesEffectAtTheEndOfTheFrameAndRefsTurnNull) {
  SceneObject* o = world().CreateObject("Crate");
  Ref<SceneObject> ref = o;
  Ref<Transform> t = &o->transform();
  Probe* p = AddProbe(o, &j, "crate");
  // Destroy is called from inside the object's own update, so it has to be deferred: the probe and
  // this lambda are still running. Updates are missing from the expected journal because
  // logUpdates is off by default.
  p->onUpdate = [](Probe& self) { self.world().Destroy(&self.sceneObject()); };
  Frames(1);  // starts, updates, destroys itself
  EXPECT_FALSE(ref);
  EXPECT_FALSE(t);
  EXPECT_EQ(world().Find("Crate"), nullptr);
  EXPECT_EQ(j, (Journal{"crate:create", "crate:enable", "crate:start", "crate:disable",
                        "crate:destroy"}));
}

TEST_F(Objects, DestroyedObjectIsStillThereUntilTheFrameEnds) {
  SceneObject* o = world().CreateObject("Crate");
  Ref<SceneObject> ref = o;
  world().Destroy(o);
  EXPECT_TRUE(ref);                             // until the frame ends
  EXPECT_EQ(world().Find("Crate"), nullptr);    // but no longer found
  Frames(1);
  EXPECT_FALSE(ref);
}

TEST_F(Objects, DelayedDestroyWaitsForScaledTime) {
  Ref<SceneObject> ref = world().CreateObject("Flash");
  world().Destroy(ref.get(), 0.5f);
  Frames(35);
  EXPECT_TRUE(ref);
  Frames(1);  // 36 frames of 1/72 s are exactly 0.5 s
  EXPECT_FALSE(ref);
}

TEST_F(Objects, LookupsByNamePathTagAndKind) {
  SceneObject* rig = world().CreateObject("Rig");
  SceneObject* hand = world().CreateObject("Hand", &rig->transform());
  SceneObject* tip = world().CreateObject("Tip", &hand->transform());
  tip->setTag("Finger");
  SceneObject* spare = world().CreateObject("Tip");
  spare->setTag("Finger");
  AddProbe(hand, &j, "a");
  AddProbe(spare, &j, "b");

  EXPECT_EQ(world().Find("Tip"), tip);  // creation order
  EXPECT_EQ(world().Find("Rig/Hand/Tip"), tip);
  EXPECT_EQ(rig->transform().Find("Hand/Tip"), &tip->transform());
  EXPECT_EQ(rig->transform().Find("Hand/Nope"), nullptr);
  EXPECT_EQ(world().FindAllWithTag("Finger").size(), 2u);
  EXPECT_EQ(world().FindAllOfKind<Probe>().size(), 2u);

  // Inactive objects are not found by name or tag, but the path below a transform still is.
  hand->SetActive(false);
  // Deactivating the hand also hides its child tip, so the search falls through to the later Tip.
  EXPECT_EQ(world().Find("Tip"), spare);
  EXPECT_EQ(world().Find("Rig/Hand/Tip"), nullptr);
  EXPECT_EQ(rig->transform().Find("Hand/Tip"), &tip->transform());
  EXPECT_EQ(world().FindWithTag("Finger"), spare);
  // The hand's probe drops out of the default search; passing true counts components on inactive
  // objects as well.
  EXPECT_EQ(world().FindAllOfKind<Probe>().size(), 1u);
  EXPECT_EQ(world().FindAllOfKind<Probe>(true).size(), 2u);

  // Tags change at run time.
  spare->setTag("Untagged");
  // tip still carries the tag, but it sits under the inactive hand, so nothing is left to find.
  EXPECT_EQ(world().FindWithTag("Finger"), nullptr);
  EXPECT_EQ(spare->path(), "Tip");
  EXPECT_EQ(tip->path(), "Rig/Hand/Tip");
}

TEST_F(Objects, PrefabsBuildFreshCopiesNamedClone) {
  world().RegisterPrefab("Ball", [](SceneObject& root) {
    root.transform().setLocalPosition({0, 1, 0});
    SceneObject* shell = root.world().CreateObject("Shell", &root.transform());
    shell->transform().setLocalPosition({0, 0, 0.5f});
  });
  // The given position replaces the (0, 1, 0) the builder set on the root. A yaw of 90 degrees
  // turns local +z into world +x, so the shell's 0.5 along z lands at x = 3 + 0.5.
  SceneObject* a = world().Instantiate("Ball", {3, 0, 0}, Quaternion::Euler(0, 90, 0));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->name(), "Ball(Clone)");
  EXPECT_TRUE(a->transform().position() == Vector3(3, 0, 0));
  // The child keeps its local placement below the rotated root.
  EXPECT_TRUE(a->transform().Find("Shell")->position() == Vector3(3.5f, 0, 0));

  SceneObject* holder = world().CreateObject("Holder");
  holder->transform().setPosition({10, 0, 0});
  // With a parent instead of a position, the builder's local placement stands: (10, 0, 0) + (0, 1,
  // 0) gives (10, 1, 0).
  SceneObject* b = world().Instantiate(world().FindPrefab("Ball"), &holder->transform());
  EXPECT_EQ(b->transform().parent(), &holder->transform());
  EXPECT_TRUE(b->transform().localPosition() == Vector3(0, 1, 0));
  EXPECT_TRUE(b->transform().position() == Vector3(10, 1, 0));
  EXPECT_NE(a->transform().Find("Shell"), b->transform().Find("Shell"));

  EXPECT_EQ(world().Instantiate("Nope", {}, {}), nullptr);
  EXPECT_TRUE(log::Contains("Unknown prefab \"Nope\""));
}

TEST_F(Objects, ReparentingKeepsWorldOrLocalPlacement) {
  SceneObject* parent = world().CreateObject("Parent");
  parent->transform().SetPositionAndRotation({1, 2, 3}, Quaternion::Euler(0, 90, 0));
  parent->transform().setLocalScale({2, 2, 2});
  SceneObject* child = world().CreateObject("Child");
  child->transform().setPosition({1, 2, 5});

  // Passing true keeps the world pose and recomputes the local one. The child is 2 along world z
  // from the parent; undoing the 90 degree yaw makes that -2 along local x, and dividing by the
  // scale of 2 gives -1. Its local scale must become 0.5 for the world scale to stay 1.
  child->transform().SetParent(&parent->transform(), true);
  EXPECT_TRUE(child->transform().position() == Vector3(1, 2, 5));
  EXPECT_TRUE(child->transform().localPosition() == Vector3(-1, 0, 0));
  EXPECT_TRUE(child->transform().lossyScale() == Vector3(1, 1, 1));

  SceneObject* other = world().CreateObject("Other");
  other->transform().setLocalPosition({0, 0, 1});
  // Passing false keeps the local values, so the object moves in the world: 1 along local z is
  // scaled to 2, turned onto world x and added to (1, 2, 3).
  other->transform().SetParent(&parent->transform(), false);
  EXPECT_TRUE(other->transform().localPosition() == Vector3(0, 0, 1));
  EXPECT_TRUE(other->transform().position() == Vector3(3, 2, 3));

  // Moving the parent moves the children and bumps their pose stamps.
  const uint32_t stamp = other->transform().poseStamp();
  parent->transform().setPosition({0, 0, 0});
  EXPECT_NE(other->transform().poseStamp(), stamp);
  EXPECT_TRUE(other->transform().position() == Vector3(2, 0, 0));

  // A cycle is refused.
  parent->transform().SetParent(&other->transform());
  EXPECT_EQ(parent->transform().parent(), nullptr);
}

TEST_F(Objects, ComponentAddedAtRunTimeIsCreatedAtOnceAndStartsNextFrame) {
  SceneObject* o = world().CreateObject("Late");
  Frames(1);
  Probe* p = AddProbe(o, &j, "late");
  EXPECT_EQ(j, (Journal{"late:create", "late:enable"}));
  Frames(1);
  EXPECT_EQ(j.back(), "late:start");
  EXPECT_EQ(p->updates, 1);
  EXPECT_EQ(o->GetComponent<Probe>(), p);

  // Destroying only the component leaves the object.
  Ref<Probe> ref = p;
  world().Destroy(p);
  Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(o->GetComponent<Probe>(), nullptr);
  EXPECT_EQ(world().Find("Late"), o);
}

TEST_F(Objects, ComponentsOfAnInactiveObjectAreCreatedWhenItIsActivated) {
  SceneObject* o = world().CreateObject("Sleeper");
  o->SetActive(false);
  AddProbe(o, &j, "s");
  Frames(2);
  EXPECT_TRUE(j.empty());
  // Activation runs the held-back create and enable inside the call; start still waits for the
  // next frame.
  o->SetActive(true);
  EXPECT_EQ(j, (Journal{"s:create", "s:enable"}));
  Frames(1);
  EXPECT_EQ(j.back(), "s:start");
}

}  // namespace
