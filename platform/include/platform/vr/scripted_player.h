#pragma once
// A scripted player for tests and the scripted playthrough: acts on a player rig only through the input path a real player
// has (the headless backend's head and hand poses, grips, triggers, sticks, face buttons,
// headset and overlay flags) and runs the real engine loop in between.
//
//   scenes::PlayerRig rig = scenes::CreatePlayerRig(world());
//   rw::vr::ScriptedPlayer player(world(), rig);
//   player.Frames(1);
//   player.PokeWithLeft(*button);           // fingertip in, then out again
//   player.GrabWithRight(*ball);            // hand onto the ball, squeeze
//   player.ThrowWithRight({0, 2, 4});       // swing at 0/2/4 m/s, let go mid-swing
//   player.TakeHeadsetOff();
//
// Conventions:
//  - Positions and rotations are in world space. The player turns them into the tracking-space
//    poses the runtime would report, through the rig's tracking space and the device's recentre
//    offset, so they hold wherever the rig stands.
//  - A pose or control written here reaches the game with the next frame. Every action that
//    names a result (a press, a grab, a throw, a headset or overlay change) runs the frames it
//    needs before returning; state setters that are meant to be held (MoveHand, PushStick,
//    SetGrip) change nothing until the test runs frames.
//  - Touching things takes fixed steps, since trigger volumes report from the physics step:
//    at time scale 0 no press or grab by overlap can happen, as for a real player.
//  - The rig is found through the CameraRig below the root given: its tracking space and hand
//    anchors, the Grabber below each anchor (the hand object, with its grab volume) and the
//    rig's fingertip references (CameraRig::fingertip), which the hand rig fills.

#include <vector>

#include "platform/core/world.h"
#include "platform/vr/controls.h"
#include "platform/vr/headless_input.h"
#include "platform/vr/tracked_input_frame.h"

namespace rw {
class Collider;
class Grabbable;
class Grabber;
class SphereCollider;
}  // namespace rw

namespace rw::vr {

class CameraRig;

class ScriptedPlayer {
 public:
  // Resting poses set at construction (tracking space, before any recentre): head 1.6 m up,
  // hands at the hips and to the sides, out of reach of anything placed in front of the player.
  static constexpr rw::Vector3 kHeadRest{0, 1.6f, 0};
  static constexpr rw::Vector3 kLeftHandRest{-0.3f, 0.9f, 0.05f};
  static constexpr rw::Vector3 kRightHandRest{0.3f, 0.9f, 0.05f};

  ScriptedPlayer(rw::World& world, rw::SceneObject& rigRoot, double frameSeconds = 1.0 / 72.0);
  // Any rig description with a `root` (scenes::PlayerRig).
  template <class Rig>
  ScriptedPlayer(rw::World& world, const Rig& rig, double frameSeconds = 1.0 / 72.0)
      : ScriptedPlayer(world, *rig.root, frameSeconds) {}

  // The unscaled length of each frame this player runs.
  double frameSeconds;

  // ---- time ----
  void Frames(int n);
  // Whole frames until at least `seconds` of unscaled time have passed.
  void Advance(double seconds);
  // Frames until `steps` more fixed steps have run (one frame at time scale 0, where none can).
  void Steps(int steps = 1);

  // ---- poses (world space; reach the game with the next frame) ----
  void SetHeadPose(rw::Vector3 position, rw::Quaternion rotation = rw::Quaternion::identity());
  // Places the hand object ("CustomHand...") at the pose.
  void MoveHand(rw::vr::Hand hand, rw::Vector3 position, rw::Quaternion rotation);
  void MoveHand(rw::vr::Hand hand, rw::Vector3 position);  // keeps the hand's rotation
  // Back to the resting pose at the player's side.
  void RestHand(rw::vr::Hand hand);
  // Where the hand is going to be: the pose last written (or where it is, if none was).
  rw::Vector3 HandPosition(rw::vr::Hand hand) const;
  rw::Quaternion HandRotation(rw::vr::Hand hand) const;
  // Moves the hand (keeping its rotation) so that a point carried by it, at `pointNow` in world
  // space as the hand is now, lands on `worldPoint`: a palm collider onto a button, say.
  void PlaceHandPoint(rw::vr::Hand hand, rw::Vector3 pointNow, rw::Vector3 worldPoint);

