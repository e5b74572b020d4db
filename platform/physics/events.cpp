// Trigger and contact events: found in the step's contact manifolds, compared with the last
// step's, dispatched to behaviours.
#include <algorithm>

#include "scene.h"

namespace rw::physics_detail {

namespace {

// Solid pairs closer than this count as touching: the solver acts on predicted contacts a
// little before the surfaces meet.
constexpr float kContactOffset = 0.01f;

// Callers pass the smaller id first, so a pair has one key whichever way round Bullet reports it.
// Keys sort by the lower id, then the higher.
uint64_t PairKey(uint32_t lo, uint32_t hi) {
  return (static_cast<uint64_t>(lo) << 32) | hi;
}

// Uses the recorded velocityBefore rather than the body's current speed; a collider without a body
// counts as standing still.
Vector3 BodyVelocityBefore(const ColliderRec& c) {
  return c.body ? FromBt(c.body->velocityBefore) : Vector3::zero();
}

Rigidbody* BodyOf(const ColliderRec& c) {
  return c.body ? c.body->comp : nullptr;
}

template <class Fn>
void DeliverTo(SceneObject& object, Fn&& fn) {
  if (object.destroyRequested()) return;
  // Hooks may add components: those joined too late for this event.
  const auto& list = object.behaviours();
  // The count is fixed up front to leave out newcomers, and the live size is checked as well in
  // case a hook shortens the list.
  const size_t n = list.size();
  for (size_t i = 0; i < n && i < list.size(); ++i) fn(*list[i]);
}

}  // namespace

// Turns a Bullet object and child index into the collider record, relying on the user index and
// pointer set when the object was made. Null means that the contact has no collider to report.
ColliderRec* Scene::ColliderAt(const btCollisionObject* object, int childIndex) {
  switch (object->getUserIndex()) {
    case kColliderObject:
      return static_cast<ColliderRec*>(object->getUserPointer());
    case kBodyObject: {
      auto* b = static_cast<BodyRec*>(object->getUserPointer());
      if (b->shapes.empty()) return nullptr;
      // Without a compound the body uses its only collider's shape directly, so the child index
      // says nothing and is ignored.
      if (!b->compound) return b->shapes[0];
      if (childIndex < 0 || childIndex >= static_cast<int>(b->shapes.size())) return nullptr;
      return b->shapes[static_cast<size_t>(childIndex)];
    }
    default:
      return nullptr;
  }
}

// Climbs from the innermost wrapper to its parents; the first shape with a user pointer names the
// collider.
ColliderRec* Scene::ColliderOfWrapper(const btCollisionObjectWrapper* w) {
  for (const btCollisionObjectWrapper* at = w; at; at = at->m_parent)
    if (void* p = at->getCollisionShape()->getUserPointer()) return static_cast<ColliderRec*>(p);
  return nullptr;
}

// Reduces the step's manifolds to one PairState per touching collider pair, sorted by key in
// current_. The contact details stay in pairData_, which the states refer to by index, so those
// indices hold only until the next collection.
void Scene::CollectPairs() {
  pairData_.clear();
  order_.clear();
  const int manifolds = dispatcher_->getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(m);
    const int points = manifold->getNumContacts();
    if (points == 0) continue;
    const btCollisionObject* o0 = manifold->getBody0();
    const btCollisionObject* o1 = manifold->getBody1();
    // A manifold normally holds one collider pair; a compound's children can make more.
    const size_t first = pairData_.size();
    for (int p = 0; p < points; ++p) {
      const btManifoldPoint& pt = manifold->getContactPoint(p);
      ColliderRec* c0 = ColliderAt(o0, pt.m_index0);
      ColliderRec* c1 = ColliderAt(o1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1 || c0->dead || c1->dead) continue;
      // Two colliders that cannot move, neither with a behaviour to hear of it: their pair can
      // never be observed, so it is not tracked (a static trigger resting in the floor).
      if (!c0->body && !c1->body && c0->comp->sceneObject().behaviours().empty() &&
          c1->comp->sceneObject().behaviours().empty())
        break;
      const bool trigger = c0->trigger || c1->trigger;
      const float distance = pt.getDistance();
      // A trigger needs real overlap, while a solid pair may still be slightly apart: at distance
      // 0.005 a solid pair counts and a trigger pair does not.
      if (trigger ? distance >= 0 : distance > kContactOffset) continue;
      if (!trigger && !c0->body && !c1->body) continue;
      // The lower id becomes a, which fixes the direction of the stored velocity, normal and
      // impulse.
      const bool swap = c0->id > c1->id;
      ColliderRec* a = swap ? c1 : c0;
      ColliderRec* b = swap ? c0 : c1;
      PairData* entry = nullptr;
      // Only entries from this manifold are searched; a pair spread over several manifolds is
      // joined after the sort.
      for (size_t k = first; k < pairData_.size(); ++k)
        if (pairData_[k].a == a && pairData_[k].b == b) entry = &pairData_[k];
      if (!entry) {
        pairData_.push_back(PairData{
            a, b, BodyVelocityBefore(*b) - BodyVelocityBefore(*a), Vector3::zero(), 0, {}});
        entry = &pairData_.back();
      }
      // Bullet's normal points from body 1 towards body 0; ours from b towards a.
      const Vector3 normal = FromBt(swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB);
      // Every accepted point adds to the impulse, even when the point list is already full.
      entry->impulse += normal * pt.getAppliedImpulse();
      if (entry->count < kMaxContactPoints) {
        ContactPoint& cp = entry->points[static_cast<size_t>(entry->count++)];
        cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
        cp.normal = normal;
        cp.separation = distance;
      }
    }
  }
  for (size_t i = 0; i < pairData_.size(); ++i)
    order_.emplace_back(PairKey(pairData_[i].a->id, pairData_[i].b->id), static_cast<uint32_t>(i));
  // Equal keys end up side by side, ordered by index, so the merge below needs to look only at the
  // last state.
  std::sort(order_.begin(), order_.end());
  current_.clear();
  for (const auto& [key, index] : order_) {
    PairData& d = pairData_[index];
    // Points are added up to the limit and impulses are summed; the relative velocity stays that
    // of the first entry.
    if (!current_.empty() && current_.back().key == key) {
      PairData& into = pairData_[current_.back().data];
      for (int k = 0; k < d.count && into.count < kMaxContactPoints; ++k)
        into.points[static_cast<size_t>(into.count++)] = d.points[static_cast<size_t>(k)];
      into.impulse += d.impulse;
      continue;
    }
    current_.push_back(PairState{key, d.a->comp, d.b->comp, BodyOf(*d.a), BodyOf(*d.b),
                                 d.a->trigger || d.b->trigger, index});
  }
}

