#pragma once
// The simulated headset: turns the desktop controls (keys, mouse, gamepad) into the
// TrackedInputFrame a headset runtime would report. The head moves in its tracking space with
// WASD/Q/E and turns with the mouse (right button held); one hand at a time follows the mouse
// in front of the view; a poke moves the active fingertip onto what the cursor points at and
// back. Poses are the raw tracking-space poses (before the platform's recentring).
//
// The keyboard is the simulator's or the game's: in the simulator's mode (the default) the keys
// it uses (SimulatorKeys) drive it and never reach the game's development keyboard, which sees
// only the others; F2 switches to the game's mode, where every key but F1 and F2 goes to the
// game's keyboard and the simulator reads none (the mouse and gamepad still drive it).

#include <bitset>

#include "platform/backends/desktop.h"
#include "platform/vr/tracked_input_frame.h"

namespace rw::desktop {

// What the simulator asks the scene: where a ray from the head hits something, and where each
// hand's fingertip sits on the hand.
class PokeProbe {
 public:
  virtual ~PokeProbe() = default;
  // `direction` is a unit vector in head-local space; on a hit, `point` is head-local.
  virtual bool Hit(Vector3 direction, Vector3& point) = 0;
  // The fingertip (the pointer) in the hand's local space.
  virtual Vector3 FingertipOffset(vr::Hand hand) = 0;
};

// Where the glove's index fingertip is on a hand anchor, when the scene has no pointer object.
Vector3 DefaultFingertipOffset(vr::Hand hand);

class HeadsetSimulator {
 public:
  struct View {
    int width = 1280, height = 720;
    float verticalFovDegrees = 90;
  };

  // Seconds the fingertip takes to reach a poke target, stays there, and comes back.
  static constexpr float kPokeReachSeconds = 0.12f;
  static constexpr float kPokeHoldSeconds = 0.15f;
  static constexpr float kPokeReturnSeconds = 0.15f;
  // How far past the surface a poke pushes, so a button's trigger volume is entered.
  static constexpr float kPokeDepth = 0.02f;
  // Targets farther than this are out of reach: the poke jabs forward in the air instead.
  static constexpr float kPokeMaxDistance = 3.0f;
  // Where a hand holds things, on its anchor: a reach puts this point just inside what the
  // cursor points at.
  static constexpr Vector3 kPalmOffset{0, 0, 0.05f};
  static constexpr float kReachDepth = 0.02f;
  static constexpr float kWalkSpeed = 1.5f;  // metres per second, times 3 with Shift
  static constexpr float kLookDegreesPerPixel = 0.15f;
  // The hand's reach from the eyes (the wheel's and Space's farthest depth), and the wheel's
  // step, finer while the hand grips (carrying something, pulling a handle).
  static constexpr float kMinDepth = 0.15f, kMaxReach = 1.2f;
  static constexpr float kDepthPerNotch = 0.05f, kDepthPerNotchGripping = 0.02f;
  // Ctrl held: the mouse turns the active hand's wrist (yaw across, pitch up and down) and the
  // wheel rolls it; the hand stays where it is.
  static constexpr vr::Key kWristKey = vr::Key::LeftControl;
  static constexpr float kWristDegreesPerPixel = 0.3f, kWristRollPerNotch = 15;
  static constexpr float kWristLimit = 120;  // degrees each way

  // What the last reach (Space) found.
  enum class ReachOutcome : uint8_t { None, Reached, TooFar, NothingThere };

  // Stands the head `headHeight` above the tracking origin, facing +Z, the hands at rest in
  // front, the headset on, the overlay closed.
  void Reset(float headHeight);

  // One frame of `seconds` (real time) with these controls. Toggle keys act on their press.
  void Update(const DesktopControls& controls, float seconds, const View& view, PokeProbe& probe);

  // The keys the simulator itself uses, in its mode.
  static const std::bitset<vr::kKeyCount>& SimulatorKeys();
  static constexpr vr::Key kKeyboardModeKey = vr::Key::F2;
  // The keyboard goes to the game (F2).
  bool gameKeyboard() const { return gameKeyboard_; }

  const vr::TrackedInputFrame& frame() const { return frame_; }
  vr::Hand activeHand() const { return active_; }
  bool helpShown() const { return help_; }
  bool overlayOpen() const { return overlay_; }
  bool poking() const { return pokeTime_ >= 0; }
  bool gripLatched(vr::Hand hand) const { return gripLatch_[static_cast<int>(hand)]; }
  // The active hand grips (the left button or its latch).
  bool gripping() const { return gripping_; }
  ReachOutcome reachOutcome() const { return reachOutcome_; }
  // Counts reaches, so a caller sees each one once.
  uint32_t reachSerial() const { return reachSerial_; }
  // The active hand's wrist turn (yaw, pitch, roll in degrees) on top of its aim.
  Vector3 wrist() const { return wrist_[static_cast<int>(active_)]; }
  float handDepth() const { return depth_; }

  // The head-local unit direction through a pixel of the view.
  static Vector3 ViewRay(Vector2 pixel, const View& view);

 private:
  bool Pressed(const DesktopControls& c, vr::Key k) const;
  void UpdateHead(const DesktopControls& c, float seconds);
  void UpdateActiveHand(const DesktopControls& c, float seconds, const View& view,
                        PokeProbe& probe);
  void FillControllers(const DesktopControls& c);
  // Where an idle hand waits: low and to its own side, out of the view's middle.
  static vr::Pose ParkedPose(vr::Hand hand);

  vr::TrackedInputFrame frame_;
  std::bitset<vr::kKeyCount> previousKeys_;
  bool previousMiddle_ = false;
  Vector3 headPosition_;
  float yaw_ = 0, pitch_ = 0;
  vr::Hand active_ = vr::Hand::Right;
  // Hand poses in head-local space; the inactive hand keeps its own.
  vr::Pose handLocal_[vr::kHandCount];
  float depth_ = 0.45f;
  bool gripLatch_[vr::kHandCount] = {false, false};
  bool help_ = false;
  bool overlay_ = false;
  bool gameKeyboard_ = false;
  bool gripping_ = false;
  Vector3 wrist_[vr::kHandCount];
  ReachOutcome reachOutcome_ = ReachOutcome::None;
  uint32_t reachSerial_ = 0;

  // A poke under way: seconds since it began (negative: none), and its head-local ends.
  float pokeTime_ = -1;
  Vector3 pokeFrom_, pokeTo_;
  Quaternion pokeRotation_;
};

}  // namespace rw::desktop
