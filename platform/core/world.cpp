#include "platform/core/world.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "prefab_pool.h"
#include "scheduler.h"

namespace rw {

namespace {

bool RunsBefore(const Component* a, const Component* b) {
  const int oa = a->executionOrder(), ob = b->executionOrder();
  if (oa != ob) return oa < ob;
  return false;
}

// A stable sort that never allocates (std::stable_sort takes a temporary buffer): binary
// insertion, linear on the nearly sorted lists the world sorts (creation order, mostly one
// execution order).
template <class T, class Less>
void StableSortInPlace(std::vector<T>& items, Less less) {
  for (auto it = items.begin(); it != items.end(); ++it) {
    const auto at = std::upper_bound(items.begin(), it, *it, less);
    if (at != it) std::rotate(at, it, it + 1);
  }
}

}  // namespace

World::World(WorldConfig config)
    : config_(config),
      maxDeltaTicks_(SecondsToTicks(config.maxDeltaSeconds)),
      random_(config.randomSeed),
      clock_(MakeSystemClock()),
      scheduler_(std::make_unique<Scheduler>(*this)) {
  setFixedDeltaTime(config.fixedStepSeconds);
  objects_.reserve(1024);
  startQueue_.reserve(256);
  destroyQueue_.reserve(64);
}

World::~World() {
  tearingDown_ = true;
  // Destroy hooks may create objects; a few rounds clear those too.
  for (int round = 0; round < 4 && !objects_.empty(); ++round) {
    for (SceneObject* o : objects_)
      if (!o->transform().parent()) RequestDestroy(o);
    ProcessDestroys();
  }
  FreeParkedInstances();
  systems_.clear();
  scheduler_.reset();
}

size_t World::runningRoutineCount() const { return scheduler_->runningCount(); }

void World::ReserveRoutines(size_t routines) { scheduler_->Reserve(routines, routines); }

// ---- objects --------------------------------------------------------------------------------

SceneObject* World::CreateObject(std::string_view name, Transform* parent) {
  // Inside a pooled prefab's build the next parked object of the instance serves, if any.
  SceneObject* o = rebuilding_ ? ReuseObject(name) : nullptr;
  if (!o) {
    o = new SceneObject(*this, std::string(name));
    if (rebuilding_) {
      rebuilding_->objects.push_back(o);
      rebuilding_->taken = rebuilding_->objects.size();
      o->instance_ = rebuilding_;
    }
  }
  objects_.Append(o);
  if (parent) o->transform().SetParent(parent, false);
  return o;
}

void World::Destroy(SceneObject* object, float delaySeconds) {
  if (!object) return;
  if (delaySeconds > 0) {
    timedDestroys_.push_back({Ref<SceneObject>(object), time_.timeTicks + SecondsToTicks(delaySeconds)});
    return;
  }
  RequestDestroy(object);
}

void World::Destroy(Component* component) {
  // A component of an object already marked goes with its object.
  if (!component || component->destroyRequested_ || component->sceneObject().destroyRequested())
    return;
  if (component == &component->sceneObject().transform()) {
    LogError("A transform cannot be destroyed on its own: destroy ",
             component->sceneObject().path(), " instead");
    return;
  }
  component->destroyRequested_ = true;
  componentDestroyQueue_.push_back(component);
}

void World::MarkPersistent(SceneObject* object) {
  if (!object) return;
  object->transform().root()->sceneObject().persistent_ = true;
}

SceneObject* World::FindInRoots(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (SceneObject* o : objects_) {
    if (o->transform().parent() || o->name() != rootName) continue;
    if (!o->activeInHierarchy() || o->destroyRequested()) continue;
    if (slash == std::string_view::npos) return o;
    Transform* t = o->transform().Find(path.substr(slash + 1));
    if (t && t->sceneObject().activeInHierarchy()) return &t->sceneObject();
  }
  return nullptr;
}

SceneObject* World::Find(std::string_view name) const {
  if (name.find('/') != std::string_view::npos) return FindInRoots(name);
  for (SceneObject* o : objects_)
    if (o->name() == name && o->activeInHierarchy() && !o->destroyRequested()) return o;
  return nullptr;
}

SceneObject* World::FindWithTag(std::string_view tag) const {
  for (SceneObject* o : objects_)
    if (o->CompareTag(tag) && o->activeInHierarchy() && !o->destroyRequested()) return o;
  return nullptr;
}

std::vector<SceneObject*> World::FindAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (SceneObject* o : objects_)
    if (o->CompareTag(tag) && o->activeInHierarchy() && !o->destroyRequested()) out.push_back(o);
  return out;
}