// Walks both lists once in step, which works only while each is sorted by key. With previous keys
// 3 and 7 and current keys 7 and 9, pair 3 ends, 7 stays and 9 begins.
void Scene::DiffPairs() {
  events_.clear();
  auto begin = [this](const PairState& p) {
    events_.push_back({p.trigger ? EventKind::TriggerEnter : EventKind::ContactBegin, p.a, p.b,
                       p.bodyA, p.bodyB, static_cast<int32_t>(p.data)});
  };
  auto stay = [this](const PairState& p) {
    events_.push_back({p.trigger ? EventKind::TriggerStay : EventKind::ContactStay, p.a, p.b,
                       p.bodyA, p.bodyB, static_cast<int32_t>(p.data)});
  };
  auto end = [this](const PairState& p) {
    // An ended pair has no contact data in this step, which -1 tells SendEvent.
    events_.push_back({p.trigger ? EventKind::TriggerExit : EventKind::ContactEnd, p.a, p.b,
                       p.bodyA, p.bodyB, -1});
  };
  size_t i = 0, j = 0;
  while (i < previous_.size() || j < current_.size()) {
    if (j == current_.size() || (i < previous_.size() && previous_[i].key < current_[j].key)) {
      end(previous_[i++]);
    } else if (i == previous_.size() || current_[j].key < previous_[i].key) {
      begin(current_[j++]);
    } else {
      // A pair whose trigger flag flipped ends as one kind and begins as the other.
      if (previous_[i].trigger == current_[j].trigger) {
        stay(current_[j]);
      } else {
        end(previous_[i]);
        begin(current_[j]);
      }
      ++i;
      ++j;
    }
  }
  RecountPairs();
}

void Scene::RecountPairs() {
  // Old counts are zeroed before the new ones are added, so a collider that lost its last pair
  // ends at 0. ColliderDestroyed relies on that count to return early.
  for (const PairState& p : previous_) {
    if (Collider* a = p.a.get()) a->pairCount_ = 0;
    if (Collider* b = p.b.get()) b->pairCount_ = 0;
  }
  // The swap makes this step's pairs the basis of the next comparison and keeps both buffers for
  // reuse.
  previous_.swap(current_);
  for (const PairState& p : previous_) {
    if (Collider* a = p.a.get()) ++a->pairCount_;
    if (Collider* b = p.b.get()) ++b->pairCount_;
  }
}

void Scene::Dispatch() {
  // The list is complete before the first hook runs; hooks cannot change it.
  const size_t n = events_.size();
  ++dispatchDepth_;
  // Events go out kind by kind in enum order, and within a kind in key order. ContactEnd must
  // remain the last enumerator, or later kinds would not be sent.
  for (int kind = 0; kind <= static_cast<int>(EventKind::ContactEnd); ++kind)
    for (size_t i = 0; i < n; ++i)
      if (static_cast<int>(events_[i].kind) == kind) SendEvent(events_[i]);
  --dispatchDepth_;
}

