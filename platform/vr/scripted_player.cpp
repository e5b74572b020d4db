/*
 * Drives a world the way a player would, by setting poses and controls on HeadlessInput and
 * running frames. Callers give hand poses in world space; MoveHand works back from the hand object
 * to its anchor, and ToRaw from there to the runtime's space. Setters such as MoveHand, SetGrip
 * and PushStick only change the pending input and need a frame run afterwards, while actions such
 * as Poke, Grab and Throw run their own frames. Until the next RunFrame a hand's requested pose
 * takes the place of its transform, so several moves within one frame build on each other.
 */
#include "platform/vr/scripted_player.h"

#include <algorithm>

#include "platform/interaction/grabbable.h"
#include "platform/interaction/grabber.h"
#include "platform/physics/collider.h"
#include "platform/vr/camera_rig.h"
#include "platform/vr/vr_device.h"

namespace rw::vr {

namespace {

using rw::vr::Hand;

// How far in front of a target's surface a poke starts and ends.
constexpr float kPokeClearance = 0.05f;

}  // namespace

ScriptedPlayer::ScriptedPlayer(rw::World& world, rw::SceneObject& rigRoot, double frameSeconds_)
    : frameSeconds(frameSeconds_), world_(world), input_(&world.system<rw::vr::HeadlessInput>()) {
  rw::vr::CameraRig* rig = rigRoot.GetComponentInChildren<rw::vr::CameraRig>(true);
  cameraRig_ = rig;
  trackingSpace_ = rig ? rig->trackingSpace.get() : nullptr;
  for (int h = 0; h < rw::vr::kHandCount; ++h) {
    HandParts& p = hands_[h];
    p.anchor = rig ? rig->handAnchor(static_cast<Hand>(h)) : nullptr;
    rw::Grabber* grabber =
        p.anchor ? p.anchor->sceneObject().GetComponentInChildren<rw::Grabber>(true) : nullptr;
    // A hand without an anchor or a grabber keeps its object, grabber and volume null, and the
    // methods below fall back or return early on that.
    if (!grabber) continue;
    p.object = &grabber->sceneObject();
    p.grabber = grabber;
    p.volume = grabber->grabVolume;
  }
  // The rest poses go to the input directly, without ToRaw, so they are relative to the runtime's
  // origin and not to the world.
  input_->SetHeadPose(kHeadRest, rw::Quaternion::identity());
  input_->SetHandPose(Hand::Left, kLeftHandRest, rw::Quaternion::identity());
  input_->SetHandPose(Hand::Right, kRightHandRest, rw::Quaternion::identity());
}

// ---- time -------------------------------------------------------------------------------------

void ScriptedPlayer::RunFrame() {
  world_.RunFrame(rw::SecondsToTicks(frameSeconds));
  // The frame has brought the input into the transforms, so from here on the hand's pose is read
  // from its object again.
  for (HandParts& p : hands_)
    p.posed = false;
}

void ScriptedPlayer::Frames(int n) {
  for (int i = 0; i < n; ++i)
    RunFrame();
}

void ScriptedPlayer::Advance(double seconds) {
  const int64_t frame = rw::SecondsToTicks(frameSeconds);
  const int64_t want = rw::SecondsToTicks(seconds);
  // Runs whole frames and rounds up: 0.05 seconds at 0.02 per frame takes three. The frame length
  // must come to at least one tick for the loop to move on.
  for (int64_t done = 0; done < want; done += frame)
    RunFrame();
}

void ScriptedPlayer::Steps(int steps) {
  // With a time scale of zero or less it waits for no fixed steps and runs a single frame, so that
  // pending input is still taken in.
  if (world_.timeScale() <= 0) {
    RunFrame();
    return;
  }
  const int64_t until = world_.time().fixedStepCount + steps;
  // A frame shorter than a step may run none; give up after many frames rather than hang.
  for (int frames = 0; world_.time().fixedStepCount < until && frames < 16 * steps + 16; ++frames)
    RunFrame();
}

// ---- poses ------------------------------------------------------------------------------------

rw::vr::Pose ScriptedPlayer::ToRaw(rw::Vector3 worldPosition, rw::Quaternion worldRotation) const {
  // World -> the application's tracking space (the anchors' local space).
  rw::vr::Pose app{worldPosition, worldRotation};
  // Without a tracking space the world pose is taken as already being in application space.
  if (const rw::Transform* space = trackingSpace_.get()) {
    app.position = space->InverseTransformPoint(worldPosition);
    app.rotation = rw::Quaternion::Inverse(space->rotation()) * worldRotation;
  }
  // Application space -> runtime space, undoing the device's recentre.
  return world_.system<rw::vr::VrDevice>().RawFromApp(app);
}

void ScriptedPlayer::SetHeadPose(rw::Vector3 position, rw::Quaternion rotation) {
  const rw::vr::Pose raw = ToRaw(position, rotation);
  input_->SetHeadPose(raw.position, raw.rotation);
}

void ScriptedPlayer::MoveHand(Hand hand, rw::Vector3 position, rw::Quaternion rotation) {
  HandParts& p = parts(hand);
  // Remembers the request so that HandPosition and HandRotation answer with it before a frame has
  // moved the object.
  p.posed = true;
  p.position = position;
  p.rotation = rotation.normalized();
  // The anchor's pose that puts the hand object there (the hand may sit offset on its anchor).
  rw::Vector3 anchorPosition = position;
  rw::Quaternion anchorRotation = p.rotation;
  if (rw::SceneObject* object = p.object.get()) {
    const rw::Transform& t = object->transform();
    // The hand's world pose is the anchor's pose followed by the hand's local offset, solved here
    // for the anchor. It takes the anchor to be the hand object's parent. With an offset of (0, 0,
    // 0.1) and no rotation, a hand wanted at z 0.5 puts the anchor at z 0.4.
    anchorRotation = p.rotation * rw::Quaternion::Inverse(t.localRotation());
    anchorPosition = position - anchorRotation * t.localPosition();
  }
  const rw::vr::Pose raw = ToRaw(anchorPosition, anchorRotation);
  input_->SetHandPose(hand, raw.position, raw.rotation);
}

void ScriptedPlayer::MoveHand(Hand hand, rw::Vector3 position) {
  MoveHand(hand, position, HandRotation(hand));
}

void ScriptedPlayer::RestHand(Hand hand) {
  input_->SetHandPose(hand, hand == Hand::Left ? kLeftHandRest : kRightHandRest,
                      rw::Quaternion::identity());
  // The requested pose is dropped at once, so until a frame runs HandPosition still reports where
  // the object was, not the rest pose.
  parts(hand).posed = false;
}

rw::Vector3 ScriptedPlayer::HandPosition(Hand hand) const {
  const HandParts& p = parts(hand);
  if (p.posed) return p.position;
  return p.object ? p.object->transform().position() : rw::Vector3::zero();
}

rw::Quaternion ScriptedPlayer::HandRotation(Hand hand) const {
  const HandParts& p = parts(hand);
  if (p.posed) return p.rotation;
  return p.object ? p.object->transform().rotation() : rw::Quaternion::identity();
}

void ScriptedPlayer::PlaceHandPoint(Hand hand, rw::Vector3 pointNow, rw::Vector3 worldPoint) {
  const HandParts& p = parts(hand);
  if (!p.object) return;
  // The point's offset in the hand's own frame, as the hand is now.
  const rw::Transform& t = p.object->transform();
  // pointNow and the transform must both date from the last frame run, or the offset would mix two
  // poses. The offset is then turned by the requested rotation: a point 0.1 ahead of an unrotated
  // hand, wanted at z 1, puts the hand at z 0.9.
  const rw::Vector3 local = rw::Quaternion::Inverse(t.rotation()) * (pointNow - t.position());
  const rw::Quaternion rotation = HandRotation(hand);
  MoveHand(hand, worldPoint - rotation * local, rotation);
}

// ---- fingertip --------------------------------------------------------------------------------

rw::Collider* ScriptedPlayer::pointer(Hand hand) const {
  const HandParts& p = parts(hand);
  // The collider is looked up on first use and kept; while none is found, each call tries again.
  // The const_cast lets this const method fill the cache.
  if (!p.pointer)
    if (const rw::vr::CameraRig* rig = cameraRig_.get())
      if (rw::Transform* tip = rig->fingertip(hand))
        const_cast<HandParts&>(p).pointer = tip->sceneObject().GetComponent<rw::Collider>();
  return p.pointer.get();
}

rw::Vector3 ScriptedPlayer::FingertipPosition(Hand hand) const {
  rw::Collider* tip = pointer(hand);
  return tip ? tip->bounds().center : HandPosition(hand);
}

void ScriptedPlayer::PutFingertipAt(Hand hand, rw::Vector3 worldPoint) {
  // The pointer's collider may be switched off (curled finger): its transform still tells.
  rw::Collider* tip = pointer(hand);
  const rw::Vector3 now = tip ? tip->transform().position() : HandPosition(hand);
  PlaceHandPoint(hand, now, worldPoint);
}

// Returns the first collider of the preferred kind, otherwise the first of the other kind, or null
// if there is none. The scratch list is shared with Grab and overwritten by each use.
rw::Collider* ScriptedPlayer::TouchCollider(rw::SceneObject& target, bool preferTrigger) {
  std::vector<rw::Collider*>& colliders = scratchColliders_;
  colliders.clear();
  target.GetComponentsInChildren<rw::Collider>(colliders);
  for (rw::Collider* c : colliders)
    if (c->isTrigger() == preferTrigger) return c;
  return colliders.empty() ? nullptr : colliders.front();
}

void ScriptedPlayer::FingertipInto(Hand hand, rw::SceneObject& target) {
  rw::Collider* volume = TouchCollider(target, true);
  // A target without colliders is treated as a point at its position.
  const rw::Bounds b = volume ? volume->bounds() : rw::Bounds{target.transform().position(), {}};
  // Come from in front of the target, on the side of the head.
  const rw::vr::VrDevice& device = world_.system<rw::vr::VrDevice>();
  rw::Vector3 head = b.center + rw::Vector3::back();
  if (const rw::Transform* space = trackingSpace_.get())
    head = space->TransformPoint(device.headPose().position);
  rw::Vector3 away = (head - b.center).normalized();
  // A head exactly at the target's centre gives no direction, so a fixed one is used.
  if (away.sqrMagnitude() == 0) away = rw::Vector3::back();
  HandParts& p = parts(hand);
  // The length of the extents is the box's half diagonal, so the start lies outside the box from
  // whichever side the finger comes. Extents of 0.1 on each axis give about 0.173 + 0.05 = 0.223
  // from the centre.
  p.pokeStart = b.center + away * (b.extents.magnitude() + kPokeClearance);
  PutFingertipAt(hand, p.pokeStart);
  // Gives physics time with the finger outside before it moves in, so the touch begins as a new
  // contact.
  Steps(2);
  PutFingertipAt(hand, b.center);
  Steps(2);
}

void ScriptedPlayer::FingertipOut(Hand hand) {
  // Goes back to the point stored by this hand's last FingertipInto, which therefore has to come
  // first.
  PutFingertipAt(hand, parts(hand).pokeStart);
  Steps(2);
}

void ScriptedPlayer::Poke(Hand hand, rw::SceneObject& target) {
  FingertipInto(hand, target);
  FingertipOut(hand);
}

void ScriptedPlayer::CurlIndexFinger(Hand hand, bool curled) {
  input_->SetIndexTrigger(hand, curled ? 1.0f : 0.0f);
  RunFrame();
}

// ---- grabbing ---------------------------------------------------------------------------------

rw::Grabbable* ScriptedPlayer::Held(Hand hand) const {
  const rw::Grabber* g = grabber(hand);
  return g ? g->grabbedObject() : nullptr;
}

bool ScriptedPlayer::Grab(Hand hand, rw::SceneObject& target) {
  // The target may be a child part of the grabbable, so its parents are searched as well.
  rw::Grabbable* wanted = target.GetComponent<rw::Grabbable>();
  if (!wanted) wanted = target.GetComponentInParent<rw::Grabbable>();
  // The grab point to reach: the target's first collider that the grabbable may be taken by.
  std::vector<rw::Collider*>& colliders = scratchColliders_;
  colliders.clear();
  target.GetComponentsInChildren<rw::Collider>(colliders);
  rw::Collider* point = nullptr;
  for (rw::Collider* c : colliders)
    if (!wanted || wanted->IsGrabPoint(*c)) {
      point = c;
      break;
    }
  const rw::Vector3 aim = point ? point->bounds().center : target.transform().position();

  // The grip is open for one frame at the target and closed in the next, so the world sees it
  // close there even if it was held shut before.
  input_->SetHandTrigger(hand, 0);
  // Brings the centre of the grab volume to the aim point, as that may sit away from the hand's
  // origin.
  if (rw::SphereCollider* volume = grabVolume(hand))
    PlaceHandPoint(hand, volume->transform().TransformPoint(volume->center()), aim);
  else
    MoveHand(hand, aim);
  RunFrame();
  input_->SetHandTrigger(hand, 1);
  RunFrame();
  // True only if this very grabbable ended up in the hand; picking up a neighbour, or a target
  // with no grabbable, gives false.
  return wanted && Held(hand) == wanted;
}

void ScriptedPlayer::Release(Hand hand) {
  input_->SetHandTrigger(hand, 0);
  RunFrame();
}

void ScriptedPlayer::Throw(Hand hand, rw::Vector3 velocity, rw::Vector3 angularVelocity, int frames) {
  rw::Vector3 position = HandPosition(hand);
  rw::Quaternion rotation = HandRotation(hand);
  const float spin = angularVelocity.magnitude();
  // Without spin there is no axis to normalise; any unit vector will do, since the angle is 0.
  const rw::Vector3 axis = spin > 0 ? angularVelocity / spin : rw::Vector3::up();
  // Runs frames + 1 frames. The last one moves the hand and opens the grip together, so the hand
  // is still in motion when it lets go.
  for (int i = 0; i <= frames; ++i) {
    // Game time per frame, so the hand moves at `velocity` as the game measures it.
    const float dt = static_cast<float>(frameSeconds) * world_.timeScale();
    position += velocity * dt;
    // The turn is multiplied from the left, so it goes around an axis fixed in the world and not
    // one that rotates with the hand.
    rotation = (rw::Quaternion::AngleAxis(spin * dt * rw::kRadToDeg, axis) * rotation).normalized();
    MoveHand(hand, position, rotation);
    if (i == frames) input_->SetHandTrigger(hand, 0);
    RunFrame();
  }
}

// ---- controls ---------------------------------------------------------------------------------

void ScriptedPlayer::SetGrip(Hand hand, float value) {
  input_->SetHandTrigger(hand, value);
}
void ScriptedPlayer::SetIndexTrigger(Hand hand, float value) {
  input_->SetIndexTrigger(hand, value);
}
void ScriptedPlayer::PushStick(Hand hand, rw::Vector2 value) {
  input_->SetThumbstick(hand, value);
}

void ScriptedPlayer::PressButton(rw::vr::Button button, rw::vr::Controller controller) {
  input_->Press(button, controller);
  // Runs one frame with the control down; it stays down in later frames until ReleaseButton.
  RunFrame();
}

void ScriptedPlayer::ReleaseButton(rw::vr::Button button, rw::vr::Controller controller) {
  input_->Release(button, controller);
  RunFrame();
}

// Takes two frames, one with the control down and one with it up, so both changes can be observed.
void ScriptedPlayer::TapButton(rw::vr::Button button, rw::vr::Controller controller) {
  PressButton(button, controller);
  ReleaseButton(button, controller);
}

// ---- headset ----------------------------------------------------------------------------------

void ScriptedPlayer::TakeHeadsetOff() {
  input_->TakeHeadsetOff();
  RunFrame();
}

void ScriptedPlayer::PutHeadsetOn() {
  input_->PutHeadsetOn();
  RunFrame();
}

void ScriptedPlayer::OpenSystemOverlay() {
  // Only the input focus changes here; the headset stays as it was, on or off.
  input_->SetInputFocus(false);
  RunFrame();
}

void ScriptedPlayer::CloseSystemOverlay() {
  input_->SetInputFocus(true);
  RunFrame();
}

// ---- the rig ----------------------------------------------------------------------------------

rw::SceneObject* ScriptedPlayer::hand(Hand hand) const {
  // Null when the constructor found no grabber for this hand.
  return parts(hand).object.get();
}
rw::Grabber* ScriptedPlayer::grabber(Hand hand) const {
  return parts(hand).grabber.get();
}
rw::SphereCollider* ScriptedPlayer::grabVolume(Hand hand) const {
  return parts(hand).volume.get();
}

}  // namespace rw::vr
