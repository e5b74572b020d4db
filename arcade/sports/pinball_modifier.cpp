/*
 * Marks the ball as stuck when it rests outside the start lane, and flies it back to snapTo on
 * request. HaveBallFlyBack begins the flight by clearing notActive; OnUpdate then steers the body
 * until dropTimer passes 1, puts it exactly in place and asks the manager for a launch. The sphere
 * collider stays off from the request to that last step.
 */
#include "arcade/sports/pinball_modifier.h"

#include <algorithm>
#include <cmath>

#include "arcade/sports/pinball_manager.h"
#include "platform/core/validation.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

void PinballModifier::OnCreate() {
  if (!body) body = GetComponent<rw::Rigidbody>();
  if (rw::SceneObject* spot = world().Find("PINBALLReturnSpot")) snapTo = &spot->transform();
  if (rw::SceneObject* table = world().Find("PinballKestosGrp")) pinballManager = table->GetComponent<PinballManager>();
}

bool PinballModifier::AtRest() const { return body && body->velocity().sqrMagnitude() < kRestSpeedSquared; }

void PinballModifier::OnFixedUpdate() {
  if (AtRest() && !pinballAtStart && !pinballStuck) pinballStuck = true;
}

void PinballModifier::HaveBallFlyBack() {
  notActive = false;
  dropTimer = -1;
  if (auto* c = GetComponent<rw::SphereCollider>()) c->setEnabled(false);
}

void PinballModifier::OnUpdate() {
  if (notActive || !body || !snapTo) return;
  // The timer runs from -1 to 1, two units, so dividing by half of snapTime makes the flight last
  // snapTime: at 2 s it gains 1 per second.
  dropTimer += time().deltaTime / (snapTime * 0.5f);
  if (dropTimer <= 1) {
    // Rises from 1/35 through 1 at half time to 35, so the pull starts gently and ends firmly.
    // With a fixed step of 0.02 s the position factor grows from about 0.0017 to 2.1, which the
    // min caps at 1.
    const float a = std::pow(35.0f, dropTimer);
    const float s = time().fixedDeltaTime;
    body->setVelocity(rw::Vector3::Lerp(body->velocity(), rw::Vector3::zero(), std::min(1.0f, s * 4)));
    if (body->useGravity()) body->AddForce(-world().system<rw::PhysicsWorld>().gravity() * body->mass());
    body->setPosition(rw::Vector3::Lerp(transform().position(), snapTo->position(), std::min(1.0f, a * s * 3)));
    body->setRotation(rw::Quaternion::Slerp(transform().rotation(), snapTo->rotation(), std::min(1.0f, a * s * 2)));
    return;
  }
  transform().SetPositionAndRotation(snapTo->position(), snapTo->rotation());
  body->setPosition(snapTo->position());
  // Cleared before the launch is requested, so the impulse acts on a ball at rest.
  body->setVelocity(rw::Vector3::zero());
  if (auto* c = GetComponent<rw::SphereCollider>()) c->setEnabled(true);
  pinballStuck = false;
  if (pinballManager) pinballManager->shootTheBall = true;
  notActive = true;
}

void PinballModifier::Validate(rw::Validator& v) const {
  v.Check(sceneObject().CompareTag("Pinball"), "tag", "the ball is not tagged \"Pinball\"");
  v.Check(GetComponent<rw::SphereCollider>() != nullptr, "collider", "the ball has no sphere collider");
}
