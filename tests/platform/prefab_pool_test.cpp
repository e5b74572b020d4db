// Prefab pools through the engine loop: a destroyed instance is parked and the next Instantiate
// rebuilds it on the same storage, exactly as fresh (every field of every component kind the
// prefab has, the hooks in the same order), while Refs to the old instance read as null.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/media/animation.h"
#include "platform/media/material.h"
#include "platform/media/sound.h"
#include "platform/media/visuals.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "tests/platform/probe.h"
#include "tests/support/test_world.h"

namespace {

using namespace rw;
using testing_support::Journal;
using testing_support::Probe;

// What a spawner's item carries: a number the builder sets, a Ref into its own hierarchy, and
// state it changes while it lives.
class Segment : public Behaviour {
 public:
  float speed = 1;
  Ref<Transform> cap;
  int hits = 0;
  std::vector<int> trail;

 protected:
  // Reserving gives the vector storage but no elements, so a started segment's trail still
  // compares equal to an empty one.
  void OnStart() override { trail.reserve(4); }
  void OnUpdate() override { ++hits; }
};

// Registers one prefab that mixes physics, rendering, sound, animation and a script, so a rebuild
// has state of many kinds to reset. The tests spawn from it, destroy or reserve instances, step
// frames and compare the result with a freshly built one.
class PrefabPool : public testing_support::TestWorld {
 protected:
  // The builder lambda captures this and reads material, clip and press when an instance is built,
  // not when the prefab is registered. Those members are initialised before this body runs, even
  // though they are declared further down.
  PrefabPool() {
    world().RegisterPrefab("SnakeSegmentLongName", [this](SceneObject& root) {
      root.setTag("Segment");
      auto* body = root.AddComponent<Rigidbody>();
      body->setMass(0.5f);
      body->setDrag(0.1f);
      auto* sphere = root.AddComponent<SphereCollider>();
      sphere->setRadius(0.05f);
      SceneObject* cap = root.world().CreateObject("CapWithALongerName", &root.transform());
      cap->transform().setLocalPosition({0, 0.1f, 0});
      cap->AddComponent<Renderer>(MeshKind::Sphere, material);
      auto* sound = cap->AddComponent<SoundSource>();
      sound->setPlayOnAwake(false);
      sound->setClip(clip);
      root.AddComponent<Animator>()->setController(press);
      auto* segment = root.AddComponent<Segment>();
      segment->speed = 3;
      // Points into the hierarchy being built, so every build has to set it again; a value left
      // from an earlier life would name an old child.
      segment->cap = &cap->transform();
      // Instances share one journal, so tests clear or slice it to tell one life from the next.
      testing_support::AddProbe(&root, &journal, "segment");
    });
    prefab = world().FindPrefab("SnakeSegmentLongName");
  }

  // Create and enable run inside this call; start waits for the next frame. Tests that check
  // falling compare y with the spawn height of 2.
  SceneObject* Spawn(Vector3 at = {0, 2, 0}) { return world().Instantiate(prefab, at, {}); }

