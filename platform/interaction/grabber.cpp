#include "platform/interaction/grabber.h"

#include <algorithm>
#include <cmath>

#include "platform/interaction/grabbable.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/vr/camera_rig.h"
#include "platform/vr/vr_device.h"
#include "platform/vr/vr_input.h"

namespace rw {

namespace {

// How far short of a static surface a carried kinematic body stops, so the next sweep starts
// clear of it.
constexpr float kSkin = 0.002f;
// Moves shorter than this are not swept.
constexpr float kMinSweep = 1e-4f;
// How far a carried kinematic body may move into a dynamic body it strikes in one step; more
// would take it through a small body (a puck) at a fast swing.
constexpr float kPushDepth = 0.01f;

vr::Controller ControllerOf(vr::Hand hand) {
  return hand == vr::Hand::Left ? vr::Controller::LTouch : vr::Controller::RTouch;
}

// The rotation that takes `from` to `to` as an angular velocity over `seconds`.
Vector3 AngularVelocity(Quaternion from, Quaternion to, float seconds) {
  if (seconds <= 0) return Vector3::zero();
  float angle = 0;
  Vector3 axis;
  (to * Quaternion::Inverse(from)).normalized().ToAngleAxis(angle, axis);
  if (angle > 180) angle -= 360;
  if (!std::isfinite(angle) || axis.sqrMagnitude() < 0.5f) return Vector3::zero();
  return axis * (angle * kDegToRad / seconds);
}

}  // namespace

Grabbable* Grabber::grabbedObject() const {
  return held_.get();
}

void Grabber::OnCreate() {
  input_ = &world().system<vr::VrInput>();
  device_ = &world().system<vr::VrDevice>();
  overlaps_.reserve(16);
}

void Grabber::OnEnable() {
  focusLostId_ = device_->inputFocusLost.Subscribe([this] { FocusLost(); }, this);
  focusAcquiredId_ = device_->inputFocusAcquired.Subscribe([this] { FocusAcquired(); }, this);
  inputFocusThingLost = !device_->hasInputFocus();
  sampleCount_ = 0;
  rig_ = GetComponentInParent<vr::CameraRig>();
  if (vr::CameraRig* rig = rig_.get())
    jumpedId_ = rig->jumped.Subscribe([this](const vr::RigJump& jump) { Jumped(jump); }, this);
}

void Grabber::OnDisable() {
  device_->inputFocusLost.Unsubscribe(focusLostId_);
  device_->inputFocusAcquired.Unsubscribe(focusAcquiredId_);
  focusLostId_ = focusAcquiredId_ = 0;
  if (vr::CameraRig* rig = rig_.get()) rig->jumped.Unsubscribe(jumpedId_);
  rig_.reset();
  jumpedId_ = 0;
  gripDown_ = false;
  if (held_) {
    // A hand leaving the world has nothing to give back; otherwise the grab ends as a release.
    if (sceneObject().destroyRequested())
      Unlink();
    else
      GetRidOfGrabbable();
  }
}

void Grabber::OnUpdate() {
  RecordSample();
  // A grabbable that left the world takes its grab with it.
  if (held_ && held_->grabbedBy() != this) held_.reset();

  const float grip = input_->GetAxis1D(vr::Axis1D::PrimaryHandTrigger, ControllerOf(hand));
  const bool wasDown = gripDown_;
  if (!gripDown_ && grip >= grabBeginThreshold)
    gripDown_ = true;
  else if (gripDown_ && grip < grabEndThreshold)
    gripDown_ = false;

  if (gripDown_ && !wasDown && !held_) {
    TryGrab();
  } else if (!gripDown_ && wasDown && held_) {
    Vector3 velocity, spin;
    Estimate(velocity, spin);
    Grabbable& g = *held_;
    const Rigidbody* rb = g.body();
    const Vector3 centre = rb ? rb->worldCenterOfMass() : g.transform().position();
    Release(velocity + Vector3::Cross(spin, centre - transform().position()), spin);
  }
}

void Grabber::OnFixedUpdate() {
  Carry();
}
void Grabber::OnLateUpdate() {
  Carry();
}

void Grabber::GetRidOfGrabbable() {
  if (held_) Release(Vector3::zero(), Vector3::zero());
}

// ---- throw estimate ---------------------------------------------------------------------------

void Grabber::RecordSample() {
  const Time& t = time();
  // While game time stands still the hand's motion cannot be turned into a velocity: start the
  // history again from the pose of this frame.
  if (t.deltaTime <= 0) sampleCount_ = 0;
  Sample& s = samples_[static_cast<size_t>(sampleNext_)];
  s.ticks = t.timeTicks;
  s.position = transform().position();
  s.rotation = transform().rotation();
  sampleNext_ = (sampleNext_ + 1) % kSampleCount;
  sampleCount_ = std::min(sampleCount_ + 1, kSampleCount);
}

bool Grabber::Estimate(Vector3& velocity, Vector3& angularVelocity) const {
  velocity = angularVelocity = Vector3::zero();
  if (sampleCount_ < 2) return false;
  auto at = [this](int back) -> const Sample& {
    return samples_[static_cast<size_t>((sampleNext_ - 1 - back + 2 * kSampleCount) %
                                        kSampleCount)];
  };
  const Sample& newest = at(0);
  const int64_t window =
      static_cast<int64_t>(std::max(1, throwSmoothingSteps)) * time().fixedStepTicks;
  int oldest = 0;
  for (int back = 1; back < sampleCount_; ++back) {
    if (newest.ticks - at(back).ticks > window) break;
    oldest = back;
  }
  // The window is shorter than one frame: use the last frame.
  if (oldest == 0) oldest = 1;
  const Sample& from = at(oldest);
  const int64_t span = newest.ticks - from.ticks;
  if (span <= 0) return false;
  const float seconds = static_cast<float>(TicksToSeconds(span));
  velocity = (newest.position - from.position) / seconds;
  angularVelocity = AngularVelocity(from.rotation, newest.rotation, seconds);
  return true;
}

Vector3 Grabber::handVelocity() const {
  Vector3 v, w;
  Estimate(v, w);
  return v;
}

Vector3 Grabber::handAngularVelocity() const {
  Vector3 v, w;
  Estimate(v, w);
  return w;
}

Vector3 Grabber::ThrowVelocityAt(Vector3 worldPoint) const {
  Vector3 v, w;
  Estimate(v, w);
  return v + Vector3::Cross(w, worldPoint - transform().position());
}

// ---- grab and release -------------------------------------------------------------------------

void Grabber::TryGrab() {
  Collider* point = nullptr;
  Grabbable* target = FindNearest(point);
  if (!target) return;
  if (Grabber* other = target->grabbedBy()) other->GetRidOfGrabbable();
  // The other hand's release may have ended in game code that took the object away.
  if (!target->isActiveAndEnabled() || target->ignoreGrab || target->isGrabbed()) return;
  Take(*target, point);
}

Grabbable* Grabber::TouchedGrabbable() {
  Collider* point = nullptr;
  return FindNearest(point);
}

Grabbable* Grabber::FindNearest(Collider*& point) {
  point = nullptr;
  SphereCollider* volume = grabVolume.get();
  if (!volume || !volume->isActiveAndEnabled()) return nullptr;
  const Transform& vt = volume->transform();
  const Vector3 centre = vt.TransformPoint(volume->center());
  const Vector3 scale = vt.lossyScale();
  const float radius =
      volume->radius() * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});

  world().system<PhysicsWorld>().OverlapSphere(centre, radius, overlaps_, kAllLayers,
                                               QueryTriggerInteraction::Collide);
  Grabbable* best = nullptr;
  float bestGap = 0, bestCentre = 0;
  for (Collider* c : overlaps_) {
    if (!c || c == volume || !c->isActiveAndEnabled()) continue;
    Grabbable* g = c->GetComponentInParent<Grabbable>();
    if (!g || g->grabbedBy() == this || g->ignoreGrab || !g->isActiveAndEnabled() ||
        !g->IsGrabPoint(*c))
      continue;
    const float gap = (c->ClosestPoint(centre) - centre).sqrMagnitude();
    const float toCentre = (c->bounds().center - centre).sqrMagnitude();
    // Nearest surface first; between points that both enclose the volume's centre, the one
    // whose middle is nearer.
    if (!best || gap < bestGap || (gap == bestGap && toCentre < bestCentre)) {
      best = g;
      point = c;
      bestGap = gap;
      bestCentre = toCentre;
    }
  }
  overlaps_.clear();
  return best;
}