// ---- components and lifecycle ---------------------------------------------------------------

void World::ComponentAttached(Component* c) {
  c->creationSeq_ = nextCreationSeq_++;
  if (auto* b = dynamic_cast<Behaviour*>(c)) AddBehaviour(b);
  if (buildDepth_ > 0) {
    buildQueue_.push_back(c);
    return;
  }
  SceneObject& o = c->sceneObject();
  if (o.activeInHierarchy() && !o.destroyRequested()) CreateAndEnable(c);
}

void World::CreateAndEnable(Component* c) {
  SceneObject& o = c->sceneObject();
  if (c->destroyRequested_ || o.destroyRequested()) return;
  if (!c->created_) {
    c->created_ = true;
    c->OnCreate();
  }
  if (c->enabled_ && o.activeInHierarchy() && !o.destroyRequested() && !c->destroyRequested_)
    EnableComponent(c);
}

void World::EnableComponent(Component* c) {
  if (c->enableCalled_) return;
  c->enableCalled_ = true;
  c->OnEnable();
  if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->started_ && !b->startQueued_) {
    b->startQueued_ = true;
    startQueue_.push_back(b);
  }
}

void World::DisableComponent(Component* c) {
  if (!c->enableCalled_) return;
  c->enableCalled_ = false;
  c->OnDisable();
}

void World::RunCreateHooks(std::vector<Component*>& batch) {
  StableSortInPlace(batch, RunsBefore);
  for (Component* c : batch) {
    SceneObject& o = c->sceneObject();
    if (o.activeInHierarchy()) CreateAndEnable(c);
  }
}

void World::BeginBuild() { ++buildDepth_; }

void World::EndBuild() {
  if (buildDepth_ == 0) return;
  if (--buildDepth_ > 0) return;
  std::vector<Component*> batch;
  batch.swap(buildQueue_);
  RunCreateHooks(batch);
  // Hooks of this batch may have built more (and so queued more) outside any build: none are
  // left, because the depth is 0 and new components ran their hooks at once.
  if (buildQueue_.capacity() < batch.capacity()) {
    batch.clear();
    buildQueue_.swap(batch);
  }
}

void World::ObjectActivated(SceneObject* o) {
  const auto& comps = o->components_;
  for (size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i];
    if (o->destroyRequested() || !o->activeInHierarchy()) return;
    if (!c->created_) {
      // Components still waiting for their build's end get their hooks there.
      if (buildDepth_ > 0) continue;
      CreateAndEnable(c);
    } else if (c->enabled_ && !c->destroyRequested_) {
      EnableComponent(c);
    }
  }
}

void World::ObjectDeactivated(SceneObject* o) {
  const auto& comps = o->components_;
  for (size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i];
    DisableComponent(c);
    if (auto* b = dynamic_cast<Behaviour*>(c)) scheduler_->StopAll(b);
  }
}

void World::SetHierarchyActive(SceneObject* o, bool parentActive) {
  const bool active = parentActive && o->activeSelf_;
  if (active == o->activeInHierarchy_) return;
  o->activeInHierarchy_ = active;
  if (active)
    ObjectActivated(o);
  else
    ObjectDeactivated(o);
  const auto& children = o->transform().children_;
  for (size_t i = 0; i < children.size(); ++i)
    SetHierarchyActive(&children[i]->sceneObject(), o->activeInHierarchy_);
}

