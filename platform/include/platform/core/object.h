#pragma once
// Scene objects, their transforms and components, and behaviours with their lifecycle.
//
// Lifecycle (locked in by the engine contract tests):
// - Creation (a scene build, a prefab, or AddComponent on a live object): for each component of
//   an object that is active in the hierarchy, in execution order, OnCreate then OnEnable (if
//   enabled). Components of inactive objects get OnCreate when the object first becomes active.
//   Inside a build (scene or prefab) the hooks run once the whole build exists, so fields filled
//   by the builder are in place.
// - OnStart runs once, just before the behaviour's first frame update: in the same frame for a
//   scene that has just been built, on the next frame for objects created mid-frame.
// - Deactivating an object calls OnDisable on its enabled components and stops its behaviours'
//   routines; reactivating calls OnEnable again. Disabling a behaviour calls OnDisable but leaves
//   its routines running.
// - Destroy marks the object; at the end of the frame (or after the delay) OnDisable and OnDestroy
//   run and the object leaves the world, after which every Ref to it reads as null. An object
//   marked for destruction gets no further OnCreate, OnEnable, OnStart or update hooks.

#include <new>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/inplace_function.h"
#include "platform/core/maths.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace rw {

class World;
class SceneObject;
class Transform;
class Collider;
class Validator;
template <class>
class ComponentRegistry;
struct Contact;
struct Time;
namespace detail {
struct PooledInstance;
struct WorldListSlots;
}

// Anything attached to one scene object.
class Component : public Object {
 public:
  ~Component() override;

  SceneObject& sceneObject() const { return *owner_; }
  Transform& transform() const;
  World& world() const;
  const std::string& name() const;
  bool CompareTag(std::string_view tag) const;
  const Time& time() const;

  // Components that can be switched off (behaviours, colliders, renderers, ...) honour this;
  // for the others it stays true.
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // Lower runs first among hooks of the same kind. Stores that others read in OnCreate run early.
  virtual int executionOrder() const { return 0; }

 protected:
  Component() = default;
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class World;
  friend class SceneObject;
  SceneObject* owner_ = nullptr;
  uint64_t creationSeq_ = 0;
  bool enabled_ = true;
  bool created_ = false;      // OnCreate has run
  bool enableCalled_ = false; // OnEnable has run without a matching OnDisable
  bool destroyRequested_ = false;
  // Where a registry of its kind (sound sources, renderers, ...) lists it; see ComponentRegistry.
  template <class>
  friend class ComponentRegistry;
  uint32_t registryIndex_ = 0xffffffffu;
};

// A component with frame hooks, routines and delayed calls: every game class is one.
class Behaviour : public Component {
 public:
  ~Behaviour() override;

  // Starts a routine; it runs at once up to its first wait. Starting on an inactive object is
  // refused with a log line and returns an empty handle.
  RoutineHandle StartRoutine(Routine routine);
  // Stops one routine; an empty or finished handle is a no-op. The handle is cleared.
  void StopRoutine(RoutineHandle& handle);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  using DelayedCall = InplaceFunction<void(), 48>;
  // Calls fn on the first frame at or after `delaySeconds` of scaled time from now (after the
  // frame updates); repeating calls then come every `rateSeconds`. Returns an id for CancelInvoke.
  uint32_t Invoke(DelayedCall fn, float delaySeconds);
  uint32_t InvokeRepeating(DelayedCall fn, float delaySeconds, float rateSeconds);
  void CancelInvoke();
  void CancelInvoke(uint32_t id);
  bool IsInvoking() const;

  bool started() const { return started_; }

  // Physics events. Sent to every behaviour on the collider's object and on the object of the
  // rigid body it is attached to, also while the behaviour is disabled.
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnContactBegin(const Contact&) {}
  virtual void OnContactStay(const Contact&) {}
  virtual void OnContactEnd(const Contact&) {}
  // The application is quitting (after the last frame).
  virtual void OnQuit() {}
  // States which scene-data fields the builder must fill (platform/core/validation.h). Reads only.
  virtual void Validate(Validator&) const {}

 protected:
  virtual void OnStart() {}
  // The default bodies tell the world the hook is not overridden, so it is skipped afterwards.
  virtual void OnUpdate() { wantsUpdate_ = false; }
  virtual void OnFixedUpdate() { wantsFixedUpdate_ = false; }
  virtual void OnLateUpdate() { wantsLateUpdate_ = false; }

 private:
  friend class World;
  friend class Scheduler;
  bool started_ = false;
  bool startQueued_ = false;
  // The scheduler's list of this behaviour's routines (slots, in start order) and the number of
  // its pending delayed calls, so stopping them costs what the behaviour has, not what the world
  // has.
  uint32_t firstRoutine_ = 0xffffffffu;
  uint32_t lastRoutine_ = 0xffffffffu;
  uint32_t pendingInvokes_ = 0;
  bool wantsUpdate_ = true;
  bool wantsFixedUpdate_ = true;
  bool wantsLateUpdate_ = true;
  // Where the world's hook lists hold it: the execution order it was listed under and its slot
  // in that order's list, so leaving costs nothing whatever the world's size.
  friend struct detail::WorldListSlots;
  int hookOrder_ = 0;
  uint32_t hookSlot_ = 0xffffffffu;
};

