/*
 * Ties scene objects, their components and their transforms together. A component reaches its
 * world through the object that owns it, and a behaviour passes its routines and delayed calls to
 * the world's scheduler. A transform stores its local pose and caches the world pose: setters mark
 * the subtree dirty, and the next read recomputes from the parents down. SetActive and SetParent
 * both leave it to World::SetHierarchyActive to apply the resulting active state.
 */
#include "platform/core/object.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "scheduler.h"

namespace rw {

// ---- Component ------------------------------------------------------------------------------

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }
const std::string& Component::name() const { return owner_->name(); }
bool Component::CompareTag(std::string_view tag) const { return owner_->CompareTag(tag); }
const Time& Component::time() const { return owner_->world().time(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && owner_->activeInHierarchy() && !destroyRequested_;
}

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  // Stored before the early return, so a change made while the object is inactive or the component
  // not yet created is kept, even though the world is not told of it here.
  enabled_ = on;
  if (!owner_->activeInHierarchy() || !created_ || destroyRequested_ ||
      owner_->destroyRequested())
    return;
  if (on)
    owner_->world().EnableComponent(this);
  else
    owner_->world().DisableComponent(this);
}

// ---- Behaviour ------------------------------------------------------------------------------

Behaviour::~Behaviour() = default;

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  SceneObject& o = sceneObject();
  // Only the object's state counts here; the behaviour's own enabled flag is not looked at.
  // Release comes after this check, so a refused routine is never handed to the scheduler.
  if (!o.activeInHierarchy() || o.destroyRequested()) {
    LogWarning("Routine not started: ", o.path(), " is inactive");
    return {};
  }
  return world().scheduler().Start(this, routine.Release());
}

// Clears the caller's handle as well; the const overload leaves it as it was.
void Behaviour::StopRoutine(RoutineHandle& handle) {
  world().scheduler().Stop(handle);
  handle = {};
}

void Behaviour::StopRoutine(const RoutineHandle& handle) { world().scheduler().Stop(handle); }

void Behaviour::StopAllRoutines() { world().scheduler().StopAll(this); }

uint32_t Behaviour::Invoke(DelayedCall fn, float delaySeconds) {
  // The final 0 is the repeat interval and means a single call.
  return world().scheduler().Invoke(this, std::move(fn), SecondsToTicks(delaySeconds), 0);
}

uint32_t Behaviour::InvokeRepeating(DelayedCall fn, float delaySeconds, float rateSeconds) {
  // A repeat rate of zero would fire every frame for ever; treat it as a single call.
  return world().scheduler().Invoke(this, std::move(fn), SecondsToTicks(delaySeconds),
                                    rateSeconds > 0 ? SecondsToTicks(rateSeconds) : 0);
}

void Behaviour::CancelInvoke() { world().scheduler().CancelInvokes(this); }
void Behaviour::CancelInvoke(uint32_t id) { world().scheduler().CancelInvoke(this, id); }
bool Behaviour::IsInvoking() const { return world().scheduler().IsInvoking(this); }

// ---- Transform ------------------------------------------------------------------------------

void Transform::MarkDirty() {
  // Invariant: a dirty transform's whole subtree is dirty, so the walk can stop there.
  // A dirty transform has been bumped since its pose was last read, and so has its subtree.
  if (worldDirty_) return;
  // Several setters in a row with no read between them bump the stamp once, so it shows that the
  // pose changed, not how often.
  ++poseStamp_;
  worldDirty_ = true;
  for (Transform* c : children_) c->MarkDirty();
}