void World::AddBehaviour(Behaviour* b) {
  if (iterating_ > 0) {
    pendingBehaviours_.push_back(b);
    return;
  }
  ListBehaviour(b);
}

void World::ListBehaviour(Behaviour* b) {
  // Appending to its order's list keeps equal orders in creation order; a new order gets its list
  // in place among the (few) others.
  const int order = b->executionOrder();
  auto at = std::lower_bound(hookBuckets_.begin(), hookBuckets_.end(), order,
                             [](const HookBucket& k, int o) { return k.order < o; });
  if (at == hookBuckets_.end() || at->order != order) at = hookBuckets_.insert(at, {order, {}});
  b->hookOrder_ = order;
  at->list.Append(b);
}

void World::UnlistBehaviour(Behaviour* b) {
  if (b->hookSlot_ == HookList::kNoSlot) return;
  auto at = std::lower_bound(hookBuckets_.begin(), hookBuckets_.end(), b->hookOrder_,
                             [](const HookBucket& k, int o) { return k.order < o; });
  at->list.Remove(b);
}

void World::FlushBehaviourAdds() {
  if (iterating_ > 0 || pendingBehaviours_.empty()) return;
  for (size_t i = 0; i < pendingBehaviours_.size(); ++i) ListBehaviour(pendingBehaviours_[i]);
  pendingBehaviours_.clear();
}

template <class Fn>
void World::ForEachBehaviour(Fn fn) {
  // By position: nothing is added to the lists during the walk (additions wait in
  // pendingBehaviours_) and nothing compacts them, so every position stays put.
  ++iterating_;
  for (size_t k = 0; k < hookBuckets_.size(); ++k) {
    const HookList& list = hookBuckets_[k].list;
    for (size_t i = 0; i < list.slotCount(); ++i)
      if (Behaviour* b = list.slot(i)) fn(b);
  }
  --iterating_;
  FlushBehaviourAdds();
}

void World::CompactLists() {
  if (iterating_ > 0 || destroyDepth_ > 0) return;
  objects_.CompactIfSparse();
  for (HookBucket& k : hookBuckets_) k.list.CompactIfSparse();
}

// ---- destruction ----------------------------------------------------------------------------

void World::RequestDestroy(SceneObject* o) {
  if (o->destroyRequested_) return;
  // The whole subtree stops counting at once: finds skip it and no hook but the destroy ones run.
  struct Mark {
    static void Apply(SceneObject* x) {
      x->destroyRequested_ = true;
      for (Transform* c : x->transform().children_) Apply(&c->sceneObject());
    }
  };
  Mark::Apply(o);
  destroyQueue_.push_back(o);
}

namespace {
void CollectSubtree(SceneObject* o, std::vector<SceneObject*>& out) {
  out.push_back(o);
  for (Transform* c : o->transform().children()) CollectSubtree(&c->sceneObject(), out);
}
}  // namespace

void World::RemoveComponent(Component* c) {
  DisableComponent(c);
  if (auto* b = dynamic_cast<Behaviour*>(c)) {
    scheduler_->StopAll(b);
    scheduler_->CancelInvokes(b);
  }
  if (c->created_) c->OnDestroy();
}

