#pragma once
// The world: every scene object, the frame loop, time, routines, delayed calls, scenes and
// prefabs.
//
// One frame (RunFrame), in this order:
//  1. systems' Input (controller and head poses, buttons)
//  2. activation of a background-loaded scene whose activation is allowed; scene-loaded
//     listeners run after the new scene's OnCreate/OnEnable and before its OnStart
//  3. OnStart of behaviours that have not started
//  4. fixed steps, as many as the accumulated scaled time allows (at most kMaxFixedStepsPerFrame):
//     OnFixedUpdate -> routines waiting for a fixed step -> systems' FixedStep (physics and its
//     trigger and contact events)
//  5. OnUpdate, then due delayed calls, then routines waiting for a frame, seconds or a condition
//  6. systems' AfterUpdate (sound, animation, timelines, video advance), then OnLateUpdate
//  7. systems' Render, then routines waiting for the end of the frame
//  8. deferred destroys; an immediate scene load requested this frame replaces the scene now
// With time scale 0 no fixed step runs and scaled waits and delayed calls do not advance;
// frame and late updates still run with a delta time of 0.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/stable_list.h"
#include "platform/core/time.h"
#include "platform/core/validation.h"

namespace rw {

class Scheduler;

namespace detail {
// How the world's lists find an entry's slot (the fields are private to the entries).
struct WorldListSlots {
  struct Object {
    static uint32_t& Of(SceneObject& o) { return o.worldSlot_; }
  };
  struct Hook {
    static uint32_t& Of(Behaviour& b) { return b.hookSlot_; }
  };
};
}  // namespace detail

// Every object of the world in creation order; an object leaves it in constant time when it is
// destroyed. Walk it with a range for, or by position (slot(i), null where an object has left):
// positions hold until the world's next destroy step, at the end of the frame or in a scene load.
using ObjectList = StableList<SceneObject, detail::WorldListSlots::Object>;

// Engine services that take part in the frame (physics, sound, input backends, renderers).
// Created on first use through World::system<T>(); each needs a constructor taking World&.
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  // Systems with a lower order run first within a phase.
  virtual int order() const { return 0; }
  virtual void Input(World&) {}
  virtual void FixedStep(World&) {}
  virtual void AfterUpdate(World&) {}
  virtual void Render(World&) {}
  // An object is leaving the world (its components' OnDestroy have run).
  virtual void ObjectRemoved(SceneObject&) {}
};

// A background scene load. Progress climbs to 0.9 over a few frames and holds there while
// activation is not allowed; once allowed, the scene activates at the start of a later frame,
// after which isDone is true and progress is 1.
struct AsyncLoad {
  std::string sceneName;
  float progress = 0;
  bool isDone = false;
  bool allowSceneActivation = true;
  int priority = 0;  // background loading priority; loads are not threaded, so it has no effect
  // Called once the new scene has replaced the old one (after its OnCreate/OnEnable, before its
  // OnStart). The caller that started the load is usually gone by then, so it must not capture it.
  std::function<void()> completed;
};

using SceneBuilder = std::function<void(World&)>;
// Builds a prefab's hierarchy below (and onto) the root that the world has already created.
using PrefabBuilder = std::function<void(SceneObject& root)>;

struct Prefab {
  std::string name;
  PrefabBuilder build;
  std::string cloneName;  // "<name>(Clone)", kept so instances take their name without building it
};

struct WorldConfig {
  uint64_t randomSeed = 0x5eed;
  double fixedStepSeconds = 1.0 / 72.0;
  // A frame never advances scaled time by more than this, so a stall never spirals.
  double maxDeltaSeconds = 1.0 / 3.0;
};

inline constexpr int kMaxFixedStepsPerFrame = 8;