  // Everything a fresh instance and a rebuilt one must agree on.
  // `a` stands `offset` from `b`.
  static void ExpectSame(SceneObject& a, SceneObject& b, Vector3 offset) {
    // hits, started, velocity and the sound and animation times are compared too, so both
    // instances must have been spawned in the same frame.
    EXPECT_EQ(a.name(), b.name());
    EXPECT_EQ(a.tag(), b.tag());
    EXPECT_EQ(a.layer(), b.layer());
    EXPECT_EQ(a.activeSelf(), b.activeSelf());
    EXPECT_EQ(a.persistent(), b.persistent());
    EXPECT_EQ(a.components().size(), b.components().size());
    // Compares the dynamic types in order. The loop stops at the shorter list, so a size mismatch
    // fails above without reading past the end.
    for (size_t i = 0; i < a.components().size() && i < b.components().size(); ++i)
      EXPECT_EQ(typeid(*a.components()[i]), typeid(*b.components()[i]));
    // With a at x = 1, b at x = 0 and an offset of (1, 0, 0), both sides come to the same
    // position. Local positions are compared, so the two must be roots or share a parent.
    EXPECT_TRUE(a.transform().localPosition() - offset == b.transform().localPosition());
    EXPECT_TRUE(a.transform().localRotation() == b.transform().localRotation());
    EXPECT_TRUE(a.transform().localScale() == b.transform().localScale());
    ASSERT_EQ(a.transform().childCount(), b.transform().childCount());

    auto* ra = a.GetComponent<Rigidbody>();
    auto* rb = b.GetComponent<Rigidbody>();
    EXPECT_EQ(ra->mass(), rb->mass());
    EXPECT_EQ(ra->drag(), rb->drag());
    EXPECT_EQ(ra->angularDrag(), rb->angularDrag());
    EXPECT_EQ(ra->useGravity(), rb->useGravity());
    EXPECT_EQ(ra->isKinematic(), rb->isKinematic());
    EXPECT_EQ(ra->constraints(), rb->constraints());
    EXPECT_EQ(ra->sleepThreshold(), rb->sleepThreshold());
    EXPECT_EQ(ra->maxAngularVelocity(), rb->maxAngularVelocity());
    EXPECT_EQ(ra->collisionDetectionMode(), rb->collisionDetectionMode());
    EXPECT_TRUE(ra->velocity() == rb->velocity());
    EXPECT_TRUE(ra->angularVelocity() == rb->angularVelocity());

    auto* sa = a.GetComponent<SphereCollider>();
    auto* sb = b.GetComponent<SphereCollider>();
    EXPECT_EQ(sa->radius(), sb->radius());
    EXPECT_TRUE(sa->center() == sb->center());
    EXPECT_EQ(sa->isTrigger(), sb->isTrigger());
    EXPECT_EQ(sa->enabled(), sb->enabled());

    auto* ga = a.GetComponent<Segment>();
    auto* gb = b.GetComponent<Segment>();
    EXPECT_EQ(ga->speed, gb->speed);
    EXPECT_EQ(ga->hits, gb->hits);
    EXPECT_EQ(ga->trail, gb->trail);
    EXPECT_EQ(ga->enabled(), gb->enabled());
    EXPECT_EQ(ga->started(), gb->started());
    // Each points into its own hierarchy.
    EXPECT_EQ(ga->cap.get(), a.transform().GetChild(0));
    EXPECT_EQ(gb->cap.get(), b.transform().GetChild(0));

    SceneObject& ca = a.transform().GetChild(0)->sceneObject();
    SceneObject& cb = b.transform().GetChild(0)->sceneObject();
    EXPECT_EQ(ca.name(), cb.name());
    EXPECT_EQ(ca.activeSelf(), cb.activeSelf());
    // The offset applies to the roots alone: a child's local position does not depend on where its
    // root stands.
    EXPECT_TRUE(ca.transform().localPosition() == cb.transform().localPosition());
    EXPECT_EQ(ca.components().size(), cb.components().size());
    EXPECT_EQ(ca.GetComponent<Renderer>()->mesh, cb.GetComponent<Renderer>()->mesh);
    EXPECT_EQ(ca.GetComponent<Renderer>()->material, cb.GetComponent<Renderer>()->material);
    auto* soundA = ca.GetComponent<SoundSource>();
    auto* soundB = cb.GetComponent<SoundSource>();
    EXPECT_EQ(soundA->isPlaying(), soundB->isPlaying());
    EXPECT_EQ(soundA->clip(), soundB->clip());
    EXPECT_EQ(soundA->volume(), soundB->volume());
    EXPECT_EQ(soundA->time(), soundB->time());
    auto* animA = a.GetComponent<Animator>();
    auto* animB = b.GetComponent<Animator>();
    EXPECT_EQ(animA->currentStateName(), animB->currentStateName());
    EXPECT_EQ(animA->normalizedTime(), animB->normalizedTime());
  }

