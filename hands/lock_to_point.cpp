#include "hands/lock_to_point.h"

#include "hands/glide_home.h"
#include "platform/core/validation.h"
#include "platform/interaction/grabbable.h"
#include "platform/media/particles.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

void LockToPoint::OnCreate() {
  if (!body) body = GetComponent<rw::Rigidbody>();
  if (!interactable) interactable = GetComponent<rw::Grabbable>();
}

void LockToPoint::OnStart() {
  if (rw::ParticleSystem* effect = particleSystem.get())
    fromScale = effect->transform().localScale();
}

rw::Collider* LockToPoint::FlightCollider() {
  if (isAirHockey) return GetComponent<rw::MeshCollider>();
  return GetComponent<rw::SphereCollider>();
}

void LockToPoint::HaveBallFlyBack() {
  dropTimer = -1;
  notActive = false;
  flying_ = true;
  // A request during a flight restarts the effect rather than running two animations on it.
  StopRoutine(grow_);
  StopRoutine(shrink_);
  if (particleSystem) {
    grow_ = StartRoutine(GrowParticles(0.5f));
    shrink_ = StartRoutine(ShrinkParticles(1));
    particleSystem->Play();
  }
  if (rw::Collider* c = FlightCollider()) c->setEnabled(false);
}

void LockToPoint::Arrive(const rw::Transform& target) {
  transform().SetPositionAndRotation(target.position(), target.rotation());
  // A fly-back always ends with the collider back on, also without fly-back mode, where the
  // object would otherwise rest at its point with nothing to touch or grab.
  if (!isFloatBack && !flying_) return;
  flying_ = false;
  if (particleSystem) {
    StopRoutine(shrink_);
    shrink_ = StartRoutine(ShrinkParticles(1));
    particleSystem->Stop();
  }
  if (rw::Collider* c = FlightCollider()) c->setEnabled(true);
  if (isFloatBack) notActive = true;
}

void LockToPoint::OnFixedUpdate() {
  if (!body) return;
  if (interactable && interactable->isGrabbed()) {
    if (!notActive) {
      SetKinematicIfChanged(*body, false);
      dropTimer = -1;
    }
    return;
  }
  if (outsideOfArea) {
    outsideOfArea = false;
    body->setAngularVelocity(rw::Vector3::zero());
    HaveBallFlyBack();
  }
  if (notActive) return;
  const float step = time().deltaTime;
  const bool wasHome = dropTimer > 1;
  dropTimer += step / (snapTime * 0.5f);
  if (!isFloatBack) SetKinematicIfChanged(*body, dropTimer > 1);
  const rw::Transform* target = snapTo.get();
  if (!target) return;
  rw::Transform& t = transform();
  if (dropTimer > 1) {
    // Placed once on arrival; afterwards only when the point (or the object) moved.
    if (!wasHome || !AtPoseExactly(t, *target)) Arrive(*target);
    return;
  }
  GlideStep(*body, t, *target, dropTimer, step);
}

// The effect may leave the world mid-animation (its scene part destroyed): each frame re-checks it.
rw::Routine LockToPoint::GrowParticles(float seconds) {
  if (!particleSystem) co_return;
  particleSystem->transform().setLocalScale(rw::Vector3::zero());
  for (float i = 0; i < 1;) {
    co_await rw::NextFrame();
    if (!particleSystem) co_return;
    i += time().deltaTime / seconds;
    particleSystem->transform().setLocalScale(
        rw::Vector3::Lerp(rw::Vector3::zero(), fromScale, rw::math::Clamp01(i)));
  }
}

rw::Routine LockToPoint::ShrinkParticles(float seconds) {
  co_await rw::Wait(2);
  for (float i = 0; i < 1;) {
    co_await rw::NextFrame();
    if (!particleSystem) co_return;
    i += time().deltaTime / seconds;
    particleSystem->transform().setLocalScale(
        rw::Vector3::Lerp(fromScale, rw::Vector3::zero(), rw::math::Clamp01(i)));
  }
}

void LockToPoint::Validate(rw::Validator& v) const {
  v.Required(snapTo, "snapTo");
  v.Required(body, "body");
  v.Required(interactable, "interactable");
}
