// Prefab pools: instances are parked when destroyed and rebuilt by their prefab's builder on the
// parked storage (the contract is in world.h).
#include "prefab_pool.h"

#include <algorithm>
#include <functional>

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace rw {

using detail::PooledInstance;

int World::PrefabIndex(const Prefab* prefab) const {
  for (size_t i = 0; i < prefabs_.size(); ++i)
    if (prefabs_[i].get() == prefab) return static_cast<int>(i);
  return -1;  // not one of ours
}

int World::ParkedInstanceCount(const Prefab* prefab) const {
  const int index = PrefabIndex(prefab);
  return index < 0 ? 0 : static_cast<int>(parkedInstances_[static_cast<size_t>(index)].size());
}

void World::ReserveInstances(const Prefab* prefab, int count) {
  const int index = PrefabIndex(prefab);
  if (index < 0) {
    LogError("ReserveInstances: not a registered prefab");
    return;
  }
  int have = 0;
  for (const auto& instance : instances_)
    if (instance->prefab == index) ++have;
  if (have >= count) return;
  // The lists that hold them in play never grow either.
  parkedInstances_[static_cast<size_t>(index)].reserve(static_cast<size_t>(count));
  instances_.reserve(instances_.size() + static_cast<size_t>(count - have));
  for (; have < count; ++have) RequestDestroy(BuildInstance(prefab, nullptr, nullptr, nullptr, true));
}

SceneObject* World::BuildInstance(const Prefab* prefab, Transform* parent, const Vector3* position,
                                  const Quaternion* rotation, bool dormant) {
  PooledInstance* instance = nullptr;
  if (const int index = PrefabIndex(prefab); index >= 0) {
    auto& parked = parkedInstances_[static_cast<size_t>(index)];
    if (!parked.empty()) {
      instance = parked.back();
      parked.pop_back();
    } else {
      instances_.push_back(std::make_unique<PooledInstance>());
      instance = instances_.back().get();
      instance->prefab = index;
    }
    instance->taken = 0;
  }
  // A builder may instantiate other prefabs: each build records into its own instance.
  PooledInstance* outer = rebuilding_;
  rebuilding_ = instance;
  BeginBuild();
  SceneObject* root = prefab->cloneName.empty() ? CreateObject(prefab->name + "(Clone)", parent)
                                                : CreateObject(prefab->cloneName, parent);
  // Before it has a component, so that none of the build's hooks runs.
  if (dormant) root->SetActive(false);
  prefab->build(*root);
  if (position) root->transform().SetPositionAndRotation(*position, *rotation);
  // The creation hooks run inside the rebuild, so objects they create belong to the instance.
  EndBuild();
  rebuilding_ = outer;
  if (instance) FinishRebuild(*instance);
  return root;
}

SceneObject* World::ReuseObject(std::string_view name) {
  PooledInstance& instance = *rebuilding_;
  if (instance.taken >= instance.objects.size()) return nullptr;
  SceneObject* o = instance.objects[instance.taken++];
  // Every field as a new SceneObject has it; the string and list storage stays.
  o->parked_ = false;
  o->name_.assign(name);
  o->tag_.assign("Untagged");
  o->layer_ = 0;
  o->activeSelf_ = true;
  o->activeInHierarchy_ = true;
  o->destroyRequested_ = false;
  o->persistent_ = false;
  o->behaviours_.clear();  // emptied when it was parked; kept empty here for the record
  Transform& t = o->transform_;
  t.parent_ = nullptr;
  t.children_.clear();
  t.localPosition_ = Vector3::zero();
  t.localRotation_ = Quaternion::identity();
  t.localScale_ = Vector3::one();
  ++t.poseStamp_;  // it only ever moves on, so mirrors of the old pose see a change
  t.worldDirty_ = true;
  t.worldPosition_ = Vector3::zero();
  t.worldRotation_ = Quaternion::identity();
  t.worldScale_ = Vector3::one();
  t.creationSeq_ = 0;
  t.enabled_ = true;
  t.created_ = true;
  t.enableCalled_ = false;
  t.destroyRequested_ = false;
  return o;
}

void World::FinishRebuild(PooledInstance& instance) {
  // What the build did not take again: parked components of the objects it took, and parked
  // objects beyond the ones it took.
  for (size_t i = 0; i < instance.taken; ++i) {
    SceneObject* o = instance.objects[i];
    for (Component* c : o->spare_)
      delete c;
    o->spare_.clear();
  }
  for (size_t i = instance.taken; i < instance.objects.size(); ++i)
    delete instance.objects[i];
  instance.objects.resize(instance.taken);
}

void World::ParkDoomed(std::vector<SceneObject*>& doomed, std::vector<PooledInstance*>& parking) {
  parking.clear();
  for (SceneObject* o : doomed) {
    PooledInstance* instance = o->instance_;
    if (instance && instance->objects.front() == o) {
      instance->parking = true;
      parking.push_back(instance);
    }
  }
  // Children before parents, as when they are freed.
  for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) {
    SceneObject* o = *it;
    PooledInstance* instance = o->instance_;
    if (!instance || !instance->parking) {
      if (instance) {
        // Destroyed on its own, before its instance: the instance is one object short.
        auto& list = instance->objects;
        list.erase(std::find(list.begin(), list.end(), o));
      }
      delete o;
      continue;
    }
    // Every Ref to the object and its components reads as null from now on, as after a free.
    o->parked_ = true;
    o->Reissue();
    o->transform_.Reissue();
    for (size_t i = 1; i < o->components_.size(); ++i) {
      Component* c = o->components_[i];
      c->Reissue();
      o->spare_.push_back(c);
    }
    o->components_.resize(1);
    o->behaviours_.clear();
    // Links to freed foreign children or a surviving parent must not outlive the pass.
    o->transform_.parent_ = nullptr;
    o->transform_.children_.clear();
  }
  for (PooledInstance* instance : parking) {
    // Objects that left the instance's hierarchy before it was destroyed live on as ordinary
    // objects.
    std::erase_if(instance->objects, [](SceneObject* o) {
      if (o->parked_) return false;
      o->instance_ = nullptr;
      return true;
    });
    instance->parking = false;
    parkedInstances_[static_cast<size_t>(instance->prefab)].push_back(instance);
  }
}

void World::FreeParkedInstances() {
  for (auto& parked : parkedInstances_) {
    for (PooledInstance* instance : parked) {
      for (SceneObject* o : instance->objects)
        delete o;
      instance->objects.clear();
      instance->prefab = -1;
    }
    parked.clear();
  }
  std::erase_if(instances_, [](const std::unique_ptr<PooledInstance>& i) { return i->prefab < 0; });
}

}  // namespace rw