void Grabber::Take(Grabbable& target, Collider* point) {
  held_ = &target;
  target.grabbedBy_ = this;
  target.grabPoint_ = point;
  target.GrabBegin(*this, point);
  // GrabBegin may have ended the grab itself.
  if (target.grabbedBy() != this) {
    held_.reset();
    target.carried_ = false;
  }
}

void Grabber::Release(Vector3 linearVelocity, Vector3 angularVelocity) {
  Grabbable* g = held_.get();
  held_.reset();
  if (!g) return;
  // Keep answering grabbedBy() during GrabEnd, as drives read the releasing hand there.
  if (!g->grabbedBy_) g->grabbedBy_ = this;
  g->GrabEnd(linearVelocity, angularVelocity);
  if (g->grabbedBy_.get() == this) g->ForgetGrab();
  g->carried_ = false;
}

void Grabber::Unlink() {
  if (Grabbable* g = held_.get()) {
    g->ForgetGrab();
    g->carried_ = false;
  }
  held_.reset();
}

// ---- carrying ---------------------------------------------------------------------------------

void Grabber::Carry() {
  Grabbable* g = held_.get();
  if (!g || !g->carried_) return;
  Transform& t = g->transform();
  Transform& handTransform = transform();
  // Game code that re-parented the held object elsewhere places it itself.
  if (t.parent() != &handTransform && t.parent() != nullptr) return;

  const Vector3 target = handTransform.TransformPoint(g->holdPosition_);
  const Quaternion targetRotation = (handTransform.rotation() * g->holdRotation_).normalized();
  Rigidbody* rb = g->body();

  if (rb && !rb->isKinematic()) {
    // Game code made the held body dynamic: steer it so it reaches the hold pose within the
    // step, and let the solver stop it at whatever it meets. Between steps physics owns it.
    if (!time().inFixedStep) return;
    const float dt = time().deltaTime;
    if (dt <= 0) return;
    rb->setVelocity((target - rb->position()) / dt);
    rb->setAngularVelocity(AngularVelocity(rb->rotation(), targetRotation, dt));
    g->carriedPosition_ = rb->position();
    return;
  }

  Vector3 to = target;
  const Vector3 from = g->carriedPosition_;
  const Vector3 move = to - from;
  const float distance = move.magnitude();
  if (rb && distance > kMinSweep) {
    // Sweep from where the object was last put, so a hand that passes through a wall leaves
    // the object at the wall instead of taking it through.
    const Vector3 dir = move / distance;
    if (!(t.position() == from)) t.SetPositionAndRotation(from, targetRotation);
    RaycastHit hit;
    if (rb->SweepTest(dir, hit, distance)) {
      Rigidbody* other = hit.rigidbody;
      if (other == nullptr) {
        if (hit.distance > kSkin)
          to = from + dir * (hit.distance - kSkin);
        else if (Vector3::Dot(dir, hit.normal) < -0.1f)
          to = from;  // touching already and pushing into it
      } else if (!other->isKinematic() && distance > hit.distance + kPushDepth) {
        // A body in the way is struck, not passed through: the move goes at most a little into
        // it, and the solver pushes it out along the swing.
        to = from + dir * (hit.distance + kPushDepth);
      }
    }
  }
  if (rb && time().inFixedStep) {
    // In a fixed step a held body moves by the physics' kinematic move, with the velocity that
    // move implies, so what it strikes takes the momentum (the air-hockey paddle and the puck).
    // Between steps it is placed directly, so it stays in the hand at any frame rate.
    if (!(t.position() == from)) t.SetPositionAndRotation(from, t.rotation());
    rb->MovePosition(to);
    rb->MoveRotation(targetRotation);
  } else {
    t.SetPositionAndRotation(to, targetRotation);
  }
  g->carriedPosition_ = to;
}