void Scene::SendEvent(const Event& e) {
  Collider* a = e.a.get();
  Collider* b = e.b.get();
  if (!a || !b) return;
  Rigidbody* bodyA = e.bodyA.get();
  Rigidbody* bodyB = e.bodyB.get();
  switch (e.kind) {
    case EventKind::TriggerEnter:
    case EventKind::TriggerStay:
    case EventKind::TriggerExit:
      SendTrigger(e.kind, *a, bodyA, *b);
      // The first side's hooks may have destroyed either collider, so both handles are read again
      // before the second side is told.
      if (e.b.get() && e.a.get()) SendTrigger(e.kind, *b, bodyB, *a);
      break;
    case EventKind::ContactBegin:
    case EventKind::ContactStay:
    case EventKind::ContactEnd: {
      const PairData* d = e.data >= 0 ? &pairData_[static_cast<size_t>(e.data)] : nullptr;
      SendContact(e.kind, *a, bodyA, *b, bodyB, d, false);
      if (e.b.get() && e.a.get()) SendContact(e.kind, *b, bodyB, *a, bodyA, d, true);
      break;
    }
  }
}

void Scene::SendTrigger(EventKind kind, Collider& self, Rigidbody* selfBody, Collider& other) {
  auto call = [kind, &other](Behaviour& b) {
    if (kind == EventKind::TriggerEnter)
      b.OnTriggerEnter(other);
    else if (kind == EventKind::TriggerStay)
      b.OnTriggerStay(other);
    else
      b.OnTriggerExit(other);
  };
  SceneObject& object = self.sceneObject();
  DeliverTo(object, call);
  // The body's object hears of it too, unless the collider sits on that same object, which would
  // then be told twice.
  if (selfBody && &selfBody->sceneObject() != &object) DeliverTo(selfBody->sceneObject(), call);
}

void Scene::SendContact(EventKind kind, Collider& self, Rigidbody* selfBody, Collider& other,
                        Rigidbody* otherBody, const PairData* data, bool flip) {
  Contact c;
  c.collider = &other;
  c.rigidbody = otherBody;
  c.thisCollider = &self;
  // The data is stored from a's point of view. For b the velocity, impulse and normals change
  // sign, so a normal of (0, 1, 0) arrives as (0, -1, 0).
  const float sign = flip ? -1.0f : 1.0f;
  if (data) {
    c.relativeVelocity = data->relativeVelocity * sign;
    c.impulse = data->impulse * sign;
    c.pointCount = data->count;
    for (int i = 0; i < data->count; ++i) {
      const auto k = static_cast<size_t>(i);
      c.points[k] = data->points[k];
      c.points[k].normal = data->points[k].normal * sign;
    }
  } else {
    // An ended contact has no recorded data, so the relative velocity comes from the bodies'
    // present speeds and no points are filled in.
    const Vector3 mine = selfBody ? selfBody->velocity() : Vector3::zero();
    const Vector3 theirs = otherBody ? otherBody->velocity() : Vector3::zero();
    c.relativeVelocity = theirs - mine;
  }
  auto call = [kind, &c](Behaviour& b) {
    if (kind == EventKind::ContactBegin)
      b.OnContactBegin(c);
    else if (kind == EventKind::ContactStay)
      b.OnContactStay(c);
    else
      b.OnContactEnd(c);
  };
  SceneObject& object = self.sceneObject();
  DeliverTo(object, call);
  if (selfBody && &selfBody->sceneObject() != &object) DeliverTo(selfBody->sceneObject(), call);
}

void Scene::ColliderDestroyed(Collider& c) {
  if (c.pairCount_ == 0) return;
  // The collider is about to be freed, so its pairs end now, while both sides still exist. The
  // list is kept from call to call (one of its own if a hook below ends pairs again at once).
  std::vector<Event> nested;
  std::vector<Event>& ends = endingDepth_++ == 0 ? endingScratch_ : nested;
  ends.clear();
  // All of the collider's pairs are taken out before any hook runs, so a hook cannot disturb this
  // walk. Erasing in place keeps previous_ sorted by key, as DiffPairs needs; filling the gap with
  // the last entry would not.
  for (size_t i = 0; i < previous_.size();) {
    const PairState& p = previous_[i];
    Collider* a = p.a.get();
    Collider* b = p.b.get();
    if (a != &c && b != &c) {
      ++i;
      continue;
    }
    ends.push_back({p.trigger ? EventKind::TriggerExit : EventKind::ContactEnd, p.a, p.b, p.bodyA,
                    p.bodyB, -1});
    // The partner loses one pair here, while the dying collider's own count is cleared in one go
    // after the loop.
    if (Collider* other = a == &c ? b : a) --other->pairCount_;
    previous_.erase(previous_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  c.pairCount_ = 0;
  // Trigger exits go out before contact ends, the same order Dispatch uses.
  for (const Event& e : ends)
    if (e.kind == EventKind::TriggerExit) SendEvent(e);
  for (const Event& e : ends)
    if (e.kind == EventKind::ContactEnd) SendEvent(e);
  --endingDepth_;
}

}  // namespace rw::physics_detail
