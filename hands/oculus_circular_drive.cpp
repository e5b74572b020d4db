/*
 * Turns hand movement into an angle by comparing directions from the pivot to the hand, flattened
 * onto the plane across the axis. A grab stores the first direction, and each late update while
 * held measures the turn from lastHandProjected, adds it to outAngle, then publishes the mapping
 * value and the rotation. ComputeAngle has three modes: free turning, resting at a limit with its
 * own reference direction, and frozen, where the hand's distance only causes jitter and haptics.
 * OnStart must run before the first grab, because it fixes the plane and the base rotation that
 * later steps use.
 */
#include "hands/oculus_circular_drive.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "hands/oculus_haptic.h"
#include "hands/oculus_linear_mapping.h"
#include "platform/core/log.h"
#include "platform/interaction/grabber.h"
#include "platform/media/material.h"
#include "platform/media/text.h"
#include "platform/media/visuals.h"
#include "platform/physics/rigidbody.h"

namespace {

rw::Vector3 AxisVector(OculusCircularDrive::Axis_t axis) {
  rw::Vector3 v = rw::Vector3::zero();
  v[static_cast<int>(axis)] = 1;
  return v;
}

bool ExactlyEqual(rw::Vector3 a, rw::Vector3 b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

}  // namespace

float OculusCircularDrive::RemapNumber(float num, float low1, float high1, float low2,
                                       float high2) {
  // Not guarded against low1 equal to high1, which divides by zero. For example, 0.5 from 0..1 to
  // 100..900 gives 0.5 * 800 / 1 + 100 = 500.
  return (num - low1) * (high2 - low2) / (high1 - low1) + low2;
}

float OculusCircularDrive::RemapNumberClamped(float num, float low1, float high1, float low2,
                                              float high2) {
  // Taking the smaller and larger bound lets the output range run downwards as well, since Clamp
  // needs its limits in order.
  return rw::math::Clamp(RemapNumber(num, low1, high1, low2, high2), std::min(low2, high2),
                         std::max(low2, high2));
}

void OculusCircularDrive::OnStart() {
  if (!linearMapping) {
    linearMapping = GetComponent<OculusLinearMapping>();
    if (!linearMapping) linearMapping = sceneObject().AddComponent<OculusLinearMapping>();
  }

  localPlaneNormal = AxisVector(axisOfRotation);
  worldPlaneNormal = localPlaneNormal;
  // Taken once: a drive whose parent turns later keeps this plane.
  if (rw::Transform* parent = transform().parent())
    worldPlaneNormal = parent->TransformDirection(worldPlaneNormal).normalized();

  const float localAngle = transform().localEulerAngles()[static_cast<int>(axisOfRotation)];
  // A limited drive keeps the object's whole angle in outAngle over an identity base, so the
  // limits are absolute local angles. An unlimited one puts the initial angle into the base and
  // counts turns from 0. Either way the base times outAngle reproduces the starting angle about
  // the axis, unless forceStart replaces it.
  if (limited) {
    start = rw::Quaternion::identity();
    outAngle = localAngle;
    if (forceStart) outAngle = rw::math::Clamp(startAngle, minAngle, maxAngle);
  } else {
    start = rw::Quaternion::AngleAxis(localAngle, localPlaneNormal);
    outAngle = 0;
  }

  if (rw::TextLabel* text = debugText.get()) text->alignment = rw::TextAlignment::UpperLeft;

  UpdateAll();
}

void OculusCircularDrive::OnHandHoverBegin(rw::Grabber& /*hand*/) {}

void OculusCircularDrive::OnHandHoverEnd(rw::Grabber& /*hand*/) {
  driving = false;
}

void OculusCircularDrive::GrabBegin(rw::Grabber& hand, rw::Collider* /*grabPoint*/) {
  // The grabbable has already recorded the grabber and the grab point.
  handGrabber_ = &hand;
  parentOfHand = hand.transform().parent();
  limitTracking_ = false;
  // Kinematic while held, so that physics does not move the body against the rotation written each
  // frame; GrabEnd puts back grabbedKinematic.
  if (rw::Rigidbody* b = body()) b->setIsKinematic(true);
  hand.HideHandModel();
  if (rw::Transform* followed = parentOfHand.get()) {
    // The reference is taken before ComputeAngle, which then finds the same direction and returns,
    // so grabbing does not make the drive jump to the hand.
    lastHandProjected = ComputeToTransformProjected(*followed);
    driving = true;
    ComputeAngle(*followed);
  }
  UpdateAll();
}

void OculusCircularDrive::GrabEnd(rw::Vector3 /*linearVelocity*/, rw::Vector3 /*angularVelocity*/) {
  if (rw::Rigidbody* b = body()) b->setIsKinematic(grabbedKinematic);
  driving = false;
  // The grabber has to be read before ForgetGrab drops it, or the hand model would stay hidden.
  if (rw::Grabber* hand = grabbedBy()) hand->RestoreHandModel();
  ForgetGrab();
  handGrabber_.reset();
  parentOfHand.reset();
}

void OculusCircularDrive::OnLateUpdate() {
  if (!isGrabbed()) return;
  rw::Transform* hand = parentOfHand.get();
  if (!hand) return;
  ComputeAngle(*hand);
  UpdateAll();
}

void OculusCircularDrive::Freeze(rw::Transform& hand) {
  frozen = true;
  frozenAngle = outAngle;
  frozenHandWorldPos = hand.position();
  // Stored squared so that ComputeAngle can compare squared distances without a root: 0.1 m and
  // 0.2 m become 0.01 and 0.04. Changes to the thresholds apply from the next freeze.
  frozenSqDistanceMinMaxThreshold = {
      frozenDistanceMinMaxThreshold.x * frozenDistanceMinMaxThreshold.x,
      frozenDistanceMinMaxThreshold.y * frozenDistanceMinMaxThreshold.y};
}

void OculusCircularDrive::UnFreeze() {
  frozen = false;
  frozenHandWorldPos = rw::Vector3::zero();
}

rw::Routine OculusCircularDrive::HapticPulses(rw::Ref<rw::Grabber> grabber, float flMagnitude,
                                              int nCount) {
  if (!grabber) co_return;
  // The magnitude sets only the upper bound of the random length: 0 gives 100 ms and 1 gives 900
  // ms.
  const int upper = static_cast<int>(RemapNumberClamped(flMagnitude, 0, 1, 100, 900));
  const int count = std::clamp(nCount, 1, 10);
  for (int i = 0; i < count; ++i) {
    // The hand may go away between pulses.
    rw::Grabber* g = grabber.get();
    if (!g) co_return;
    const int n = world().random().Range(100, upper);
    // Pulse lengths are milliseconds.
    if (OculusHaptic* haptic = g->GetComponent<OculusHaptic>())
      haptic->VibrateTimeFunction(VibrationForce::Light, static_cast<float>(n) / 1000.0f);
    co_await rw::Wait(0.01f);
  }
}

rw::Vector3 OculusCircularDrive::ComputeToTransformProjected(rw::Transform& hand) {
  const rw::Vector3 handPosition = hand.position();
  const rw::Vector3 d = (handPosition - transform().position()).normalized();
  rw::Vector3 projected = rw::Vector3::zero();
  if (d.sqrMagnitude() > 0) {
    // A hand exactly along the axis projects to zero, so callers must accept a zero vector as "no
    // direction".
    projected = rw::Vector3::ProjectOnPlane(d, worldPlaneNormal).normalized();
  } else {
    rw::LogWarning(sceneObject().path(),
                   ": the hand is on the drive's pivot, where it gives no direction to turn by; "
                   "grab points need a minimum distance from the pivot");
  }
  if (debugPath && dbgPathLimit > 0) DrawDebugPath(handPosition, projected);
  return projected;
}

void OculusCircularDrive::ComputeAngle(rw::Transform& hand) {
  const rw::Vector3 p = ComputeToTransformProjected(hand);
  if (ExactlyEqual(p, lastHandProjected)) return;
  if (lastHandProjected.sqrMagnitude() == 0) {
    // The grab began with the hand at the pivot or along the axis: there was no direction to
    // measure from, so the first usable one becomes the reference instead of freezing the drive
    // for the rest of the grab.
    if (!frozen) lastHandProjected = p;
    return;
  }
  const float a = rw::Vector3::Angle(lastHandProjected, p);
  // Written as a negated test so that a NaN angle is rejected too and never reaches outAngle.
  if (!(a > 0)) return;

  if (frozen) {
    const float s = (hand.position() - frozenHandWorldPos).sqrMagnitude();
    if (!(s > frozenSqDistanceMinMaxThreshold.x)) return;
    // The jitter is taken around frozenAngle rather than added to outAngle, so it stays within one
    // degree and does not drift. lastHandProjected is left alone here.
    outAngle = frozenAngle + world().random().Range(-1.0f, 1.0f);
    // With the default thresholds, a hand 0.15 m away gives s = 0.0225 and m = (0.0225 - 0.01) /
    // 0.03, about 0.42, so pulses last up to roughly 433 ms.
    const float m = RemapNumberClamped(s, frozenSqDistanceMinMaxThreshold.x,
                                       frozenSqDistanceMinMaxThreshold.y, 0, 1);
    StartRoutine(HapticPulses(handGrabber_, m > 0 ? m : 0.5f, 10));
    if (s >= frozenSqDistanceMinMaxThreshold.y && onFrozenDistanceThreshold)
      onFrozenDistanceThreshold();
    return;
  }

  const float step = SignedStep(lastHandProjected, p, a);

  if (!limited) {
    outAngle += step;
    lastHandProjected = p;
    return;
  }

  float t = 0;
  // Exact comparison works because Clamp returns the limit itself when the angle runs into it.
  if (outAngle == minAngle || outAngle == maxAngle) {
    // Resting at a limit: follow the hand frame by frame, counting how far it has gone past the
    // direction where the limit was reached; the door leaves the limit once the hand is back
    // on the inner side, by as much as it is inside. A turn of the hand direction too big for
    // a frame is the hand passing the pivot: refused, so the door never jumps through the limit
    // or across to the other one.
    const float inward = outAngle == minAngle ? 1.0f : -1.0f;
    if (!limitTracking_) {
      limitTracking_ = true;
      limitHandProjected_ = lastHandProjected;
      pastLimit_ = 0;
    }
    const float frameTurn = rw::Vector3::Angle(limitHandProjected_, p);
    // A refused turn leaves limitHandProjected_ unchanged, so following resumes only when the hand
    // is back within the threshold of the last accepted direction.
    if (!(frameTurn < minMaxAngularThreshold)) return;
    // Example at a minimum of -45: the hand goes 5 degrees outwards, so pastLimit_ is 5, then
    // returns 8, so it is -3 and the angle becomes -45 + 3 = -42. At the maximum, inward is -1 and
    // the same sums mirror.
    pastLimit_ -= inward * SignedStep(limitHandProjected_, p, frameTurn);
    limitHandProjected_ = p;
    if (pastLimit_ >= 0) return;
    t = rw::math::Clamp(outAngle - inward * pastLimit_, minAngle, maxAngle);
    if (t == outAngle) return;  // equal limits: nowhere to go
  } else {
    t = rw::math::Clamp(outAngle + step, minAngle, maxAngle);
  }
  // Cleared on each accepted move, so the next rest at a limit starts counting afresh from the
  // direction stored below.
  limitTracking_ = false;
  outAngle = t;
  lastHandProjected = p;
  // Resting at a limit returns earlier, so these events fire on arrival and not on every frame
  // spent there. The handler runs before Freeze, which records whatever outAngle is by then.
  if (t == minAngle) {
    if (onMinAngle) onMinAngle();
    if (freezeOnMin) Freeze(hand);
  } else if (t == maxAngle) {
    if (onMaxAngle) onMaxAngle();
    if (freezeOnMax) Freeze(hand);
  }
}

float OculusCircularDrive::SignedStep(rw::Vector3 from, rw::Vector3 to, float angle) const {
  // The cross product points along the plane normal for a positive turn and against it for a
  // negative one; only its side matters.
  const rw::Vector3 c = rw::Vector3::Cross(from, to).normalized();
  return rw::Vector3::Dot(c, worldPlaneNormal) < 0 ? -angle : angle;
}

void OculusCircularDrive::UpdateAll() {
  if (!enabled()) return;
  UpdateLinearMapping();
  ApplyRotation();
  UpdateDebugText();
}

void OculusCircularDrive::UpdateLinearMapping() {
  if (OculusLinearMapping* mapping = linearMapping.get()) {
    if (limited) {
      const float range = maxAngle - minAngle;
      // Equal limits would divide by zero and publish NaN: such a drive sits at its only angle.
      mapping->value = range != 0 ? (outAngle - minAngle) / range : 0.0f;
    } else {
      const float turns = outAngle / 360.0f;
      // Subtracting the floor keeps the value in one turn for negative angles too: 450 degrees
      // gives 0.25 and -90 gives 0.75.
      mapping->value = turns - std::floor(turns);
    }
  }
  UpdateDebugText();
}

void OculusCircularDrive::ApplyRotation() {
  // Rebuilt from the base and the total angle each time rather than turned by the step, so
  // rounding errors do not pile up in the rotation.
  if (rotateObject)
    transform().setLocalRotation(start * rw::Quaternion::AngleAxis(outAngle, localPlaneNormal));
}

void OculusCircularDrive::UpdateDebugText() {
  rw::TextLabel* text = debugText.get();
  if (!text) return;
  const float value = linearMapping ? linearMapping->value : 0.0f;
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "Linear: %g\nAngle:  %g\n", static_cast<double>(value),
                static_cast<double>(outAngle));
  text->setText(buffer);
}