void World::ProcessDestroys() {
  // Timed destroys that are due join this frame's.
  for (size_t i = 0; i < timedDestroys_.size();) {
    if (time_.timeTicks >= timedDestroys_[i].atTicks || tearingDown_) {
      if (SceneObject* o = timedDestroys_[i].object.get()) RequestDestroy(o);
      timedDestroys_[i] = std::move(timedDestroys_.back());
      timedDestroys_.pop_back();
    } else {
      ++i;
    }
  }

  DestroyScratch nested;
  DestroyScratch& scratch = destroyDepth_++ == 0 ? destroyScratch_ : nested;
  auto& deadComponents = scratch.components;
  auto& roots = scratch.roots;
  auto& doomed = scratch.doomed;
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    // Swapping with the cleared scratch lists keeps both lists' storage from pass to pass.
    deadComponents.clear();
    deadComponents.swap(componentDestroyQueue_);
    for (Component* c : deadComponents) {
      if (c->sceneObject().destroyRequested()) continue;  // goes with its object below
      RemoveComponent(c);
    }

    roots.clear();
    roots.swap(destroyQueue_);
    doomed.clear();
    for (SceneObject* o : roots) CollectSubtree(o, doomed);
    // Disable hooks first (parents before children), then destroy hooks, as one pass over the
    // subtree, so a destroy hook still finds its siblings in place.
    for (SceneObject* o : doomed)
      for (Component* c : o->components_) {
        DisableComponent(c);
        if (auto* b = dynamic_cast<Behaviour*>(c)) {
          scheduler_->StopAll(b);
          scheduler_->CancelInvokes(b);
        }
      }
    for (SceneObject* o : doomed)
      for (Component* c : o->components_)
        if (c->created_ && c != &o->transform()) c->OnDestroy();
    for (SceneObject* o : doomed)
      ForEachSystem([o](WorldSystem& sys) { sys.ObjectRemoved(*o); });

    // Drop every list entry before anything is freed. The object and hook lists let each entry
    // go from its own slot, so this costs what is destroyed; the start, pending and build queues
    // are short-lived and walked only when one of the dead is in them.
    bool queuedToStart = false;
    for (SceneObject* o : doomed) {
      objects_.Remove(o);
      for (Behaviour* b : o->behaviours_) {
        UnlistBehaviour(b);
        queuedToStart |= b->startQueued_;
      }
    }
    for (Component* c : deadComponents) {
      if (c->sceneObject().destroyRequested()) continue;
      if (auto* b = dynamic_cast<Behaviour*>(c)) {
        UnlistBehaviour(b);
        queuedToStart |= b->startQueued_;
      }
    }
    auto deadBehaviour = [](const Behaviour* b) {
      return b->sceneObject().destroyRequested() || b->destroyRequested_;
    };
    if (queuedToStart)
      startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(), deadBehaviour),
                        startQueue_.end());
    if (!pendingBehaviours_.empty())
      pendingBehaviours_.erase(
          std::remove_if(pendingBehaviours_.begin(), pendingBehaviours_.end(), deadBehaviour),
          pendingBehaviours_.end());
    if (!buildQueue_.empty())
      buildQueue_.erase(std::remove_if(buildQueue_.begin(), buildQueue_.end(),
                                       [](const Component* c) {
                                         return c->sceneObject().destroyRequested() ||
                                                c->destroyRequested_;
                                       }),
                        buildQueue_.end());

    for (Component* c : deadComponents) {
      if (c->sceneObject().destroyRequested()) continue;
      auto& list = c->sceneObject().components_;
      list.erase(std::find(list.begin(), list.end(), c));
      auto& behaviours = c->sceneObject().behaviours_;
      behaviours.erase(std::remove(behaviours.begin(), behaviours.end(), c), behaviours.end());
      delete c;
    }
    for (SceneObject* o : roots) {
      if (Transform* p = o->transform().parent()) {
        auto& siblings = p->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), &o->transform()));
        o->transform().parent_ = nullptr;
      }
    }
    // Children are freed (or parked, for pooled prefab instances) before their parents so no
    // transform outlives its parent.
    ParkDoomed(doomed, scratch.parking);
  }
  --destroyDepth_;
  CompactLists();
}

// ---- prefabs --------------------------------------------------------------------------------

void World::RegisterPrefab(std::string name, PrefabBuilder build) {
  for (auto& p : prefabs_)
    if (p->name == name) {
      p->build = std::move(build);
      return;
    }
  std::string cloneName = name + "(Clone)";
  prefabs_.push_back(
      std::make_unique<Prefab>(Prefab{std::move(name), std::move(build), std::move(cloneName)}));
  parkedInstances_.emplace_back();
}

const Prefab* World::FindPrefab(std::string_view name) const {
  for (const auto& p : prefabs_)
    if (p->name == name) return p.get();
  return nullptr;
}

