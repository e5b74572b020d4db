#pragma once
// A grabbable that turns about one of its local axes by following the hand around that axis:
// doors, lids, knobs and wheels. It keeps `outAngle` (degrees), optionally limited to
// [minAngle, maxAngle] and optionally freezing at either limit, rotates its own object to it and
// publishes it normalised through `linearMapping`. While grabbed it works after all frame
// updates, following the position of the grabber's parent (the tracked hand).
//
// A limited drive that reaches a limit rests there while the hand pulls on past it, and follows
// again once the hand direction comes back past where the limit was reached, to the inner side:
// a steady pull away from the limit opens a door at any hand speed. The hand direction is
// followed frame by frame while at the limit; a turn of `minMaxAngularThreshold` or more within
// one frame is the hand passing the pivot and is ignored, so the door never jumps through the
// limit or across to the other one. Story code may change the limits at any time; they apply
// from the next accepted movement.

#include <functional>
#include <vector>

#include "platform/core/world.h"
#include "platform/interaction/grabbable.h"

class OculusLinearMapping;
namespace rw {
class Grabber;
class Material;
class TextLabel;
}  // namespace rw

class OculusCircularDrive : public rw::Grabbable {
 public:
  enum Axis_t { XAxis = 0, YAxis = 1, ZAxis = 2 };

  Axis_t axisOfRotation = XAxis;
  // Found on the object or added when the object starts, if left empty.
  rw::Ref<OculusLinearMapping> linearMapping;
  bool limited = false;
  // Hand distances (m) from the freeze point: feedback starts past x, the event fires past y.
  rw::Vector2 frozenDistanceMinMaxThreshold{0.1f, 0.2f};
  std::function<void()> onFrozenDistanceThreshold;
  float minAngle = -45;
  bool freezeOnMin = false;
  std::function<void()> onMinAngle;
  float maxAngle = 45;
  bool freezeOnMax = false;
  std::function<void()> onMaxAngle;
  // Limited drives only: start at startAngle (clamped to the limits) instead of the object's
  // current angle.
  bool forceStart = false;
  float startAngle = 0;
  bool rotateObject = true;
  bool debugPath = false;
  int dbgPathLimit = 50;
  rw::Ref<rw::TextLabel> debugText;
  // The current output angle, degrees; unlimited drives count past 360.
  float outAngle = 0;

  void GrabBegin(rw::Grabber& hand, rw::Collider* grabPoint) override;
  void GrabEnd(rw::Vector3 linearVelocity, rw::Vector3 angularVelocity) override;

  // Holds the drive at its current angle, measuring pull-away from the hand's position now.
  void Freeze(rw::Transform& hand);
  // For scene-bound events: nothing in the drive unfreezes by itself.
  void UnFreeze();
  bool isFrozen() const { return frozen; }

  void OnHandHoverBegin(rw::Grabber& hand);
  void OnHandHoverEnd(rw::Grabber& hand);

  static float RemapNumber(float num, float low1, float high1, float low2, float high2);
  static float RemapNumberClamped(float num, float low1, float high1, float low2, float high2);

  // Ten (at most) light pulses 0.01 s apart on the grabber's hand, each 100 ms to just under
  // 100 + 800 * flMagnitude ms long.
  rw::Routine HapticPulses(rw::Ref<rw::Grabber> grabber, float flMagnitude, int nCount);

 protected:
  void OnStart() override;
  void OnLateUpdate() override;

 private:
  rw::Vector3 ComputeToTransformProjected(rw::Transform& hand);
  void ComputeAngle(rw::Transform& hand);
  // `angle` (the unsigned angle between the two directions) signed by the turn about the axis.
  float SignedStep(rw::Vector3 from, rw::Vector3 to, float angle) const;
  void UpdateAll();
  void UpdateLinearMapping();
  // Turns the drive's own object to `outAngle` about its axis (with `rotateObject`).
  void ApplyRotation();
  void UpdateDebugText();
  void DrawDebugPath(rw::Vector3 handPosition, rw::Vector3 projected);

  rw::Quaternion start = rw::Quaternion::identity();
  rw::Vector3 worldPlaneNormal{1, 0, 0};
  rw::Vector3 localPlaneNormal{1, 0, 0};
  rw::Vector3 lastHandProjected;
  rw::Color red{1, 0, 0, 1};
  rw::Color green{0, 1, 0, 1};
  struct DebugMarker {
    rw::Ref<rw::SceneObject> object;
    std::shared_ptr<rw::Material> material;
  };
  std::vector<DebugMarker> dbgHandObjects;
  std::vector<DebugMarker> dbgProjObjects;
  rw::Ref<rw::SceneObject> dbgObjectsParent;
  int dbgObjectCount = 0;
  int dbgObjectIndex = 0;
  bool driving = false;
  // Degrees the hand direction may turn in one frame at a limit and still be followed.
  float minMaxAngularThreshold = 20.0f;
  bool frozen = false;
  float frozenAngle = 0;
  rw::Vector3 frozenHandWorldPos;
  rw::Vector2 frozenSqDistanceMinMaxThreshold;
  rw::Ref<rw::Transform> parentOfHand;
  rw::Ref<rw::Grabber> handGrabber_;
  // While resting at a limit: the hand direction of the last frame, and how many degrees the
  // hand stands past the direction where the limit was reached (outwards positive).
  bool limitTracking_ = false;
  rw::Vector3 limitHandProjected_;
  float pastLimit_ = 0;
};
