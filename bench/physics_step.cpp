// Cost of one fixed physics step through our layer, next to the same bodies in a bare Bullet
// world: 50 or 500 awake spheres resting on a floor among 100 trigger boxes (some spheres inside
// them, so trigger stays and contact stays are dispatched every step), plus what a player brings:
// a body capsule moved and resized every step and a kinematic hand sweeping through the spheres.
// Counters: ns per step of each, their ratio `overhead_vs_bullet`, and heap allocations per step
// in steady state (operator new and Bullet's own allocator both counted) `allocs_per_step`.

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/support/alloc_counter.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace {

// Bullet allocates through its own hooks, not operator new: count those too.
std::atomic<uint64_t> gBulletAllocations{0};
void* CountingAlloc(size_t size) {
  gBulletAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size);
}
void CountingFree(void* p) {
  std::free(p);
}
const bool gHooked = [] {
  btAlignedAllocSetCustom(CountingAlloc, CountingFree);
  return true;
}();

uint64_t AllAllocations() {
  return bench_support::Allocations() + gBulletAllocations.load();
}

constexpr float kStep = 1.0f / 72.0f;
constexpr float kRadius = 0.1f;
constexpr int kTriggers = 100;

rw::Vector3 SpherePosition(int i, int count) {
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
  return {(i % side) * 0.25f - side * 0.125f, kRadius, (i / side) * 0.25f - side * 0.125f};
}
rw::Vector3 TriggerPosition(int i) {
  return {(i % 10) * 1.0f - 4.5f, 0.3f, (i / 10) * 1.0f - 4.5f};
}

// The player's moves at step i: the body capsule bobs and stretches, the hand circles.
rw::Vector3 PlayerAt(int i) {
  return {0.3f * std::sin(i * 0.05f), 0.9f, 0};
}
float PlayerHeight(int i) {
  return 1.6f + 0.2f * std::sin(i * 0.07f);
}
rw::Vector3 HandAt(int i) {
  return {std::cos(i * 0.02f), 0.1f, std::sin(i * 0.02f)};
}

class StayCounter : public rw::Behaviour {
 public:
  int stays = 0;
  void OnTriggerStay(rw::Collider&) override { ++stays; }
};

struct Player {
  rw::Transform* body = nullptr;
  rw::CapsuleCollider* capsule = nullptr;
  rw::Rigidbody* hand = nullptr;
  void Move(int i) {
    body->setPosition(PlayerAt(i));
    capsule->setHeight(PlayerHeight(i));
    hand->MovePosition(HandAt(i));
  }
};

Player BuildOurs(rw::World& w, int count) {
  rw::SceneObject* floor = w.CreateObject("Floor");
  floor->transform().setPosition({0, -0.5f, 0});
  floor->AddComponent<rw::BoxCollider>()->setSize({40, 1, 40});
  for (int i = 0; i < kTriggers; ++i) {
    rw::SceneObject* t = w.CreateObject("Volume");
    t->transform().setPosition(TriggerPosition(i));
    auto* box = t->AddComponent<rw::BoxCollider>();
    box->setSize({0.6f, 0.6f, 0.6f});
    box->setIsTrigger(true);
    t->AddComponent<StayCounter>();
  }
  for (int i = 0; i < count; ++i) {
    rw::SceneObject* s = w.CreateObject("Ball");
    s->transform().setPosition(SpherePosition(i, count));
    s->AddComponent<rw::SphereCollider>()->setRadius(kRadius);
    s->AddComponent<rw::Rigidbody>()->setSleepThreshold(0);  // always awake: the full cost
  }
  Player player;
  rw::SceneObject* body = w.CreateObject("Body");
  player.body = &body->transform();
  player.capsule = body->AddComponent<rw::CapsuleCollider>();
  player.capsule->setRadius(0.2f);
  rw::SceneObject* hand = w.CreateObject("Hand");
  hand->transform().setPosition(HandAt(0));
  hand->AddComponent<rw::SphereCollider>()->setRadius(0.05f);
  player.hand = hand->AddComponent<rw::Rigidbody>();
  player.hand->setIsKinematic(true);
  return player;
}

