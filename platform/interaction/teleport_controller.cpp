#include <cmath>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/interaction/teleport.h"
#include "platform/interaction/teleport_surfaces.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/vr/camera_rig.h"
#include "platform/vr/vr_input.h"

namespace rw {

namespace {

// Smallest probe that still finds a volume the destination merely touches.
constexpr float kMinProbeRadius = 0.001f;

Vector3 Flat(Vector3 v) {
  return {v.x, 0, v.z};
}

// Degrees clockwise (seen from above) from world forward to the horizontal direction `v`.
float YawOf(Vector3 v) {
  return std::atan2(v.x, v.z) * kRadToDeg;
}

}  // namespace

const char* TeleportStateName(TeleportState state) {
  switch (state) {
    case TeleportState::Ready:
      return "Ready";
    case TeleportState::Aim:
      return "Aim";
    case TeleportState::CancelAim:
      return "CancelAim";
    case TeleportState::PreTeleport:
      return "PreTeleport";
    case TeleportState::CancelTeleport:
      return "CancelTeleport";
    case TeleportState::Teleporting:
      return "Teleporting";
    case TeleportState::PostTeleport:
      return "PostTeleport";
  }
  return "Unknown";
}

// ---- aim handler registration ---------------------------------------------------------------

void TeleportAimHandlerBase::OnEnable() {
  TeleportController* target =
      teleport ? teleport.get() : GetComponentInParent<TeleportController>();
  if (!target) {
    LogWarning("Teleport aim handler on ", sceneObject().path(), " has no controller");
    return;
  }
  target->RegisterAimHandler(*this);
  registeredWith_ = target;
}

void TeleportAimHandlerBase::OnDisable() {
  if (TeleportController* target = registeredWith_.get()) target->UnregisterAimHandler(*this);
  registeredWith_.reset();
}

void TeleportController::RegisterAimHandler(TeleportAimHandlerBase& handler) {
  aimHandler_ = &handler;
}

bool TeleportController::UnregisterAimHandler(TeleportAimHandlerBase& handler) {
  if (aimHandler_.get() != &handler) return false;
  aimHandler_.reset();
  return true;
}

// ---- lifecycle -------------------------------------------------------------------------------

TeleportController::TeleportController() {
  // The prevention probe reuses this list; a handful of overlapping volumes is the most expected.
  overlaps_.reserve(16);
}

TeleportController::~TeleportController() = default;

void TeleportController::OnEnable() {
  input_ = &world().system<vr::VrInput>();
  physics_ = &world().system<PhysicsWorld>();
  state_ = TeleportState::Ready;
  // A stick already pushed when the framework comes on (the phone switching to teleport mode
  // while the player moves) must come back to rest before it aims.
  armed_[0] = armed_[1] = false;
}

void TeleportController::OnStart() {
  ResolveReferences();
}

void TeleportController::ResolveReferences() {
  if (!cameraRig) cameraRig = GetComponentInParent<vr::CameraRig>();
  if (!cameraRig) cameraRig = world().FindFirstOfKind<vr::CameraRig>();
  if (vr::CameraRig* rig = cameraRig.get()) {
    if (!body) body = &rig->transform();
    if (!head) head = rig->centerEyeAnchor;
  }
}

void TeleportController::OnDisable() {
  if (sceneObject().destroyRequested()) {
    // Leaving the world: nobody is left to hear the way back to Ready.
    state_ = TeleportState::Ready;
    return;
  }
  switch (state_) {
    case TeleportState::Ready:
      break;
    case TeleportState::Aim:
      CancelAim();
      break;
    case TeleportState::PreTeleport:
      if (Enter(TeleportState::CancelTeleport)) Enter(TeleportState::Ready);
      break;
    case TeleportState::Teleporting:
      if (Enter(landed_ ? TeleportState::PostTeleport : TeleportState::CancelTeleport))
        Enter(TeleportState::Ready);
      break;
    case TeleportState::CancelAim:
    case TeleportState::CancelTeleport:
    case TeleportState::PostTeleport:
      Enter(TeleportState::Ready);
      break;
  }
  ShowMarker(false);
}

bool TeleportController::Enter(TeleportState state) {
  state_ = state;
  stateChanged.Raise(state);
  if (state_ != state) return false;
  if (state == TeleportState::Teleporting) {
    enterStateTeleporting.Raise();
    if (state_ != state) return false;
  }
  return true;
}

// ---- input -----------------------------------------------------------------------------------

Vector2 TeleportController::Stick(vr::Hand hand) const {
  return input_->GetAxis2D(vr::Axis2D::PrimaryThumbstick, hand == vr::Hand::Left
                                                              ? vr::Controller::LTouch
                                                              : vr::Controller::RTouch);
}

bool TeleportController::HandLive(vr::Hand hand) const {
  return input_->IsConnected(hand);
}

bool TeleportController::Selects(vr::Hand hand) const {
  switch (aimController) {
    case vr::Controller::LTouch:
      return hand == vr::Hand::Left;
    case vr::Controller::RTouch:
      return hand == vr::Hand::Right;
    case vr::Controller::Touch:
      return true;
  }
  return false;
}

void TeleportController::OnUpdate() {
  if (state_ == TeleportState::Aim)
    UpdateAim();
  else
    UpdateReady();
}

void TeleportController::UpdateReady() {
  bool found = false;
  vr::Hand best = vr::Hand::Left;
  Vector2 bestStick;
  for (vr::Hand hand : {vr::Hand::Left, vr::Hand::Right}) {
    if (!Selects(hand)) continue;
    const Vector2 stick = Stick(hand);
    const int h = static_cast<int>(hand);
    if (stick.magnitude() < releaseThreshold) {
      armed_[h] = true;
      continue;
    }
    // Both sticks pushed in the same frame: the one pushed further forward aims.
    if (armed_[h] && stick.y >= aimThreshold && (!found || stick.y > bestStick.y)) {
      found = true;
      best = hand;
      bestStick = stick;
    }
  }
  if (!found || !aimHandler_ || !cameraRig) return;

  aimingHand_ = best;
  armed_[static_cast<int>(best)] = false;
  stickAngle_ = std::atan2(bestStick.x, bestStick.y) * kRadToDeg;
  if (!Enter(TeleportState::Aim)) return;
  ComputeAim();
  ShowMarker(destination_.valid);
}

void TeleportController::UpdateAim() {
  // Input that stops arriving (an overlay took the controllers, the controller went away) reads
  // as a centred stick: that is not the player letting go, so it must not jump.
  if (!aimHandler_ || !cameraRig || !Selects(aimingHand_) || !HandLive(aimingHand_)) {
    CancelAim();
    return;
  }
  const Vector2 stick = Stick(aimingHand_);
  const float deflection = stick.magnitude();
  if (deflection >= aimThreshold) {
    const float angle = std::atan2(stick.x, stick.y) * kRadToDeg;
    if (cancelSectorDegrees > 0 && std::fabs(angle) > 180.0f - cancelSectorDegrees) {
      CancelAim();
      return;
    }
    // Only a firm deflection turns the landing: on the way back to rest the stick passes
    // through small values whose direction is noise.
    stickAngle_ = angle;
  }
  ComputeAim();
  if (deflection < releaseThreshold) {
    armed_[static_cast<int>(aimingHand_)] = true;  // at rest: the next push may aim
    Release();
    return;
  }
  ShowMarker(destination_.valid);
}

// ---- aim -------------------------------------------------------------------------------------

void TeleportController::ComputeAim() {
  TeleportDestination found;
  arc_.Clear();
  Transform* hand = cameraRig->handAnchor(aimingHand_);
  if (!hand) {
    destination_ = found;
    return;
  }
  const vr::Pose origin{hand->position(), hand->rotation()};
  aimHandler_->GetAimPath(origin, arc_);

  for (int i = 0; i + 1 < arc_.count; ++i) {
    const Vector3 from = arc_.points[static_cast<size_t>(i)];
    const Vector3 segment = arc_.points[static_cast<size_t>(i + 1)] - from;
    const float length = segment.magnitude();
    if (!(length > 0)) continue;
    RaycastHit hit;
    // Trigger volumes (prevention zones among them) do not stop the arc.
    if (!physics_->Raycast(from, segment / length, hit, length, aimLayers,
                           QueryTriggerInteraction::Ignore))
      continue;
    arc_.count = i + 2;
    arc_.points[static_cast<size_t>(i + 1)] = hit.point;
    found.hit = true;
    found.point = hit.point;
    found.normal = hit.normal;
    found.collider = hit.collider;
    found.valid = IsLandable(hit);
    break;
  }
  found.landingRotation = LandingRotation(origin);
  destination_ = found;

  // The marker is placed even when it stays hidden: the landing reads the indicator's spot.
  if (!found.hit) return;
  if (SceneObject* m = marker.get()) {
    m->transform().SetPositionAndRotation(found.point,
                                          Quaternion::FromToRotation(Vector3::up(), found.normal));
  }
  if (Transform* indicator = orientationIndicator.get())
    indicator->setRotation(found.landingRotation);
}

bool TeleportController::IsLandable(const RaycastHit& hit) {
  if (!hit.collider || !TeleportArea::Of(*hit.collider)) return false;
  if (Vector3::Angle(hit.normal, Vector3::up()) > maxSlopeDegrees) return false;
  return !InPreventionVolume(hit.point);
}

bool TeleportController::InPreventionVolume(Vector3 point) {
  const float radius =
      preventionProbeRadius > kMinProbeRadius ? preventionProbeRadius : kMinProbeRadius;
  physics_->OverlapSphere(point, radius, overlaps_, kAllLayers, QueryTriggerInteraction::Collide);
  for (Collider* c : overlaps_)
    if (TeleportPrevention::Of(*c)) return true;
  return false;
}

bool TeleportController::StillValid() {
  const Collider* c = destination_.collider.get();
  if (!c || !c->isActiveAndEnabled() || !TeleportArea::Of(*c)) return false;
  return !InPreventionVolume(destination_.point);
}

Quaternion TeleportController::LandingRotation(const vr::Pose& origin) const {
  Transform* b = body.get();
  if (!EnableRotationDuringReady) return b ? b->rotation() : Quaternion::identity();
  // The horizontal aim direction; a hand pointing straight up or down has none, and the head's
  // facing stands in for it.
  Vector3 facing = Flat(origin.rotation * Vector3::forward());
  if (facing.sqrMagnitude() < 1e-4f && head) facing = Flat(head->forward());
  if (facing.sqrMagnitude() < 1e-4f && b) facing = Flat(b->forward());
  const float yaw = facing.sqrMagnitude() < 1e-4f ? 0.0f : YawOf(facing);
  return Quaternion::Euler(0, math::WrapDegrees(yaw + stickAngle_), 0);
}

void TeleportController::ShowMarker(bool on) {
  if (SceneObject* m = marker.get(); m && !m->destroyRequested() && m->activeSelf() != on)
    m->SetActive(on);
}

// ---- the teleport ----------------------------------------------------------------------------

void TeleportController::CancelAim() {
  ShowMarker(false);
  if (Enter(TeleportState::CancelAim)) Enter(TeleportState::Ready);
}

void TeleportController::Release() {
  if (!destination_.valid) {
    CancelAim();
    return;
  }
  ShowMarker(false);
  if (!Enter(TeleportState::PreTeleport)) return;
  // A pre-teleport listener may have closed the spot (a door shut, a zone opened).
  if (!StillValid()) {
    if (Enter(TeleportState::CancelTeleport)) Enter(TeleportState::Ready);
    return;
  }
  landed_ = false;
  if (!Enter(TeleportState::Teleporting)) return;
  if (!landed_) {
    if (!warnedNoLanding_) {
      LogWarning("Teleport on ", sceneObject().path(), ": no transition landed the teleport");
      warnedNoLanding_ = true;
    }
    if (Enter(TeleportState::CancelTeleport)) Enter(TeleportState::Ready);
    return;
  }
  if (Enter(TeleportState::PostTeleport)) Enter(TeleportState::Ready);
}

bool TeleportController::DoTeleport() {
  if (state_ != TeleportState::Teleporting || landed_) return false;
  Transform* b = body.get();
  if (!b) return false;
  landed_ = true;  // before the policy runs, so a nested call cannot land twice
  const Transform* indicator = orientationIndicator.get();
  const TeleportLanding landing{b, head.get(), destination_.point,
                                indicator ? indicator->position() : destination_.point,
                                destination_.landingRotation};
  // The landing may turn and move the body in several writes: the rig's jump is the whole of it.
  vr::CameraRig* rig = cameraRig.get();
  const vr::CameraRig::SpacePose before = rig ? rig->spacePose() : vr::CameraRig::SpacePose{};
  TeleportLandingPolicy* policy = landingPolicy.get();
  if (policy && policy->isActiveAndEnabled())
    policy->Land(*this, landing);
  else
    DefaultLanding(landing);
  if (rig && cameraRig.get() == rig) rig->ReportSpaceMove(before);
  return true;
}

void TeleportController::MoveBody(Vector3 position, Quaternion rotation) {
  Transform* b = body.get();
  if (!b) return;
  Teleported.Raise(*b, position, rotation);
  b->SetPositionAndRotation(position, rotation);
}

void TeleportController::DefaultLanding(const TeleportLanding& landing) {
  MoveBody(landing.indicatorPosition, landing.landingRotation);
}

}  // namespace rw