class Transform : public Component {
 public:
  // Local placement relative to the parent.
  Vector3 localPosition() const { return localPosition_; }
  Quaternion localRotation() const { return localRotation_; }
  Vector3 localScale() const { return localScale_; }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalPosition(Vector3 p);
  void setLocalRotation(Quaternion q);
  void setLocalScale(Vector3 s);
  void setLocalEulerAngles(Vector3 deg) { setLocalRotation(Quaternion::Euler(deg)); }

  // World placement. Scale is composed per axis (exact for uniform or axis-aligned scales).
  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 lossyScale() const;
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void setPosition(Vector3 p);
  void setRotation(Quaternion q);
  void setEulerAngles(Vector3 deg) { setRotation(Quaternion::Euler(deg)); }
  void SetPositionAndRotation(Vector3 p, Quaternion q);

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }

  // Moves in the given space: own axes by default, world axes when `world` is true.
  void Translate(Vector3 delta, bool worldSpace = false);
  void Rotate(Vector3 eulerDeg, bool worldSpace = false);
  void RotateAround(Vector3 point, Vector3 axis, float angleDeg);
  void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::up());

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(Vector3 world) const;
  Vector3 TransformVector(Vector3 local) const;
  Vector3 InverseTransformVector(Vector3 world) const;

  Transform* parent() const { return parent_; }
  // Re-parents; keeps the world placement when `worldPositionStays`, else the local one.
  // A null parent makes the object a root of its scene.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  Transform* root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_[static_cast<size_t>(i)]; }
  const std::vector<Transform*>& children() const { return children_; }
  // Keeps room for `count` children, so that a parent whose children come and go up to a known
  // bound (a board's pieces, a rack's balls) never grows its list in play.
  void ReserveChildren(size_t count) { children_.reserve(count); }
  // Finds a descendant by a path of child names joined with "/", inactive ones included.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* ancestor) const;
  int GetSiblingIndex() const;

  // Bumped whenever this transform's world placement may have changed (its own write or an
  // ancestor's): lets systems that mirror poses skip unchanged objects without comparing.
  uint32_t poseStamp() const { return poseStamp_; }

 private:
  friend class SceneObject;
  friend class World;
  void MarkDirty();
  void UpdateWorld() const;

  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
  uint32_t poseStamp_ = 1;
  mutable bool worldDirty_ = true;
  mutable Vector3 worldPosition_;
  mutable Quaternion worldRotation_;
  mutable Vector3 worldScale_ = Vector3::one();
};

class SceneObject final : public Object {
 public:
  ~SceneObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  // Tags default to "Untagged" and may change at run time.
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  // Collision layer, 0..31.
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool destroyRequested() const { return destroyRequested_; }
  bool persistent() const { return persistent_; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  World& world() const { return *world_; }

  // Adds a component. Outside a build its OnCreate and OnEnable run before this returns. While a
  // pooled prefab instance is rebuilt, a component of the same type from the object's previous
  // life lends its storage: it is destroyed and T is constructed afresh in its place.
  template <class T, class... Args>
  T* AddComponent(Args&&... args);

  template <class T>
  T* GetComponent() const;
  template <class T>
  void GetComponents(std::vector<T*>& out) const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  const std::vector<Component*>& components() const { return components_; }
  // The behaviours among the components, in the same order: event delivery walks these without
  // asking each component what it is.
  const std::vector<Behaviour*>& behaviours() const { return behaviours_; }
  // The object's path from its root, for log lines about content errors: "Rig/Hand/Pointer".
  std::string path() const;

 private:
  friend class World;
  friend class Transform;
  friend class Component;
  SceneObject(World& world, std::string name);
  void AttachComponent(Component* c, Behaviour* asBehaviour);
  // Storage of a spare component of exactly this type, its old self destroyed; null if none.
  void* TakeSpare(const std::type_info& type);

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyRequested_ = false;
  bool persistent_ = false;
  Transform transform_;
  std::vector<Component*> components_;  // transform_ first
  std::vector<Behaviour*> behaviours_;
  // Prefab pools (platform/core/prefab_pool.cpp): the instance this object was built in, and
  // while it is parked or being rebuilt, the components of its previous life.
  detail::PooledInstance* instance_ = nullptr;
  std::vector<Component*> spare_;
  bool parked_ = false;
  // Its slot in the world's list of objects (see World::objects()).
  friend struct detail::WorldListSlots;
  uint32_t worldSlot_ = 0xffffffffu;
};

// ---- templates -----------------------------------------------------------------------------

template <class T>
T* SceneObject::GetComponent() const {
  for (Component* c : components_)
    if (auto* t = dynamic_cast<T*>(c); t && !c->destroyRequested_) return t;
  return nullptr;
}

template <class T>
void SceneObject::GetComponents(std::vector<T*>& out) const {
  for (Component* c : components_)
    if (auto* t = dynamic_cast<T*>(c); t && !c->destroyRequested_) out.push_back(t);
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_.children())
    if (T* t = child->sceneObject().GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  GetComponents<T>(out);
  for (Transform* child : transform_.children())
    child->sceneObject().GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* SceneObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (T* c = t->sceneObject().GetComponent<T>()) return c;
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return owner_->GetComponentInParent<T>();
}

template <class T, class... Args>
T* SceneObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  void* storage = spare_.empty() ? nullptr : TakeSpare(typeid(T));
  T* c =
      storage ? new (storage) T(std::forward<Args>(args)...) : new T(std::forward<Args>(args)...);
  if constexpr (std::is_base_of_v<Behaviour, T>)
    AttachComponent(c, c);
  else
    AttachComponent(c, nullptr);
  return c;
}

}  // namespace rw
