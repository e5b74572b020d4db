#pragma once
// The teleport framework: the player pushes a thumbstick forward to aim, sees an arc and a
// destination marker, picks the facing with the stick's direction and jumps on release.
//
// States, in the order a teleport passes them (Ready is 0):
//
//   Ready --stick forward--> Aim --released over a valid spot--> PreTeleport --> Teleporting
//     --> PostTeleport --> Ready
//   Aim --released over an invalid spot, pulled back, aim handler gone, input lost,
//     deactivated--> CancelAim --> Ready
//   PreTeleport --destination no longer valid, deactivated--> CancelTeleport --> Ready
//
// Aim is the only state that lasts across frames: the rest of a sequence runs within the frame
// of the release, each state raising `stateChanged` as it is entered, so a listener may react to
// any of them. Entering Teleporting also raises `enterStateTeleporting`: a transition (the
// instant one in teleport_hooks.h, or a fade of the game's) answers it by calling DoTeleport(),
// which performs the landing. The landing is the framework's default rule (the body's origin on
// the spot, turned to the landing rotation) unless `landingPolicy` names a policy; either way
// the `Teleported` listeners hear (body, position, rotation) just before the body moves.
//
// Input: the primary thumbstick of the left controller, the right one, or either (`aimController`
// LTouch, RTouch, Touch). Aim starts when a stick that has been at rest since the last aim is
// pushed forward to `aimThreshold`. While aiming, the stick's direction (its angle from straight
// forward, clockwise positive) turns the landing rotation relative to the horizontal aim
// direction, when `EnableRotationDuringReady` is on; pulling it into the rear sector cancels;
// letting it fall below `releaseThreshold` ends the aim. The framework never snap-turns by itself:
// the rig's snap turner does, and reads `currentState()` to turn only in Ready.
//
// The framework's object's active flag switches it on and off: deactivating it mid-aim cancels
// the aim and hides the marker and arc.

#include <cstdint>
#include <vector>

#include "platform/core/object.h"
#include "platform/interaction/teleport_arc.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_query.h"
#include "platform/vr/controls.h"
#include "platform/vr/notification.h"
#include "platform/vr/tracked_input_frame.h"

namespace rw {

class PhysicsWorld;
class TeleportController;
namespace vr {
class CameraRig;
class VrDevice;
class VrInput;
}  // namespace vr

enum class TeleportState : uint8_t {
  Ready = 0,
  Aim,
  CancelAim,
  PreTeleport,
  CancelTeleport,
  Teleporting,
  PostTeleport,
};

// "Ready", "Aim", ... for log lines.
const char* TeleportStateName(TeleportState state);

// What the aim found this frame.
struct TeleportDestination {
  bool hit = false;    // the arc met a solid collider
  bool valid = false;  // ... which is a place to land
  Vector3 point;       // where the arc met it
  Vector3 normal;
  Ref<Collider> collider;
  Quaternion landingRotation;  // the body's rotation after the jump
};

// Everything a landing needs; built by DoTeleport from the destination of the released aim.
struct TeleportLanding {
  Transform* body = nullptr;  // what the landing moves; never null when a policy is called
  Transform* head = nullptr;  // the headset camera; may be null
  Vector3 destination;        // the point the arc chose
  Vector3 indicatorPosition;  // the orientation indicator's world position (the marker's spot)
  Quaternion landingRotation;
};

// Supplies the aim path. A handler registers itself with its controller while it is enabled;
// the controller aims only while one is registered (the last to register wins). A subclass that
// overrides OnEnable or OnDisable calls these versions too.
class TeleportAimHandlerBase : public Behaviour {
 public:
  // The controller to register with; null: the one on this object or the nearest ancestor.
  Ref<TeleportController> teleport;

  // Fills `arc` (cleared by the caller) with the aim path from `origin`, the aiming hand's
  // world pose. At least two points are needed for a destination.
  virtual void GetAimPath(const vr::Pose& origin, TeleportArc& arc) = 0;

 protected:
  void OnEnable() override;   // registers
  void OnDisable() override;  // unregisters, if still the registered handler

 private:
  Ref<TeleportController> registeredWith_;
};

// Replaces the framework's default landing. Used while it is enabled and its object active.
class TeleportLandingPolicy : public Behaviour {
 public:
  // Moves `landing.body`. Call teleport.MoveBody() for the final placement, so the Teleported
  // listeners hear the landing just before the body moves.
  virtual void Land(TeleportController& teleport, const TeleportLanding& landing) = 0;
};

class TeleportController : public Behaviour {
 public:
  TeleportController();
  ~TeleportController() override;