void Transform::UpdateWorld() const {
  // A clean transform has clean ancestors, because marking an ancestor dirty would have reached
  // this one, so there is no need to look further up.
  if (!worldDirty_) return;
  if (parent_) {
    parent_->UpdateWorld();
    worldRotation_ = (parent_->worldRotation_ * localRotation_).normalized();
    // Scales multiply axis by axis, which cannot express the skew of a rotated child under an
    // uneven parent scale.
    worldScale_ = Vector3::Scale(parent_->worldScale_, localScale_);
    // A parent at x = 10 with scale 2 and no rotation puts a child with local x = 1 at 12.
    worldPosition_ = parent_->worldPosition_ +
                     parent_->worldRotation_ * Vector3::Scale(parent_->worldScale_, localPosition_);
  } else {
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
    worldPosition_ = localPosition_;
  }
  worldDirty_ = false;
}

void Transform::setLocalPosition(Vector3 p) {
  localPosition_ = p;
  MarkDirty();
}
void Transform::setLocalRotation(Quaternion q) {
  localRotation_ = q.normalized();
  MarkDirty();
}
void Transform::setLocalScale(Vector3 s) {
  localScale_ = s;
  MarkDirty();
}

Vector3 Transform::position() const {
  UpdateWorld();
  return worldPosition_;
}
Quaternion Transform::rotation() const {
  UpdateWorld();
  return worldRotation_;
}
Vector3 Transform::lossyScale() const {
  UpdateWorld();
  return worldScale_;
}

void Transform::setPosition(Vector3 p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  MarkDirty();
}

void Transform::setRotation(Quaternion q) {
  localRotation_ =
      parent_ ? (Quaternion::Inverse(parent_->rotation()) * q).normalized() : q.normalized();
  MarkDirty();
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  setPosition(p);
  // The position just set survives this, since a transform's own rotation plays no part in its
  // world position.
  setRotation(q);
}

void Transform::Translate(Vector3 delta, bool worldSpace) {
  // A local delta is turned by the rotation but not scaled, so the distance moved is the length of
  // delta in world units.
  setPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::Rotate(Vector3 eulerDeg, bool worldSpace) {
  const Quaternion r = Quaternion::Euler(eulerDeg);
  // Multiplying on the left turns about the world axes, on the right about the transform's own.
  if (worldSpace)
    setRotation(r * rotation());
  else
    setLocalRotation(localRotation_ * r);
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angleDeg) {
  const Quaternion r = Quaternion::AngleAxis(angleDeg, axis);
  setPosition(point + r * (position() - point));
  setRotation(r * rotation());
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
  const Vector3 d = worldTarget - position();
  // A target at the transform's own position gives no direction; the rotation is kept, where
  // LookRotation would fall back to identity.
  if (d.sqrMagnitude() < 1e-12f) return;
  setRotation(Quaternion::LookRotation(d, worldUp));
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  UpdateWorld();
  return worldPosition_ + worldRotation_ * Vector3::Scale(worldScale_, local);
}

namespace {
// An axis scaled to zero has no inverse. It gives 0 rather than infinity, so a coordinate along it
// cannot be recovered.
Vector3 SafeInverseScale(Vector3 v, Vector3 s) {
  return {s.x != 0 ? v.x / s.x : 0, s.y != 0 ? v.y / s.y : 0, s.z != 0 ? v.z / s.z : 0};
}
}  // namespace

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  UpdateWorld();
  // Undoes TransformPoint in reverse order: translation, then rotation, then scale.
  return SafeInverseScale(Quaternion::Inverse(worldRotation_) * (world - worldPosition_),
                          worldScale_);
}

// Ignores scale, so the length is kept, unlike InverseTransformVector.
Vector3 Transform::InverseTransformDirection(Vector3 world) const {
  return Quaternion::Inverse(rotation()) * world;
}

Vector3 Transform::TransformVector(Vector3 local) const {
  UpdateWorld();
  return worldRotation_ * Vector3::Scale(worldScale_, local);
}