// ---- rig jumps --------------------------------------------------------------------------------

void Grabber::Jumped(const vr::RigJump& jump) {
  // The history as if the rig had always stood where it stands now: the jump drops out of the
  // throw, the hand's own motion stays.
  for (int i = 0; i < sampleCount_; ++i) {
    Sample& s = samples_[static_cast<size_t>((sampleNext_ - 1 - i + kSampleCount) % kSampleCount)];
    s.position = jump.Apply(s.position);
    s.rotation = jump.Apply(s.rotation);
  }
  Grabbable* g = held_.get();
  if (!g || !g->carried_) return;
  // The object goes with the hand; the next carry sweeps only what the hand itself moves.
  g->carriedPosition_ = jump.Apply(g->carriedPosition_);
  Transform& t = g->transform();
  if (t.parent() != &transform() && t.parent() != nullptr) return;
  Rigidbody* rb = g->body();
  if (rb && !rb->isKinematic()) {
    rb->setVelocity(jump.rotation * rb->velocity());
    rb->setAngularVelocity(jump.rotation * rb->angularVelocity());
  }
}

// ---- the hand model while a drive holds the hand ----------------------------------------------

void Grabber::HideHandModel() {
  if (SceneObject* model = handModel.get()) model->SetActive(false);
}

void Grabber::RestoreHandModel() {
  if (inputFocusThingLost) {
    inputReset = true;
    return;
  }
  if (SceneObject* model = handModel.get()) model->SetActive(true);
}

// ---- input focus ------------------------------------------------------------------------------

void Grabber::FocusLost() {
  inputFocusThingLost = true;
  gripDown_ = false;
  GetRidOfGrabbable();
}

void Grabber::FocusAcquired() {
  inputFocusThingLost = false;
  if (inputReset) {
    if (SceneObject* model = handModel.get()) model->SetActive(true);
    inputReset = false;
  }
}

}  // namespace rw