  // ---- fingertip ----
  // Moves the hand so its fingertip pointer's centre lands on `worldPoint`, keeping the hand's
  // rotation and the finger as it is now.
  void PutFingertipAt(rw::vr::Hand hand, rw::Vector3 worldPoint);
  rw::Vector3 FingertipPosition(rw::vr::Hand hand) const;
  // Fingertip onto the target's trigger volume and out again: it comes from a few centimetres in
  // front of the target (towards the head), stays two fixed steps inside and goes back out.
  void Poke(rw::vr::Hand hand, rw::SceneObject& target);
  void PokeWithLeft(rw::SceneObject& target) { Poke(rw::vr::Hand::Left, target); }
  void PokeWithRight(rw::SceneObject& target) { Poke(rw::vr::Hand::Right, target); }
  // The two halves of a poke: in (and stay), and out to where it came from.
  void FingertipInto(rw::vr::Hand hand, rw::SceneObject& target);
  void FingertipOut(rw::vr::Hand hand);
  // Pulls the index trigger fully (curled) or lets it go (pointing); one frame.
  void CurlIndexFinger(rw::vr::Hand hand, bool curled = true);

  // ---- grabbing ----
  // Lets the grip go, moves the hand so its grab volume is centred on the target's nearest grab
  // point, squeezes and runs a frame. True when that hand then holds the target's grabbable.
  bool Grab(rw::vr::Hand hand, rw::SceneObject& target);
  bool GrabWithLeft(rw::SceneObject& target) { return Grab(rw::vr::Hand::Left, target); }
  bool GrabWithRight(rw::SceneObject& target) { return Grab(rw::vr::Hand::Right, target); }
  // Lets the grip go where the hand is; one frame.
  void Release(rw::vr::Hand hand);
  void ReleaseLeft() { Release(rw::vr::Hand::Left); }
  void ReleaseRight() { Release(rw::vr::Hand::Right); }
  // Swings the hand for `frames` frames at `velocity` (m/s of game time), optionally turning at
  // `angularVelocity` (rad/s, world axes, about the hand's origin), and lets go on the last
  // frame while still moving.
  void Throw(rw::vr::Hand hand, rw::Vector3 velocity,
             rw::Vector3 angularVelocity = rw::Vector3::zero(), int frames = 6);
  void ThrowWithLeft(rw::Vector3 velocity) { Throw(rw::vr::Hand::Left, velocity); }
  void ThrowWithRight(rw::Vector3 velocity) { Throw(rw::vr::Hand::Right, velocity); }
  rw::Grabbable* Held(rw::vr::Hand hand) const;

  // ---- controls ----
  // Held until changed; reach the game with the next frame.
  void SetGrip(rw::vr::Hand hand, float value);
  void SetIndexTrigger(rw::vr::Hand hand, float value);
  void PushStick(rw::vr::Hand hand, rw::Vector2 value);
  void CentreStick(rw::vr::Hand hand) { PushStick(hand, rw::Vector2::zero()); }
  // Press and hold / let go, one frame each; a tap is both.
  void PressButton(rw::vr::Button button, rw::vr::Controller controller);
  void ReleaseButton(rw::vr::Button button, rw::vr::Controller controller);
  void TapButton(rw::vr::Button button, rw::vr::Controller controller);

  // ---- headset; one frame each ----
  void TakeHeadsetOff();
  void PutHeadsetOn();
  // The system overlay takes the controllers (input focus lost) / gives them back.
  void OpenSystemOverlay();
  void CloseSystemOverlay();

  // ---- the rig ----
  rw::vr::HeadlessInput& input() { return *input_; }
  rw::SceneObject* hand(rw::vr::Hand hand) const;
  rw::Grabber* grabber(rw::vr::Hand hand) const;
  rw::Collider* pointer(rw::vr::Hand hand) const;
  rw::SphereCollider* grabVolume(rw::vr::Hand hand) const;

 private:
  struct HandParts {
    rw::Ref<rw::Transform> anchor;
    rw::Ref<rw::SceneObject> object;
    rw::Ref<rw::Grabber> grabber;
    rw::Ref<rw::SphereCollider> volume;
    rw::Ref<rw::Collider> pointer;  // taken lazily: the glove makes it at creation
    bool posed = false;             // a world pose was written since the last frame
    rw::Vector3 position;
    rw::Quaternion rotation;
    rw::Vector3 pokeStart;  // where FingertipInto came from
  };

  HandParts& parts(rw::vr::Hand hand) { return hands_[static_cast<int>(hand)]; }
  const HandParts& parts(rw::vr::Hand hand) const { return hands_[static_cast<int>(hand)]; }
  // World pose of something under the tracking space -> the raw pose the runtime reports.
  rw::vr::Pose ToRaw(rw::Vector3 worldPosition, rw::Quaternion worldRotation) const;
  // The point and size of what a fingertip or hand should reach on the target.
  rw::Collider* TouchCollider(rw::SceneObject& target, bool preferTrigger);
  void RunFrame();

  rw::World& world_;
  rw::vr::HeadlessInput* input_;
  rw::Ref<rw::vr::CameraRig> cameraRig_;
  rw::Ref<rw::Transform> trackingSpace_;
  HandParts hands_[rw::vr::kHandCount];
  // Kept between calls, so a press in a measured frame does not allocate.
  std::vector<rw::Collider*> scratchColliders_;
};

}  // namespace rw::vr