Vector3 Transform::InverseTransformVector(Vector3 world) const {
  UpdateWorld();
  return SafeInverseScale(Quaternion::Inverse(worldRotation_) * world, worldScale_);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // The walk starts at newParent itself, so parenting a transform to itself is refused too. A
  // cycle would make every walk up the parents endless.
  for (Transform* t = newParent; t; t = t->parent_) {
    if (t == this) {
      LogError("Cannot parent ", sceneObject().path(), " below its own descendant");
      return;
    }
  }
  // The world pose has to be read while the old parent is still linked; afterwards it could not be
  // worked out.
  const Vector3 p = position();
  const Quaternion q = rotation();
  const Vector3 s = lossyScale();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  }
  parent_ = newParent;
  // The new child goes last among its siblings.
  if (parent_) parent_->children_.push_back(this);
  // Otherwise the local numbers stay as they are and the object moves to wherever they put it
  // under the new parent.
  if (worldPositionStays) {
    if (parent_) {
      localPosition_ = parent_->InverseTransformPoint(p);
      localRotation_ = (Quaternion::Inverse(parent_->rotation()) * q).normalized();
      localScale_ = SafeInverseScale(s, parent_->lossyScale());
    } else {
      localPosition_ = p;
      localRotation_ = q;
      localScale_ = s;
    }
  }
  // The reads above left this transform clean, so the mark takes effect and goes on to the
  // children.
  MarkDirty();
  SceneObject& o = sceneObject();
  // An object without a parent counts as being under an active one.
  o.world().SetHierarchyActive(&o, parent_ ? parent_->sceneObject().activeInHierarchy() : true);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// Follows names separated by slashes, one level of children for each part. The first child that
// matches is taken with no turning back: for "Arm/Hand" with two children called Arm, only the
// first is searched for Hand. An empty path gives null.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (const Transform* c : cur->children_)
      if (c->sceneObject().name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return cur == this ? nullptr : const_cast<Transform*>(cur);
}

// A transform counts as a child of itself, and a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

// ---- SceneObject ----------------------------------------------------------------------------

SceneObject::SceneObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {
  // The transform is a member, not an attached component, so it is wired up by hand. It takes slot
  // 0 of the component list.
  transform_.owner_ = this;
  transform_.created_ = true;
  components_.push_back(&transform_);
}

SceneObject::~SceneObject() {
  // The transform is freed with the object that contains it; the other components, in use or
  // spare, are owned through these lists.
  for (Component* c : components_)
    if (c != &transform_) delete c;
  for (Component* c : spare_) delete c;
}

// Ends the life of a spare component of exactly this type and returns its raw memory, in which the
// caller must construct the new one. Gives null when none matches.
void* SceneObject::TakeSpare(const std::type_info& type) {
  for (size_t i = 0; i < spare_.size(); ++i) {
    Component* c = spare_[i];
    if (typeid(*c) != type) continue;
    // Taken off the list first, since the memory now belongs to the caller and the destructor must
    // not delete it again.
    spare_.erase(spare_.begin() + static_cast<std::ptrdiff_t>(i));
    // Same dynamic type, so the storage fits the new component exactly and `delete` later frees
    // it as the type it was allocated as. The storage starts at the most-derived object.
    void* storage = dynamic_cast<void*>(c);
    c->~Component();
    return storage;
  }
  return nullptr;
}

void SceneObject::AttachComponent(Component* c, Behaviour* asBehaviour) {
  c->owner_ = this;
  components_.push_back(c);
  if (asBehaviour) behaviours_.push_back(asBehaviour);
  // Told last, so that the world sees a component with its owner set and already in the lists.
  world_->ComponentAttached(c);
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  const Transform* p = transform_.parent();
  // activeSelf_ is only the object's own setting; the parent's state is passed along because an
  // inactive parent keeps the object inactive.
  world_->SetHierarchyActive(this, p ? p->sceneObject().activeInHierarchy() : true);
}

std::string SceneObject::path() const {
  std::string out = name_;
  for (const Transform* t = transform_.parent(); t; t = t->parent())
    out = t->sceneObject().name() + "/" + out;
  return out;
}

}  // namespace rw
