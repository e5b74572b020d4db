#pragma once
// A grabbable that slides along the segment from `startPosition` (value 0) to `endPosition`
// (value 1), following the hand's position projected on it: sliders, pull handles. Its position
// is published in `linearMapping`. Let go while moving, it glides on at the mean of its last
// per-frame speeds, damped by `momemtumDampenRate` per second. Works after all frame updates.

#include <vector>

#include "platform/core/world.h"
#include "platform/interaction/grabbable.h"

class OculusLinearMapping;
namespace rw {
class Grabber;
}

class OculusLinearDrive : public rw::Grabbable {
 public:
  rw::Ref<rw::Transform> startPosition;
  rw::Ref<rw::Transform> endPosition;
  // Found on the object or added when the object starts, if left empty.
  rw::Ref<OculusLinearMapping> linearMapping;
  bool repositionObject = true;
  bool maintainMomemntum = true;
  float momemtumDampenRate = 5.0f;
  // The last grabber that took the drive; kept after release.
  rw::Ref<rw::Grabber> publicHandGrabbing;
  float initialMappingOffset = 0;
  int numMappingChangeSamples = 5;
  // Value-change speeds per second, a ring of numMappingChangeSamples slots.
  std::vector<float> mappingChangeSamples;
  float prevMapping = 0;
  float mappingChangeRate = 0;
  int sampleCount = 0;
  rw::Ref<rw::Transform> parentOfHand;

  void GrabBegin(rw::Grabber& hand, rw::Collider* grabPoint) override;
  // The release velocities are ignored: the glide comes from the value's own recent speed.
  void GrabEnd(rw::Vector3 linearVelocity, rw::Vector3 angularVelocity) override;

  // The transform's position along the segment: 0 at the start marker, 1 at the end, unclamped.
  float CalculateLinearMapping(const rw::Transform& t) const;

  void Validate(rw::Validator& v) const override;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnLateUpdate() override;

 private:
  void UpdateLinearMapping(const rw::Transform& t);
  void PlaceOnSegment(float value);
  float value() const;
};
