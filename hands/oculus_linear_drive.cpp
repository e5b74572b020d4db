/*
 * Turns hand movement into a clamped 0..1 value and a position on a segment. GrabBegin fixes an
 * offset between the hand's projection and the current value; OnLateUpdate then feeds the holding
 * hand to UpdateLinearMapping, which writes the shared mapping, records a speed sample and places
 * the object. GrabEnd averages those samples into mappingChangeRate, which later OnLateUpdate
 * calls spend as a decaying glide.
 */
#include "hands/oculus_linear_drive.h"

#include <algorithm>

#include "hands/oculus_linear_mapping.h"
#include "platform/core/validation.h"
#include "platform/interaction/grabber.h"
#include "platform/physics/rigidbody.h"

// Keeps at least one slot even for a zero or negative numMappingChangeSamples, because
// UpdateLinearMapping takes sampleCount modulo the ring size.
void OculusLinearDrive::OnCreate() {
  Grabbable::OnCreate();
  // Sized once, so a grab allocates nothing.
  mappingChangeSamples.assign(static_cast<size_t>(std::max(numMappingChangeSamples, 1)), 0.0f);
}

void OculusLinearDrive::OnStart() {
  if (!linearMapping) {
    linearMapping = GetComponent<OculusLinearMapping>();
    if (!linearMapping) linearMapping = sceneObject().AddComponent<OculusLinearMapping>();
  }
  initialMappingOffset = value();
  if (repositionObject) UpdateLinearMapping(transform());
}

float OculusLinearDrive::value() const {
  return linearMapping ? linearMapping->value : 0.0f;
}

float OculusLinearDrive::CalculateLinearMapping(const rw::Transform& t) const {
  const rw::Transform* s = startPosition.get();
  const rw::Transform* e = endPosition.get();
  if (!s || !e) return 0;
  const rw::Vector3 direction = e->position() - s->position();
  const float length = direction.magnitude();
  // Markers on the same spot leave no segment to measure along (and would divide by zero).
  if (length <= 0) return 0;
  // The first division makes the direction a unit vector, so the dot product is a distance; the
  // second turns that into a fraction. On a 2 m segment, 0.5 m along gives 0.25.
  return rw::Vector3::Dot(t.position() - s->position(), direction / length) / length;
}

void OculusLinearDrive::UpdateLinearMapping(const rw::Transform& t) {
  OculusLinearMapping* mapping = linearMapping.get();
  if (!mapping) return;
  prevMapping = mapping->value;
  mapping->value = rw::math::Clamp01(initialMappingOffset + CalculateLinearMapping(t));
  const float dt = time().deltaTime;
  // A frame without game time (time scale 0) has no speed to measure; dividing by it would
  // poison the glide with infinities.
  const float speed = dt > 0 ? (mapping->value - prevMapping) / dt : 0.0f;
  const int ring = static_cast<int>(mappingChangeSamples.size());
  mappingChangeSamples[static_cast<size_t>(sampleCount % ring)] = speed;
  ++sampleCount;
  if (repositionObject) PlaceOnSegment(mapping->value);
}

void OculusLinearDrive::PlaceOnSegment(float v) {
  const rw::Transform* s = startPosition.get();
  const rw::Transform* e = endPosition.get();
  if (!s || !e) return;
  transform().setPosition(s->position() + (e->position() - s->position()) * rw::math::Clamp01(v));
}

void OculusLinearDrive::GrabBegin(rw::Grabber& hand, rw::Collider* /*grabPoint*/) {
  // The grabbable has already recorded the grabber and the grab point.
  publicHandGrabbing = &hand;
  parentOfHand = hand.transform().parent();
  if (rw::Rigidbody* b = body()) b->setIsKinematic(true);
  hand.HideHandModel();
  // Taking the handle anywhere must not move it: only later hand movement does.
  const float projection = parentOfHand ? CalculateLinearMapping(*parentOfHand) : 0.0f;
  // With value 0.4 and the hand projecting to 0.7 the offset is -0.3, so a hand moved on to 0.9
  // gives 0.6.
  initialMappingOffset = value() - projection;
  mappingChangeRate = 0;
  sampleCount = 0;
}

void OculusLinearDrive::GrabEnd(rw::Vector3 /*linearVelocity*/, rw::Vector3 /*angularVelocity*/) {
  const int ring = static_cast<int>(mappingChangeSamples.size());
  // Until the ring has wrapped, only the first sampleCount slots belong to this grab: three
  // samples in five slots are summed from 0 to 2 and divided by 3.
  const int used = std::min(sampleCount, ring);
  float sum = 0;
  for (int i = 0; i < used; ++i)
    sum += mappingChangeSamples[static_cast<size_t>(i)];
  mappingChangeRate = used > 0 ? sum / static_cast<float>(used) : 0.0f;

  if (rw::Rigidbody* b = body()) b->setIsKinematic(grabbedKinematic);
  if (rw::Grabber* hand = grabbedBy()) hand->RestoreHandModel();
  ForgetGrab();
  parentOfHand.reset();
  PlaceOnSegment(value());
}

void OculusLinearDrive::OnLateUpdate() {
  if (isGrabbed())
    if (const rw::Transform* hand = parentOfHand.get()) UpdateLinearMapping(*hand);

  if (maintainMomemntum && mappingChangeRate != 0) {
    const float dt = time().deltaTime;
    // Clamping the factor stops a long frame from carrying the rate past zero and reversing the
    // glide. At rate 1, damping 5 and dt 0.02 the factor is 0.1, so the rate falls to 0.9 and the
    // value rises by 0.018.
    mappingChangeRate =
        rw::math::Lerp(mappingChangeRate, 0.0f, rw::math::Clamp01(momemtumDampenRate * dt));
    if (OculusLinearMapping* mapping = linearMapping.get()) {
      mapping->value = rw::math::Clamp01(mapping->value + mappingChangeRate * dt);
      if (repositionObject) PlaceOnSegment(mapping->value);
    }
  }
}

void OculusLinearDrive::Validate(rw::Validator& v) const {
  v.Required(startPosition, "startPosition");
  v.Required(endPosition, "endPosition");
}
