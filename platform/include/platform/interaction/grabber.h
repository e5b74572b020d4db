#pragma once
// A hand that grabs: one per hand object ("CustomHandLeft", "CustomHandRight"). The hand object
// hangs under its camera-rig hand anchor, so the grabber's parent transform is the tracked hand
// position that drives and joysticks follow.
//
// Grip. The controller's hand trigger (the grip) goes down at `grabBeginThreshold` and up below
// `grabEndThreshold`. When it goes down with the hand empty, the grabber takes the grabbable
// whose grab point is nearest to the centre of `grabVolume` among those the volume overlaps
// (grabbables that ignore grabs, are switched off, or belong to no grab point are passed over).
// A grip that was already down when the hand reached the object takes nothing: the player
// squeezes again. Taking an object another hand holds makes that hand let go first (GrabEnd with
// zero velocities), so one hand takes an object from the other. When the grip comes up the
// grabber lets go with a throw: the hand's velocity and angular velocity averaged over the last
// `throwSmoothingSteps` fixed-step lengths of game time (sampled every frame, so the estimate is
// the same at any frame rate), the linear part taken at the object's centre of mass (the lever
// arm of a spinning hand).
//
// Input focus. When a system overlay takes the controllers (VrDevice::inputFocusLost) the grabber
// sets `inputFocusThingLost` and lets go of what it holds without a throw, through the
// grabbable's GrabEnd, so drives see the release (and set `inputReset` instead of showing the
// hand model). When focus comes back it clears `inputFocusThingLost` and, if `inputReset` was
// set, shows `handModel` again and clears `inputReset`.
//
// Hiding the glove. A drive, joystick or other grabbable that the hand works rather than carries
// hides the glove while it holds it and gives it back on release, always through this pair:
//   GrabBegin:  hand.HideHandModel();
//   GrabEnd:    hand.RestoreHandModel();  // shows it now, or after focus returns
// RestoreHandModel shows the model at once unless focus is lost; then it sets `inputReset`, and
// the model comes back with focus. The grip reads as released while focus
// is lost, so a grip still squeezed when focus returns is a new squeeze: it takes what the hand
// is on.
//
// Grip, grab and release are decided in the frame update (they work at any time scale); the
// held object is carried in the fixed steps and again after the frame updates.
//
// Rig jumps. When the camera rig the hand hangs under jumps (CameraRig::jumped: a teleport, a
// snap turn, a recentre), the held object jumps with the hand, wherever it is (the stop at
// static geometry applies to the hand's own motion only), and the hand's recorded motion is
// carried across the jump, so a throw takes the hand's own motion (and the rig's smooth
// movement), never the jump.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/run_order.h"
#include "platform/core/world.h"
#include "platform/vr/controls.h"

namespace rw {

class Collider;
class Grabbable;
class SphereCollider;
namespace vr {
class CameraRig;
class VrInput;
class VrDevice;
struct RigJump;
}  // namespace vr

class Grabber : public Behaviour {
 public:
  // The controller whose grip this hand reads.
  vr::Hand hand = vr::Hand::Right;
  // The hand's visible model; drives hide it while they hold it and show it on release.
  Ref<SceneObject> handModel;
  // The trigger volume on the hand that finds grab points.
  Ref<SphereCollider> grabVolume;
  // True while the application has lost input focus.
  bool inputFocusThingLost = false;
  // Set by a drive released while focus was lost: show the hand model once focus is back.
  bool inputReset = false;

  float grabBeginThreshold = 0.55f;
  float grabEndThreshold = 0.35f;
  // Length of the throw average, in fixed steps of game time.
  int throwSmoothingSteps = 4;

  // What the hand holds, or null.
  Grabbable* grabbedObject() const;
  // True while the grip is down (past the begin threshold and not yet below the end one).
  bool gripDown() const { return gripDown_; }
  // What a grip would take now: the grabbable nearest the grab volume's centre among those it
  // overlaps (the rule above), or null. A physics overlap query; a desktop simulator shows it.
  Grabbable* TouchedGrabbable();
  // Lets go of the held object without a throw (GrabEnd with zero velocities).
  void GetRidOfGrabbable();

  // Hides `handModel` (if any) while a drive holds the hand.
  void HideHandModel();
  // The release side: shows `handModel` now if input focus is held, else sets `inputReset` so
  // that it is shown when focus returns.
  void RestoreHandModel();

  // The hand's smoothed velocity (m/s) and angular velocity (rad/s, world axes), as a throw
  // would take them now.
  Vector3 handVelocity() const;
  Vector3 handAngularVelocity() const;
  // The velocity a throw gives a point of the held object: the hand's plus the spin's share.
  Vector3 ThrowVelocityAt(Vector3 worldPoint) const;

  int executionOrder() const override { return run_order::kGrabber; }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;
  void OnFixedUpdate() override;
  void OnLateUpdate() override;

 private:
  friend class Grabbable;

  struct Sample {
    int64_t ticks = 0;  // scaled game time
    Vector3 position;
    Quaternion rotation;
  };
  static constexpr int kSampleCount = 16;

  void RecordSample();
  bool Estimate(Vector3& velocity, Vector3& angularVelocity) const;
  void TryGrab();
  Grabbable* FindNearest(Collider*& point);
  void Take(Grabbable& target, Collider* point);
  void Release(Vector3 linearVelocity, Vector3 angularVelocity);
  void Unlink();  // forgets the held object without calling it (teardown)
  void Carry();
  void FocusLost();
  void FocusAcquired();
  void Jumped(const vr::RigJump& jump);

  Ref<Grabbable> held_;
  bool gripDown_ = false;
  vr::VrInput* input_ = nullptr;
  vr::VrDevice* device_ = nullptr;
  int focusLostId_ = 0;
  int focusAcquiredId_ = 0;
  Ref<vr::CameraRig> rig_;
  int jumpedId_ = 0;

  std::array<Sample, kSampleCount> samples_{};
  int sampleCount_ = 0;
  int sampleNext_ = 0;

  std::vector<Collider*> overlaps_;
};

}  // namespace rw