// The same scene in Bullet alone, set up as our layer sets up its world.
struct BareWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btBoxShape floorShape{btVector3(20, 0.5f, 20)};
  btBoxShape triggerShape{btVector3(0.3f, 0.3f, 0.3f)};
  btSphereShape sphereShape{kRadius};
  btCapsuleShape playerShape{0.2f, 1.2f};
  btSphereShape handShape{0.05f};
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  btCollisionObject* player = nullptr;
  btRigidBody* hand = nullptr;

  explicit BareWorld(int count) {
    world.setGravity(btVector3(0, -9.81f, 0));
    world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
    world.getSolverInfo().m_restitutionVelocityThreshold = 2;
    world.setForceUpdateAllAabbs(false);
    auto floor = std::make_unique<btCollisionObject>();
    floor->setCollisionShape(&floorShape);
    floor->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    floor->setFriction(0.6f);
    world.addCollisionObject(floor.get(), btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    objects.push_back(std::move(floor));
    for (int i = 0; i < kTriggers; ++i) {
      auto t = std::make_unique<btCollisionObject>();
      t->setCollisionShape(&triggerShape);
      const rw::Vector3 p = TriggerPosition(i);
      t->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
      t->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                           btCollisionObject::CF_NO_CONTACT_RESPONSE);
      world.addCollisionObject(t.get(), btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
      objects.push_back(std::move(t));
    }
    btVector3 inertia;
    sphereShape.calculateLocalInertia(1, inertia);
    for (int i = 0; i < count; ++i) {
      const rw::Vector3 p = SpherePosition(i, count);
      btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &sphereShape, inertia);
      info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
      info.m_friction = 0.6f;
      auto b = std::make_unique<btRigidBody>(info);
      // The same angular drag of 0.05 per second as our default, in Bullet's terms.
      b->setDamping(0, 1 - std::pow(1 + 0.05f * kStep, -1 / kStep));
      b->setActivationState(DISABLE_DEACTIVATION);
      world.addRigidBody(b.get());
      bodies.push_back(std::move(b));
    }
    auto body = std::make_unique<btCollisionObject>();
    body->setCollisionShape(&playerShape);
    body->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    world.addCollisionObject(body.get(), btBroadphaseProxy::KinematicFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    player = body.get();
    objects.push_back(std::move(body));
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &handShape);
    const rw::Vector3 h = HandAt(0);
    info.m_startWorldTransform.setOrigin(btVector3(h.x, h.y, h.z));
    auto handBody = std::make_unique<btRigidBody>(info);
    handBody->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    handBody->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(handBody.get());
    hand = handBody.get();
    bodies.push_back(std::move(handBody));
  }
  void Move(int i) {
    const rw::Vector3 p = PlayerAt(i);
    player->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
    const float cylinder = PlayerHeight(i) - 0.4f;
    playerShape.setLocalScaling(btVector3(1, cylinder / 1.2f, 1));
    world.updateSingleAabb(player);
    const rw::Vector3 h = HandAt(i);
    hand->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(h.x, h.y, h.z)));
  }
  ~BareWorld() {
    for (auto& b : bodies)
      world.removeRigidBody(b.get());
    for (auto& o : objects)
      world.removeCollisionObject(o.get());
  }
  void Step() { world.stepSimulation(kStep, 0, kStep); }
};

double NanosPerStep(int64_t steps, std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::nano>(d).count() / static_cast<double>(steps);
}

void BM_PhysicsStep(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  rw::World world;
  world.BeginBuild();
  Player player = BuildOurs(world, count);
  world.EndBuild();
  rw::PhysicsWorld& physics = world.system<rw::PhysicsWorld>();
  BareWorld bare(count);
  constexpr int kWarmUp =
      1000;  // settled on the floor, a full round of the hand: lists and pools grown
  int tick = 0;
  for (; tick < kWarmUp; ++tick) {
    player.Move(tick);
    physics.FixedStep(world);
    bare.Move(tick);
    bare.Step();
  }

  // The two worlds step in turn, so that a change in the machine's load hits both alike.
  int64_t steps = 0;
  std::chrono::steady_clock::duration oursTime{}, bareTime{};
  uint64_t oursAllocs = 0;
  for (auto _ : state) {
    const uint64_t a0 = AllAllocations();
    const auto t0 = std::chrono::steady_clock::now();
    player.Move(tick);
    physics.FixedStep(world);
    const auto t1 = std::chrono::steady_clock::now();
    oursAllocs += AllAllocations() - a0;
    bare.Move(tick++);
    bare.Step();
    const auto t2 = std::chrono::steady_clock::now();
    oursTime += t1 - t0;
    bareTime += t2 - t1;
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    ++steps;
  }
  const uint64_t allocs = oursAllocs;

  const double ours = NanosPerStep(steps, oursTime);
  const double bullet = NanosPerStep(steps, bareTime);
  state.counters["ns_per_step"] = ours;
  state.counters["bullet_ns_per_step"] = bullet;
  state.counters["overhead_vs_bullet"] = ours / bullet;
  state.counters["allocs_per_step"] =
      benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(steps));
  state.counters["bodies"] = count;
  state.counters["triggers"] = kTriggers;
}
BENCHMARK(BM_PhysicsStep)->Arg(50)->Arg(500)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