void OculusCircularDrive::DrawDebugPath(rw::Vector3 handPosition, rw::Vector3 projected) {
  // The marker lists are sized once, on first use, and then reused as a ring in which the newest
  // pair overwrites the oldest.
  if (!dbgObjectsParent) {
    dbgObjectsParent = world().CreateObject("Circular Drive Debug");
    dbgHandObjects.assign(static_cast<size_t>(dbgPathLimit), {});
    dbgProjObjects.assign(static_cast<size_t>(dbgPathLimit), {});
    dbgObjectCount = 0;
    dbgObjectIndex = 0;
  }
  // Needed when dbgPathLimit is raised later: the modulo below would then let the index run past
  // the lists, which keep their first size.
  if (dbgObjectIndex >= static_cast<int>(dbgHandObjects.size())) dbgObjectIndex = 0;

  auto place = [this](DebugMarker& marker, const char* prefix, rw::Vector3 position,
                      rw::Color& color, float& fading) {
    if (!marker.object) {
      marker.object = world().CreateObject(prefix, &dbgObjectsParent->transform());
      marker.material = std::make_shared<rw::Material>();
      marker.object->AddComponent<rw::Renderer>(rw::MeshKind::Sphere, marker.material);
      marker.object->transform().setLocalScale(rw::Vector3::one() * 0.01f);
      ++dbgObjectCount;
    }
    marker.object->transform().setPosition(position);
    marker.object->setName(std::string(prefix) + "_" +
                           std::to_string(static_cast<int>((1.0f - fading) * 10.0f)));
    marker.material->color = color;
    // The colour channel doubles as the counter: it falls by 0.1 per marker and returns to 1 after
    // reaching about 0.1, so shades show the order of the points.
    fading = fading <= 0.1f ? 1.0f : fading - 0.1f;
  };
  place(dbgHandObjects[static_cast<size_t>(dbgObjectIndex)], "actual", handPosition, red, red.r);
  place(dbgProjObjects[static_cast<size_t>(dbgObjectIndex)], "projed",
        transform().position() + projected * 0.25f, green, green.g);
  dbgObjectIndex = (dbgObjectIndex + 1) % dbgPathLimit;
}