SceneObject* World::Instantiate(const Prefab* prefab, Vector3 position, Quaternion rotation) {
  if (!prefab) {
    LogError("Instantiate: no prefab given");
    return nullptr;
  }
  return BuildInstance(prefab, nullptr, &position, &rotation);
}

SceneObject* World::Instantiate(const Prefab* prefab, Transform* parent) {
  if (!prefab) {
    LogError("Instantiate: no prefab given");
    return nullptr;
  }
  return BuildInstance(prefab, parent, nullptr, nullptr);
}

SceneObject* World::Instantiate(std::string_view prefab, Vector3 position, Quaternion rotation) {
  const Prefab* p = FindPrefab(prefab);
  if (!p) {
    LogError("Unknown prefab \"", prefab, "\"");
    return nullptr;
  }
  return Instantiate(p, position, rotation);
}

// ---- scenes ---------------------------------------------------------------------------------

void World::RegisterScene(std::string name, SceneBuilder build) {
  for (SceneEntry& e : scenes_)
    if (e.name == name) {
      e.build = std::move(build);
      return;
    }
  scenes_.push_back({std::move(name), std::move(build)});
}

bool World::HasScene(std::string_view name) const {
  for (const SceneEntry& e : scenes_)
    if (e.name == name) return true;
  return false;
}

std::vector<std::string> World::SceneNames() const {
  std::vector<std::string> names;
  names.reserve(scenes_.size());
  for (const SceneEntry& e : scenes_)
    names.push_back(e.name);
  return names;
}

void World::LoadScene(std::string_view name) {
  if (!HasScene(name)) {
    LogError("Scene \"", name, "\" is not registered; staying in \"", activeScene_, "\"");
    return;
  }
  pendingSceneLoad_ = std::string(name);
}

void World::LoadSceneNow(std::string_view name) {
  if (!HasScene(name)) {
    LogError("Scene \"", name, "\" is not registered; staying in \"", activeScene_, "\"");
    return;
  }
  if (iterating_ > 0 || systemsIterating_ > 0) {
    // Replacing the scene under a running hook would free the object that runs it.
    LogWarning("LoadSceneNow called from a frame hook; \"", name, "\" loads at the end of the frame");
    pendingSceneLoad_ = std::string(name);
    return;
  }
  ReplaceScene(std::string(name));
}

std::shared_ptr<AsyncLoad> World::LoadSceneAsync(std::string_view name) {
  auto op = std::make_shared<AsyncLoad>();
  op->sceneName = std::string(name);
  if (!HasScene(name)) {
    // The operation never completes; the log names the missing scene.
    LogError("Scene \"", name, "\" is not registered; the background load cannot finish");
    return op;
  }
  asyncLoads_.push_back(op);
  return op;
}

int World::AddSceneLoadedListener(SceneLoadedListener listener) {
  const int id = nextListenerId_++;
  sceneLoadedListeners_.push_back({id, std::move(listener)});
  return id;
}

void World::RemoveSceneLoadedListener(int id) {
  for (Listener& l : sceneLoadedListeners_)
    if (l.id == id) l.fn = nullptr;
}

void World::ReplaceScene(const std::string& name) {
  for (SceneObject* o : objects_)
    if (!o->transform().parent() && !o->persistent_) RequestDestroy(o);
  ProcessDestroys();
  // Parked instances hold the old scene's assets; the new scene warms its own.
  FreeParkedInstances();
  BuildScene(name);
}

void World::BuildScene(const std::string& name) {
  activeScene_ = name;
  for (const SceneEntry& e : scenes_) {
    if (e.name != name) continue;
    // The builder may register further scenes; keep a copy of the function it runs.
    SceneBuilder build = e.build;
    BeginBuild();
    build(*this);
    EndBuild();
#ifndef NDEBUG
    ValidateLoadedScene();
#endif
    break;
  }
  // Listeners may add or remove listeners: walk by index over a stable snapshot size.
  const size_t n = sceneLoadedListeners_.size();
  for (size_t i = 0; i < n; ++i)
    if (sceneLoadedListeners_[i].fn) {
      SceneLoadedListener fn = sceneLoadedListeners_[i].fn;
      fn(name);
    }
  sceneLoadedListeners_.erase(
      std::remove_if(sceneLoadedListeners_.begin(), sceneLoadedListeners_.end(),
                     [](const Listener& l) { return !l.fn; }),
      sceneLoadedListeners_.end());
}