  // ---- scene data; null references are looked up when the controller starts ----
  // The rig whose hand anchors aim; null: the rig among this object's ancestors, else the
  // first rig of the scene.
  Ref<vr::CameraRig> cameraRig;
  // What the landing moves; null: the camera rig's object.
  Ref<Transform> body;
  // The player's head; null: the camera rig's centre eye anchor.
  Ref<Transform> head;
  // The marker, active only while aiming at a valid destination, and its child whose rotation
  // shows the landing rotation. Either may be null. (The arc's visual shows itself while the
  // state is Aim.)
  Ref<SceneObject> marker;
  Ref<Transform> orientationIndicator;
  // Null: the default landing.
  Ref<TeleportLandingPolicy> landingPolicy;

  // Which sticks aim: LTouch the left, RTouch the right, Touch (Active) either.
  vr::Controller aimController = vr::Controller::Touch;
  // The stick's direction while aiming sets the landing rotation; off: the body keeps its
  // facing. The comfort settings switch it off with smooth turning.
  bool EnableRotationDuringReady = true;
  float aimThreshold = 0.5f;       // forward deflection that starts an aim
  float releaseThreshold = 0.35f;  // deflection below which the stick counts as released
  // Half-width in degrees of the rear sector of the stick that cancels the aim (0: none; the
  // landing rotation then takes the whole circle).
  float cancelSectorDegrees = 45;
  float maxSlopeDegrees = 35;  // steepest surface that counts as a floor
  LayerMask aimLayers = kAllLayers;
  // Radius of the probe that looks for prevention volumes at the destination.
  float preventionProbeRadius = 0.05f;

  // ---- state ----
  TeleportState currentState() const { return state_; }
  // The hand of the current (or last) aim.
  vr::Hand aimingHand() const { return aimingHand_; }
  // The aim path of the current (or last) aim, cut at the destination.
  const TeleportArc& arc() const { return arc_; }
  const TeleportDestination& destination() const { return destination_; }

  // ---- aim handlers ----
  void RegisterAimHandler(TeleportAimHandlerBase& handler);
  // Removes `handler` if it is the registered one; returns whether it was.
  bool UnregisterAimHandler(TeleportAimHandlerBase& handler);
  TeleportAimHandlerBase* aimHandler() const { return aimHandler_.get(); }

  // ---- landing ----
  // Performs the landing of the teleport in progress: only in the Teleporting state and once
  // per teleport (later calls return false).
  bool DoTeleport();
  // Raises Teleported(body, position, rotation), then places the body there.
  void MoveBody(Vector3 position, Quaternion rotation);
  // The framework's own rule: the body's origin onto the orientation indicator, turned to the
  // landing rotation.
  void DefaultLanding(const TeleportLanding& landing);

  // ---- notifications ----
  vr::Notification<TeleportState> stateChanged;  // the state just entered
  vr::Notification<> enterStateTeleporting;
  vr::Notification<Transform&, Vector3, Quaternion> Teleported;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  void ResolveReferences();
  Vector2 Stick(vr::Hand hand) const;
  bool HandLive(vr::Hand hand) const;
  bool Selects(vr::Hand hand) const;
  void UpdateReady();
  void UpdateAim();
  void ComputeAim();
  bool IsLandable(const RaycastHit& hit);
  bool InPreventionVolume(Vector3 point);
  bool StillValid();
  Quaternion LandingRotation(const vr::Pose& origin) const;
  void Release();
  void CancelAim();
  void ShowMarker(bool on);
  // Sets and announces the state; false when a listener moved the controller on meanwhile.
  bool Enter(TeleportState state);

  vr::VrInput* input_ = nullptr;
  vr::VrDevice* device_ = nullptr;
  PhysicsWorld* physics_ = nullptr;
  Ref<TeleportAimHandlerBase> aimHandler_;
  TeleportState state_ = TeleportState::Ready;
  vr::Hand aimingHand_ = vr::Hand::Right;
  bool armed_[vr::kHandCount] = {false, false};
  float stickAngle_ = 0;  // the stick's last firm direction, degrees clockwise from forward
  bool landed_ = false;
  bool warnedNoLanding_ = false;
  TeleportArc arc_;
  TeleportDestination destination_;
  std::vector<Collider*> overlaps_;  // reused by the prevention probe
};

}  // namespace rw