  std::shared_ptr<Material> material = std::make_shared<Material>();
  std::shared_ptr<AudioClip> clip = AudioClip::Create("Crunch", 2);
  // The clip names the cap by its object name, and its first vector equals the cap's local
  // position from the builder; keep both in step with the constructor.
  std::shared_ptr<AnimatorController> press = OneShotController(
      "Squash", clips::Press("Squash", "CapWithALongerName", {0, 0.1f, 0}, {0, -0.05f, 0}, 1));
  Journal journal;
  const Prefab* prefab = nullptr;
};

TEST_F(PrefabPool, ARebuiltInstanceIsExactlyAFreshOneOnTheSameStorage) {
  SceneObject* first = Spawn();
  Frames(30);
  // Live a little: every kind of state the instance has is changed.
  first->setName("Renamed");
  first->setTag("Eaten");
  first->setLayer(5);
  first->transform().setLocalScale({2, 2, 2});
  auto* body = first->GetComponent<Rigidbody>();
  body->setVelocity({3, 0, 0});
  body->setIsKinematic(true);
  body->setMass(9);
  first->GetComponent<SphereCollider>()->setRadius(1);
  first->GetComponent<SphereCollider>()->setEnabled(false);
  auto* segment = first->GetComponent<Segment>();
  segment->trail = {1, 2, 3};
  segment->setEnabled(false);
  SceneObject* cap = &first->transform().GetChild(0)->sceneObject();
  first->GetComponent<Animator>()->Play("Squash");
  cap->GetComponent<SoundSource>()->Play();
  Frames(18);  // half way down the press, half way through the crunch
  cap->SetActive(false);
  cap->transform().setLocalPosition({5, 5, 5});
  first->AddComponent<BoxCollider>();  // added at run time: not part of the prefab
  // Not created by the builder, so the rebuilt instance must not have it; the child count check in
  // ExpectSame would catch a leftover.
  SceneObject* stowaway = world().CreateObject("Stowaway", &first->transform());
  Ref<SceneObject> stowawayRef = stowaway;

  world().Destroy(first);
  Frames(1);
  EXPECT_EQ(world().ParkedInstanceCount(prefab), 1);
  EXPECT_EQ(stowawayRef.get(), nullptr) << "a foreign child goes with the instance";

  SceneObject* again = Spawn();
  EXPECT_EQ(again, first) << "the parked storage is reused";
  EXPECT_EQ(world().ParkedInstanceCount(prefab), 0);
  // Spawned in the same frame as again, so both start, update and fall in step. They stand 1 apart
  // with a radius of 0.05, too far to collide.
  SceneObject* fresh = Spawn({1, 2, 0});  // nothing parked: built new (beside it)
  EXPECT_NE(fresh, first);
  {
    SCOPED_TRACE("right after the build");
    ExpectSame(*fresh, *again, {1, 0, 0});
  }
  Frames(36);
  {
    SCOPED_TRACE("half a second of play: the same start, updates and fall");
    ExpectSame(*fresh, *again, {1, 0, 0});
    // The first life left the body kinematic; had that survived the rebuild, it would hang at 2.
    EXPECT_LT(again->transform().position().y, 2.0f) << "its body falls again";
  }
}

TEST_F(PrefabPool, RefsToTheOldInstanceReadAsNullAlsoOnceItsStorageIsReused) {
  SceneObject* first = Spawn();
  Frames(1);
  Ref<SceneObject> root = first;
  Ref<Transform> transform = &first->transform();
  Ref<Rigidbody> body = first->GetComponent<Rigidbody>();
  Ref<Segment> segment = first->GetComponent<Segment>();
  Ref<Transform> cap = first->GetComponent<Segment>()->cap;
  world().Destroy(first);
  EXPECT_NE(root.get(), nullptr) << "until the end of the frame, as for any destroy";
  Frames(1);
  SceneObject* again = Spawn();
  // Without the same address the null checks below would show nothing about reuse, so the test
  // stops here if it differs.
  ASSERT_EQ(again, first);
  // The object's address is the same as before, yet the old Refs stay null: a Ref must tell the
  // two lives apart by more than the address.
  for (bool null : {root.get() == nullptr, transform.get() == nullptr, body.get() == nullptr,
                    segment.get() == nullptr, cap.get() == nullptr})
    EXPECT_TRUE(null);
  Ref<SceneObject> now = again;
  EXPECT_EQ(now.get(), again);
  EXPECT_EQ(world().Find("SnakeSegmentLongName(Clone)"), again);
}

TEST_F(PrefabPool, HooksRunAsForAFreshInstance) {
  Spawn();
  Frames(1);
  const Journal freshLife = journal;
  world().Destroy(world().Find("SnakeSegmentLongName(Clone)"));
  Frames(1);
  // The death is what follows the first freshLife.size() entries: with 3 of 5 entries belonging to
  // the life, disable and destroy remain.
  const Journal freshDeath(journal.begin() + static_cast<long>(freshLife.size()), journal.end());
  journal.clear();
  SceneObject* again = Spawn();
  Frames(1);
  EXPECT_EQ(journal, freshLife);
  EXPECT_EQ(freshLife, (Journal{"segment:create", "segment:enable", "segment:start"}));
  journal.clear();
  world().Destroy(again);
  Frames(1);
  EXPECT_EQ(journal, freshDeath);
  EXPECT_EQ(freshDeath, (Journal{"segment:disable", "segment:destroy"}));
}

TEST_F(PrefabPool, AChildMovedOutLivesOnAndTheNextInstanceGetsANewOne) {
  SceneObject* first = Spawn();
  Frames(1);
  SceneObject* cap = &first->transform().GetChild(0)->sceneObject();
  // Must come before the destroy takes effect, or the cap would go with its parent.
  cap->transform().SetParent(nullptr);  // carried off before the segment dies
  world().Destroy(first);
  Frames(1);
  Ref<SceneObject> capRef = cap;
  SceneObject* again = Spawn();
  EXPECT_EQ(capRef.get(), cap) << "no longer the instance's: it lives on";
  ASSERT_EQ(again->transform().childCount(), 1);
  EXPECT_NE(&again->transform().GetChild(0)->sceneObject(), cap);
  // The rebuilt segment refers to the new cap; a Ref kept from the first life would point at the
  // one carried off.
  EXPECT_EQ(again->GetComponent<Segment>()->cap.get(), again->transform().GetChild(0));
}

TEST_F(PrefabPool, ReservedInstancesWaitUnseenAndSpawnAsFreshOnes) {
  SceneObject* live = Spawn();
  Frames(1);
  journal.clear();
  // Four exist afterwards: the live one counts.
  world().ReserveInstances(prefab, 4);
  EXPECT_TRUE(journal.empty()) << "no hook of a reserved instance runs";
  EXPECT_EQ(world().FindAllWithTag("Segment").size(), 1u) << "finds do not see them";
  Frames(1);
  EXPECT_TRUE(journal.empty());
  // 4 wanted minus 1 live leaves 3 parked.
  EXPECT_EQ(world().ParkedInstanceCount(prefab), 3);
  // Even a search that includes inactive objects finds the live one alone, so reserved instances
  // are hidden more thoroughly than deactivated ones.
  EXPECT_EQ(world().FindAllOfKind<Segment>(true).size(), 1u);
  world().ReserveInstances(prefab, 4);  // already there: nothing more is built
  Frames(1);
  EXPECT_EQ(world().ParkedInstanceCount(prefab), 3);

  // Spawns take the reserved ones, and each lives exactly as a freshly built one does.
  SceneObject* taken = Spawn({1, 2, 0});
  EXPECT_EQ(world().ParkedInstanceCount(prefab), 2);
  // Create and enable were held back when the instance was reserved and run now, inside Spawn.
  EXPECT_EQ(journal, (Journal{"segment:create", "segment:enable"}));
  // The next two spawns take the parked count from 2 to 0, so the one after them has to be built.
  Spawn({2, 2, 0});
  Spawn({3, 2, 0});
  SceneObject* fresh = Spawn({-1, 2, 0});  // none left: built new
  EXPECT_EQ(world().ParkedInstanceCount(prefab), 0);
  EXPECT_NE(fresh, live);
  ExpectSame(*taken, *fresh, {2, 0, 0});
  Frames(36);
  ExpectSame(*taken, *fresh, {2, 0, 0});
  EXPECT_LT(taken->transform().position().y, 2.0f) << "its body falls";
  EXPECT_EQ(taken->GetComponent<Segment>()->hits, 36);
}

TEST_F(PrefabPool, ASceneChangeFreesParkedInstances) {
  world().RegisterScene("Empty", [](World&) {});
  world().Destroy(Spawn());
  Frames(1);
  EXPECT_EQ(world().ParkedInstanceCount(prefab), 1);
  // Takes effect inside the call, so the count is read without another frame.
  world().LoadSceneNow("Empty");
  EXPECT_EQ(world().ParkedInstanceCount(prefab), 0);
}

}  // namespace

namespace {

// Callers hold Prefab pointers across registrations, so the registry must not move its entries
// when it grows, as a plain vector of prefabs would.
TEST_F(PrefabPool, APrefabKeptByPointerStaysGoodWhenMoreAreRegisteredAfterIt) {
  const Prefab* segment = world().FindPrefab("SnakeSegmentLongName");
  ASSERT_NE(segment, nullptr);
  // A cabinet keeps its template; other content registers many more afterwards.
  for (int i = 0; i < 64; ++i)
    world().RegisterPrefab("Filler" + std::to_string(i), [](SceneObject&) {});
  EXPECT_EQ(world().FindPrefab("SnakeSegmentLongName"), segment);
  SceneObject* a = world().Instantiate(segment, Vector3::zero(), Quaternion::identity());
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->name(), "SnakeSegmentLongName(Clone)");
  world().Destroy(a);
  Frames(1);
  // The pool is reached through the same pointer, so the one taken before the other registrations
  // still leads to the parked instance.
  EXPECT_EQ(world().ParkedInstanceCount(segment), 1);
}

}  // namespace