const std::vector<ValidationFinding>& World::ValidateLoadedScene() {
  Validator v;
  for (SceneObject* o : objects_) {
    if (o->transform().root()->sceneObject().persistent_ || o->destroyRequested_) continue;
    for (Component* c : o->components_) {
      auto* b = dynamic_cast<Behaviour*>(c);
      if (!b) continue;
      v.Begin(*b);
      b->Validate(v);
    }
  }
  lastValidation_ = v.findings();
  for (const ValidationFinding& f : lastValidation_)
    LogError("Scene \"", activeScene_, "\": ", f.objectPath, " (", f.component, "): ", f.field,
             " ", f.problem);
  return lastValidation_;
}

void World::AdvanceBackgroundLoads() {
  if (asyncLoads_.empty()) return;
  // One load activates at a time, the oldest first.
  std::shared_ptr<AsyncLoad> op = asyncLoads_.front();
  if (op->progress >= 0.9f && op->allowSceneActivation) {
    asyncLoads_.erase(asyncLoads_.begin());
    ReplaceScene(op->sceneName);
    op->progress = 1;
    op->isDone = true;
    if (op->completed) op->completed();
    return;
  }
  for (auto& l : asyncLoads_) l->progress = std::min(0.9f, l->progress + 0.3f);
  if (op->progress > 0.89f) op->progress = 0.9f;
}

// ---- time and frame -------------------------------------------------------------------------

void World::setTimeScale(float scale) { time_.timeScale = scale > 0 ? scale : 0; }

void World::setFixedDeltaTime(double seconds) {
  time_.fixedStepTicks = std::max<int64_t>(1, SecondsToTicks(seconds));
  time_.fixedDeltaTime = static_cast<float>(TicksToSeconds(time_.fixedStepTicks));
}

void World::RunStarts() {
  if (startQueue_.empty()) return;
  StableSortInPlace(startQueue_, [](const Behaviour* a, const Behaviour* b) {
    if (a->executionOrder() != b->executionOrder())
      return a->executionOrder() < b->executionOrder();
    return a->creationSeq_ < b->creationSeq_;
  });
  // Behaviours that are enabled by these starts wait for the next frame. The walk counts as one
  // over the hook lists: behaviours made meanwhile join them afterwards, and a scene loaded at once
  // from a start hook replaces this one at the end of the frame, not under the walk.
  const size_t n = startQueue_.size();
  ++iterating_;
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = startQueue_[i];
    if (!b) continue;
    b->startQueued_ = false;
    startQueue_[i] = nullptr;
    if (b->started_ || !b->isActiveAndEnabled() || b->sceneObject().destroyRequested()) continue;
    b->started_ = true;
    b->OnStart();
  }
  --iterating_;
  startQueue_.erase(std::remove(startQueue_.begin(), startQueue_.end(), nullptr),
                    startQueue_.end());
}

namespace {
inline bool Runs(const Behaviour* b) {
  return b->started() && b->isActiveAndEnabled() && !b->sceneObject().destroyRequested();
}
}  // namespace