class World {
 public:
  explicit World(WorldConfig config = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // ---- objects ----
  // Creates an active object (a root when parent is null) in the current scene.
  SceneObject* CreateObject(std::string_view name, Transform* parent = nullptr);
  // Removes the object and its descendants at the end of this frame, or after `delaySeconds`
  // of scaled time.
  void Destroy(SceneObject* object, float delaySeconds = 0);
  // Removes one component at the end of this frame; one of an object already being destroyed goes
  // with its object.
  void Destroy(Component* component);
  // Keeps the object's root (and so the object) across scene loads.
  void MarkPersistent(SceneObject* object);

  // Active objects only. A name containing "/" is a path from a root object.
  SceneObject* Find(std::string_view name) const;
  // First active object with the tag, in creation order.
  SceneObject* FindWithTag(std::string_view tag) const;
  std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
  template <class T>
  std::vector<T*> FindAllOfKind(bool includeInactive = false) const;
  template <class T>
  T* FindFirstOfKind(bool includeInactive = false) const;
  const ObjectList& objects() const { return objects_; }

  // ---- prefabs ----
  // Prefabs are pooled. Destroying an instance's root (Destroy, a timed destroy, a scene change)
  // runs every hook as for any object, and then parks the instance's objects and components
  // instead of freeing them: every Ref to them reads as null from then on. The next Instantiate
  // of that prefab runs its builder again on the parked storage: each CreateObject of the build
  // takes the next parked object (reset to a fresh object's state, its string and list storage
  // kept) and each AddComponent takes a parked component of the same type (destroyed and
  // constructed afresh in place), so the instance is exactly what a fresh build gives, with the
  // same hooks (OnCreate, OnEnable, then OnStart), and warm spawning allocates nothing in the
  // engine. What the builder did not take again is freed. Objects moved out of an instance's
  // hierarchy before it is destroyed stop belonging to it; foreign objects below it are freed as
  // usual. A scene change frees the parked instances.
  void RegisterPrefab(std::string name, PrefabBuilder build);
  const Prefab* FindPrefab(std::string_view name) const;
  // Builds a copy whose root is named "<name>(Clone)", on a parked instance when there is one.
  // Null (and a log line) for an unknown prefab.
  SceneObject* Instantiate(const Prefab* prefab, Vector3 position, Quaternion rotation);
  // As a child of `parent`, keeping the prefab's local placement.
  SceneObject* Instantiate(const Prefab* prefab, Transform* parent);
  SceneObject* Instantiate(std::string_view prefab, Vector3 position, Quaternion rotation);
  // Parked instances of the prefab, ready for reuse.
  int ParkedInstanceCount(const Prefab* prefab) const;
  // Makes sure `count` instances of the prefab exist, spawned or parked, so a scene's busiest
  // moment spawns without building a new one (a scene builder calls it with its peak). The
  // missing ones are built inactive, so none of their hooks run and nothing sees them, and are
  // parked by this frame's destroy pass. A scene change frees them with the other parked
  // instances: the next scene reserves its own. A builder that activates its root defeats this.
  void ReserveInstances(const Prefab* prefab, int count);

  // ---- scenes ----
  void RegisterScene(std::string name, SceneBuilder build);
  bool HasScene(std::string_view name) const;
  // The registered scene names, in the order they were first registered.
  std::vector<std::string> SceneNames() const;
  // Replaces every non-persistent object at the end of this frame.
  void LoadScene(std::string_view name);
  // Builds the scene now (start-up and tests): the previous scene's objects go first.
  void LoadSceneNow(std::string_view name);
  std::shared_ptr<AsyncLoad> LoadSceneAsync(std::string_view name);
  const std::string& activeSceneName() const { return activeScene_; }
  // The scene validator (platform/core/validation.h) over every behaviour of the loaded scene's
  // objects (persistent ones excluded), each finding logged as a content error. Scene builds run
  // it by themselves in builds without NDEBUG; `lastValidation()` keeps the latest findings.
  const std::vector<ValidationFinding>& ValidateLoadedScene();
  const std::vector<ValidationFinding>& lastValidation() const { return lastValidation_; }
  using SceneLoadedListener = std::function<void(const std::string& sceneName)>;
  int AddSceneLoadedListener(SceneLoadedListener listener);
  void RemoveSceneLoadedListener(int id);

  // ---- builds ----
  // Between Begin and End, new components wait with their OnCreate/OnEnable until the end, so
  // a builder can fill fields first. Builds nest.
  void BeginBuild();
  void EndBuild();

  // ---- time ----
  const Time& time() const { return time_; }
  void setTimeScale(float scale);
  float timeScale() const { return time_.timeScale; }
  void setFixedDeltaTime(double seconds);

  // ---- frame ----
  // Runs one frame that advances unscaled time by `unscaledTicks`.
  void RunFrame(int64_t unscaledTicks);
  void RunFrameSeconds(double unscaledSeconds) { RunFrame(SecondsToTicks(unscaledSeconds)); }

  // ---- services ----
  Random& random() { return random_; }
  const LocalClock& clock() const { return *clock_; }
  void setClock(std::unique_ptr<LocalClock> clock) { clock_ = std::move(clock); }
  // Routines started and not yet finished or stopped, in every behaviour.
  size_t runningRoutineCount() const;
  // Room for `routines` routines alive at once (children included) and as many pending Invokes,
  // so that a scene's busiest moment grows none of the scheduler's lists. Only ever grows; a
  // scene builder calls it with its peak. (Routine frames come from a pool of their own that
  // grows a chunk at a time and lives across scene loads: routine.h.)
  void ReserveRoutines(size_t routines);

  template <class T>
  T& system();
  template <class T>
  T* findSystem() const;

  // Asks the application to quit after this frame; quit hooks run when it does.
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  void AddQuitHook(std::function<void()> hook) { quitHooks_.push_back(std::move(hook)); }
  // Runs the quit hooks and every behaviour's OnQuit; the runner calls it once.
  void NotifyQuit();

 private:
  friend class SceneObject;
  friend class Component;
  friend class Behaviour;
  friend class Transform;

  // The routines' and delayed calls' scheduler: behaviours reach it through StartRoutine,
  // StopRoutine and their delayed-call methods.
  Scheduler& scheduler() { return *scheduler_; }

  void ComponentAttached(Component* c);
  void RunCreateHooks(std::vector<Component*>& batch);
  void CreateAndEnable(Component* c);
  void EnableComponent(Component* c);
  void DisableComponent(Component* c);
  void ObjectActivated(SceneObject* o);    // became active in hierarchy
  void ObjectDeactivated(SceneObject* o);  // became inactive in hierarchy
  void SetHierarchyActive(SceneObject* o, bool parentActive);
  void RequestDestroy(SceneObject* o);
  void ProcessDestroys();
  void RemoveObject(SceneObject* o);
  void RemoveComponent(Component* c);
  void ReplaceScene(const std::string& name);
  void BuildScene(const std::string& name);
  void ActivateBackgroundLoad();
  void AdvanceBackgroundLoads();
  void RunStarts();
  void FlushBehaviourAdds();
  void ListBehaviour(Behaviour* b);
  void AddBehaviour(Behaviour* b);
  void UnlistBehaviour(Behaviour* b);
  void CompactLists();
  // Calls fn(b) for every listed behaviour in hook order. Behaviours added meanwhile join the
  // lists once the walk is over.
  template <class Fn>
  void ForEachBehaviour(Fn fn);
  void AddSystem(std::type_index type, std::unique_ptr<WorldSystem> s);
  SceneObject* FindInRoots(std::string_view path) const;
  // Prefab pools (prefab_pool.cpp).
  // A dormant build is inactive from its root's creation on (ReserveInstances).
  SceneObject* BuildInstance(const Prefab* prefab, Transform* parent, const Vector3* position,
                             const Quaternion* rotation, bool dormant = false);
  int PrefabIndex(const Prefab* prefab) const;
  SceneObject* ReuseObject(std::string_view name);
  void FinishRebuild(detail::PooledInstance& instance);
  void ParkDoomed(std::vector<SceneObject*>& doomed, std::vector<detail::PooledInstance*>& parking);
  void FreeParkedInstances();
  template <class Fn>
  void ForEachSystem(Fn fn);

  WorldConfig config_;
  Time time_;
  int64_t accumulatorTicks_ = 0;
  int64_t maxDeltaTicks_;
  Random random_;
  std::unique_ptr<LocalClock> clock_;
  std::unique_ptr<Scheduler> scheduler_;

  ObjectList objects_;  // creation order
  // The behaviours' hook order: one list per execution order, the lists by ascending order, each
  // in the order its behaviours were added (creation order). A behaviour stays under the order it
  // was added with.
  using HookList = StableList<Behaviour, detail::WorldListSlots::Hook>;
  struct HookBucket {
    int order;
    HookList list;
  };
  std::vector<HookBucket> hookBuckets_;
  std::vector<Behaviour*> pendingBehaviours_;  // created while the lists were being walked
  std::vector<Behaviour*> startQueue_;
  int iterating_ = 0;  // walks of the hook lists (and of the start queue) under way
  uint64_t nextCreationSeq_ = 1;

  int buildDepth_ = 0;
  std::vector<ValidationFinding> lastValidation_;
  std::vector<Component*> buildQueue_;

  struct TimedDestroy {
    Ref<SceneObject> object;
    int64_t atTicks;
  };
  std::vector<SceneObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  std::vector<TimedDestroy> timedDestroys_;
  // Lists a destroy pass works with, kept so a warm pass does not allocate (a nested pass, from a
  // hook that replaces the scene, uses lists of its own).
  struct DestroyScratch {
    std::vector<Component*> components;
    std::vector<SceneObject*> roots, doomed;
    std::vector<detail::PooledInstance*> parking;
  };
  DestroyScratch destroyScratch_;
  int destroyDepth_ = 0;

  // Each prefab stays where it was registered, so the pointers handed out stay good however
  // many are registered after them.
  std::vector<std::unique_ptr<Prefab>> prefabs_;
  // Per prefab (same index), its parked instances; every instance, live or parked, is owned here.
  std::vector<std::vector<detail::PooledInstance*>> parkedInstances_;
  std::vector<std::unique_ptr<detail::PooledInstance>> instances_;
  detail::PooledInstance* rebuilding_ = nullptr;  // the instance whose build is running
  struct SceneEntry {
    std::string name;
    SceneBuilder build;
  };
  std::vector<SceneEntry> scenes_;
  std::string activeScene_;
  std::string pendingSceneLoad_;
  std::vector<std::shared_ptr<AsyncLoad>> asyncLoads_;
  struct Listener {
    int id;
    SceneLoadedListener fn;
  };
  std::vector<Listener> sceneLoadedListeners_;
  int nextListenerId_ = 1;

  struct SystemEntry {
    std::type_index type;
    std::unique_ptr<WorldSystem> system;
  };
  std::vector<SystemEntry> systems_;  // sorted by order
  std::vector<SystemEntry> pendingSystems_;
  int systemsIterating_ = 0;

  bool quitRequested_ = false;
  bool quitNotified_ = false;
  std::vector<std::function<void()>> quitHooks_;
  bool tearingDown_ = false;
};

// ---- templates -----------------------------------------------------------------------------

template <class T>
std::vector<T*> World::FindAllOfKind(bool includeInactive) const {
  std::vector<T*> out;
  for (SceneObject* o : objects_) {
    if (o->destroyRequested() || (!includeInactive && !o->activeInHierarchy())) continue;
    o->GetComponents<T>(out);
  }
  return out;
}

template <class T>
T* World::FindFirstOfKind(bool includeInactive) const {
  for (SceneObject* o : objects_) {
    if (o->destroyRequested() || (!includeInactive && !o->activeInHierarchy())) continue;
    if (T* t = o->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
T* World::findSystem() const {
  for (const SystemEntry& e : systems_)
    if (e.type == std::type_index(typeid(T))) return static_cast<T*>(e.system.get());
  for (const SystemEntry& e : pendingSystems_)
    if (e.type == std::type_index(typeid(T))) return static_cast<T*>(e.system.get());
  return nullptr;
}

template <class T>
T& World::system() {
  if (T* s = findSystem<T>()) return *s;
  auto owned = std::make_unique<T>(*this);
  T* raw = owned.get();
  AddSystem(std::type_index(typeid(T)), std::move(owned));
  return *raw;
}

}  // namespace rw