void World::RunFrame(int64_t unscaledTicks) {
  if (unscaledTicks < 0) unscaledTicks = 0;
  // 1. time and input
  const int64_t scaled = std::min<int64_t>(
      maxDeltaTicks_,
      static_cast<int64_t>(std::llround(static_cast<double>(unscaledTicks) * time_.timeScale)));
  ++time_.frameCount;
  time_.unscaledTimeTicks += unscaledTicks;
  time_.timeTicks += scaled;
  time_.unscaledDeltaTime = static_cast<float>(TicksToSeconds(unscaledTicks));
  time_.unscaledTime = static_cast<float>(TicksToSeconds(time_.unscaledTimeTicks));
  time_.realtimeSinceStartup = time_.unscaledTime;
  const float frameDelta = static_cast<float>(TicksToSeconds(scaled));
  const float frameTime = static_cast<float>(TicksToSeconds(time_.timeTicks));
  time_.deltaTime = frameDelta;
  time_.time = frameTime;
  ForEachSystem([this](WorldSystem& sys) { sys.Input(*this); });

  // 2. background scene activation; 3. starts
  AdvanceBackgroundLoads();
  RunStarts();
  FlushBehaviourAdds();

  // 4. fixed steps
  accumulatorTicks_ += scaled;
  int steps = 0;
  while (accumulatorTicks_ >= time_.fixedStepTicks) {
    if (steps == kMaxFixedStepsPerFrame) {
      accumulatorTicks_ = 0;  // give up on catching up rather than spiral
      break;
    }
    ++steps;
    accumulatorTicks_ -= time_.fixedStepTicks;
    time_.fixedTimeTicks += time_.fixedStepTicks;
    ++time_.fixedStepCount;
    time_.fixedTime = static_cast<float>(TicksToSeconds(time_.fixedTimeTicks));
    time_.inFixedStep = true;
    time_.deltaTime = time_.fixedDeltaTime;
    time_.time = time_.fixedTime;
    ForEachBehaviour([](Behaviour* b) {
      if (b->wantsFixedUpdate_ && Runs(b)) b->OnFixedUpdate();
    });
    scheduler_->RunFixedStepWaiters();
    ForEachSystem([this](WorldSystem& sys) { sys.FixedStep(*this); });
    time_.inFixedStep = false;
    time_.deltaTime = frameDelta;
    time_.time = frameTime;
  }

  // 5. updates, delayed calls, routines
  ForEachBehaviour([](Behaviour* b) {
    if (b->wantsUpdate_ && Runs(b)) b->OnUpdate();
  });
  scheduler_->RunDueInvokes();
  scheduler_->RunFrameWaiters();

  // 6. presentation advances, late updates
  ForEachSystem([this](WorldSystem& sys) { sys.AfterUpdate(*this); });
  ForEachBehaviour([](Behaviour* b) {
    if (b->wantsLateUpdate_ && Runs(b)) b->OnLateUpdate();
  });

  // 7. render, end of frame
  ForEachSystem([this](WorldSystem& sys) { sys.Render(*this); });
  scheduler_->RunEndOfFrameWaiters();

  // 8. destroys, immediate scene load
  ProcessDestroys();
  if (!pendingSceneLoad_.empty()) {
    std::string name;
    name.swap(pendingSceneLoad_);
    ReplaceScene(name);
  }
}

void World::NotifyQuit() {
  if (quitNotified_) return;
  quitNotified_ = true;
  for (auto& hook : quitHooks_) hook();
  ForEachBehaviour([](Behaviour* b) {
    if (!b->sceneObject().destroyRequested()) b->OnQuit();
  });
}

template <class Fn>
void World::ForEachSystem(Fn fn) {
  ++systemsIterating_;
  for (size_t i = 0; i < systems_.size(); ++i) fn(*systems_[i].system);
  --systemsIterating_;
  if (systemsIterating_ == 0 && !pendingSystems_.empty()) {
    std::vector<SystemEntry> pending;
    pending.swap(pendingSystems_);
    for (SystemEntry& e : pending) AddSystem(e.type, std::move(e.system));
  }
}

void World::AddSystem(std::type_index type, std::unique_ptr<WorldSystem> s) {
  if (systemsIterating_ > 0) {
    // Created by another system mid-phase: it joins once that phase is over.
    pendingSystems_.push_back(SystemEntry{type, std::move(s)});
    return;
  }
  const int order = s->order();
  auto at = std::upper_bound(systems_.begin(), systems_.end(), order,
                             [](int o, const SystemEntry& e) { return o < e.system->order(); });
  systems_.insert(at, SystemEntry{type, std::move(s)});
}

}  // namespace rw
