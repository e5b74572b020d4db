/*
 * Stands in for a headset and its two controllers, turning mouse, keyboard and gamepad state into
 * one tracked frame per Update. Update first divides the keys between simulator and game and
 * applies the toggles, then moves the head, then the active hand, then fills both controllers.
 * Hand poses are kept relative to the head, so the head must be settled before FillControllers
 * places them in the world. The key and middle-button states are saved last, since press detection
 * compares against the frame before.
 */
#include "headset_simulator.h"

#include <cmath>

namespace rw::desktop {

namespace {

using vr::Hand;
using vr::Key;

// In degrees; stopping short of 90 keeps the head from facing straight up or down, where yaw turns
// into roll.
constexpr float kPitchLimit = 85;
// A poke with nothing in reach jabs this far forward.
constexpr float kAirJab = 0.25f;
constexpr float kHandTilt = 20;  // degrees

int Index(Hand h) {
  return static_cast<int>(h);
}

// Eases with zero slope at both ends, so a poke starts and stops without a jerk: 0.25 gives
// 0.15625.
float Smooth(float t) {
  const float c = math::Clamp01(t);
  return c * c * (3 - 2 * c);
}

// Shortens without turning: two arrows held at (1, 1) give about (0.71, 0.71).
Vector2 ClampStick(Vector2 v) {
  const float m = v.magnitude();
  return m > 1 ? v / m : v;
}

}  // namespace

Vector3 DefaultFingertipOffset(Hand hand) {
  // The glove is palm down: the index finger sits on the thumb's side, left of centre on the
  // right hand.
  return {hand == Hand::Right ? -0.03f : 0.03f, 0, 0.115f};
}

// The ray is in the head's axes, y up. In an 800 by 600 view at 90 degrees, pixel (800, 300) gives
// (1.333, 0, 1), normalized to (0.8, 0, 0.6).
Vector3 HeadsetSimulator::ViewRay(Vector2 pixel, const View& view) {
  const float w = static_cast<float>(view.width > 0 ? view.width : 1);
  const float h = static_cast<float>(view.height > 0 ? view.height : 1);
  const float tanHalf = std::tan(view.verticalFovDegrees * kDegToRad * 0.5f);
  const float x = (2 * pixel.x / w - 1) * tanHalf * (w / h);
  const float y = (1 - 2 * pixel.y / h) * tanHalf;
  return Vector3(x, y, 1).normalized();
}

void HeadsetSimulator::Reset(float headHeight) {
  frame_ = vr::TrackedInputFrame{};
  previousKeys_.reset();
  previousMiddle_ = false;
  headPosition_ = {0, headHeight, 0};
  yaw_ = pitch_ = 0;
  active_ = Hand::Right;
  // The right hand starts active in front; the left waits low at its side, clear of the view.
  handLocal_[Index(Hand::Left)] = ParkedPose(Hand::Left);
  handLocal_[Index(Hand::Right)] = {{0.18f, -0.28f, 0.35f}, Quaternion::identity()};
  wrist_[0] = wrist_[1] = Vector3::zero();
  gripping_ = false;
  reachOutcome_ = ReachOutcome::None;
  depth_ = 0.45f;
  gripLatch_[0] = gripLatch_[1] = false;
  help_ = overlay_ = gameKeyboard_ = false;
  pokeTime_ = -1;
  frame_.head = {headPosition_, Quaternion::identity()};
}

// Keys kept from the game in normal mode. Update masks its own copy with this set, so a key it
// handles must be listed here or its handler never sees it.
const std::bitset<vr::kKeyCount>& HeadsetSimulator::SimulatorKeys() {
  static const std::bitset<vr::kKeyCount> keys = [] {
    std::bitset<vr::kKeyCount> b;
    for (Key k : {Key::W, Key::A, Key::S, Key::D, Key::Q, Key::E, Key::LeftShift, Key::RightShift,
                  kWristKey,
                  Key::Space, Key::Tab, Key::G, Key::T, Key::F, Key::Digit1, Key::Digit2,
                  Key::Digit3, Key::Digit4, Key::UpArrow, Key::DownArrow, Key::LeftArrow,
                  Key::RightArrow, Key::C, Key::R, Key::H, Key::Escape, Key::O, Key::F1,
                  kKeyboardModeKey})
      b.set(static_cast<size_t>(k));
    return b;
  }();
  return keys;
}

vr::Pose HeadsetSimulator::ParkedPose(Hand hand) {
  const float side = hand == Hand::Left ? -1.0f : 1.0f;
  return {{0.32f * side, -0.5f, 0.22f}, Quaternion::identity()};
}

bool HeadsetSimulator::Pressed(const DesktopControls& c, Key k) const {
  const size_t i = static_cast<size_t>(k);
  return c.keys.held.test(i) && !previousKeys_.test(i);
}

void HeadsetSimulator::Update(const DesktopControls& controls, float seconds, const View& view,
                              PokeProbe& probe) {
  // Tested on the unfiltered keys, since the mode decides the split that follows.
  if (Pressed(controls, kKeyboardModeKey)) gameKeyboard_ = !gameKeyboard_;
  // What of the keyboard is whose.
  std::bitset<vr::kKeyCount> mine = controls.keys.held & SimulatorKeys();
  std::bitset<vr::kKeyCount> games = controls.keys.held & ~SimulatorKeys();
  // The simulator keeps just these two; W, for one, now goes to the game instead of walking the
  // head.
  if (gameKeyboard_) {
    std::bitset<vr::kKeyCount> kept;
    kept.set(static_cast<size_t>(Key::F1)).set(static_cast<size_t>(kKeyboardModeKey));
    mine = controls.keys.held & kept;
    games = controls.keys.held & ~kept;
  }
  DesktopControls c = controls;
  c.keys.held = mine;
  frame_.keyboard.held = games;

  if (Pressed(c, Key::F1)) help_ = !help_;
  if (Pressed(c, Key::Tab)) {
    // The hand let go of waits at its side, unless its grip is latched (it holds something).
    if (!gripLatch_[Index(active_)]) handLocal_[Index(active_)] = ParkedPose(active_);
    active_ = active_ == Hand::Left ? Hand::Right : Hand::Left;
    // A poke's stored path belongs to the hand just left, so it is dropped.
    pokeTime_ = -1;
  }
  if (Pressed(c, Key::H)) frame_.headsetMounted = !frame_.headsetMounted;
  if (Pressed(c, Key::Escape) || Pressed(c, Key::O)) overlay_ = !overlay_;
  if (Pressed(c, Key::G)) gripLatch_[Index(active_)] = !gripLatch_[Index(active_)];
  if (Pressed(c, Key::R)) {
    // The runtime's recentre: the origin moves under the head and turns to its heading, so
    // this frame's poses already read from there.
    headPosition_.x = headPosition_.z = 0;
    yaw_ = 0;
    ++frame_.runtimeRecenterCount;
  }
  UpdateHead(c, seconds);
  UpdateActiveHand(c, seconds, view, probe);
  FillControllers(c);
  frame_.inputFocus = !overlay_;
  previousKeys_ = c.keys.held;  // F1 and F2 are the simulator's in either mode
  previousMiddle_ = c.middleButton;
}

void HeadsetSimulator::UpdateHead(const DesktopControls& c, float seconds) {
  yaw_ = math::WrapDegrees(yaw_ + c.lookDelta.x * kLookDegreesPerPixel);
  pitch_ = math::Clamp(pitch_ + c.lookDelta.y * kLookDegreesPerPixel, -kPitchLimit, kPitchLimit);
  const auto held = [&](Key k) { return c.keys.Held(k) ? 1.0f : 0.0f; };
  const float speed =
      kWalkSpeed * (c.keys.Held(Key::LeftShift) || c.keys.Held(Key::RightShift) ? 3.0f : 1.0f);
  // Opposite keys cancel, and normalizing below keeps a diagonal no faster than a straight walk.
  const Vector3 walk(held(Key::D) - held(Key::A), 0, held(Key::W) - held(Key::S));
  // Yaw alone steers, so looking down does not walk into the floor.
  headPosition_ += Quaternion::Euler(0, yaw_, 0) * walk.normalized() * (speed * seconds);
  headPosition_.y += (held(Key::E) - held(Key::Q)) * speed * seconds;
  frame_.head = {headPosition_, Quaternion::Euler(pitch_, yaw_, 0)};
}

// Sets the active hand in head space: wheel and wrist first, then a reach, then a poke, which
// overrides normal aiming while it runs.
void HeadsetSimulator::UpdateActiveHand(const DesktopControls& c, float seconds, const View& view,
                                        PokeProbe& probe) {
  vr::Pose& hand = handLocal_[Index(active_)];
  const Vector3 tip = probe.FingertipOffset(active_);
  gripping_ = gripLatch_[Index(active_)] || c.leftButton;
  Vector3& wrist = wrist_[Index(active_)];
  const bool turningWrist = c.keys.Held(kWristKey);
  if (turningWrist) {
    wrist.x = math::Clamp(wrist.x + c.wristDelta.y * kWristDegreesPerPixel, -kWristLimit,
                          kWristLimit);
    wrist.y = math::Clamp(wrist.y + c.wristDelta.x * kWristDegreesPerPixel, -kWristLimit,
                          kWristLimit);
    wrist.z = math::Clamp(wrist.z - c.wheel * kWristRollPerNotch, -kWristLimit, kWristLimit);
  } else {
    depth_ = math::Clamp(depth_ + c.wheel * (gripping_ ? kDepthPerNotchGripping : kDepthPerNotch),
                         kMinDepth, kMaxReach);
  }
  const Vector3 dir = ViewRay(c.mouse, view);
  // The hand points along the cursor's ray, tipped down a little so the back of the glove shows,
  // and turned by the wrist.
  const Quaternion aim = Quaternion::LookRotation(dir, Vector3::up()) *
                         Quaternion::Euler(kHandTilt, 0, 0) *
                         Quaternion::Euler(wrist.x, wrist.y, wrist.z);

  // A reach sets the hand's depth so its palm lands just inside what the cursor points at, and
  // the hand stays at that depth, ready to grip.
  if (Pressed(c, Key::Space)) {
    ++reachSerial_;
    Vector3 hit;
    if (probe.Hit(dir, hit)) {
      // depth_ measures to the fingertip, so the tip's lead over the palm along the ray is added.
      // Were the hit at 1.0, kReachDepth 0.02 and the lead 0.08, depth_ would be 1.10 and the palm
      // would land at 1.02.
      const float along = Vector3::Dot(aim * tip, dir) - Vector3::Dot(aim * kPalmOffset, dir);
      const float wanted = hit.magnitude() + kReachDepth + along;
      // Judged before clamping; a target too far still draws the hand out to kMaxReach.
      reachOutcome_ = wanted > kMaxReach ? ReachOutcome::TooFar : ReachOutcome::Reached;
      depth_ = math::Clamp(wanted, kMinDepth, kMaxReach);
    } else {
      reachOutcome_ = ReachOutcome::NothingThere;
    }
  }

  const bool poke = Pressed(c, Key::F) || (c.middleButton && !previousMiddle_);
  // A press during a running poke is ignored and the poke goes on.
  if (poke && pokeTime_ < 0) {
    // hand still holds the last frame's pose, so the path starts where the fingertip was.
    pokeFrom_ = hand.position + hand.rotation * tip;
    Vector3 hit;
    if (probe.Hit(dir, hit) && hit.magnitude() <= kPokeMaxDistance)
      pokeTo_ = hit + dir * kPokeDepth;
    else
      pokeTo_ = pokeFrom_ + dir * kAirJab;
    // Frozen for the whole poke, so cursor movement does not bend it.
    pokeRotation_ = aim;
    pokeTime_ = 0;
  } else if (pokeTime_ >= 0) {
    pokeTime_ += seconds;
  }

  if (pokeTime_ >= 0) {
    // s goes from 0 to 1, holds, and returns. Were the spans 0.1, 0.1 and 0.2 seconds, at 0.3 the
    // way back would be half done and s 0.5.
    float s = 0;
    if (pokeTime_ < kPokeReachSeconds)
      s = Smooth(pokeTime_ / kPokeReachSeconds);
    else if (pokeTime_ < kPokeReachSeconds + kPokeHoldSeconds)
      s = 1;
    else if (pokeTime_ < kPokeReachSeconds + kPokeHoldSeconds + kPokeReturnSeconds)
      s = 1 - Smooth((pokeTime_ - kPokeReachSeconds - kPokeHoldSeconds) / kPokeReturnSeconds);
    else
      pokeTime_ = -1;
    // A poke that just ended falls through to normal aiming in this same frame.
    if (pokeTime_ >= 0) {
      // Taking off the rotated tip offset makes the fingertip, not the hand's origin, follow the
      // path.
      hand = {Vector3::LerpUnclamped(pokeFrom_, pokeTo_, s) - pokeRotation_ * tip, pokeRotation_};
      return;
    }
  }
  // While looking around the hand stays where it was in front of the face.
  if (!c.rightButton) hand = {dir * depth_ - aim * tip, aim};
}

void HeadsetSimulator::FillControllers(const DesktopControls& c) {
  const auto held = [&](Key k) { return c.keys.Held(k); };
  const Vector2 arrows((held(Key::RightArrow) ? 1.0f : 0.0f) - (held(Key::LeftArrow) ? 1.0f : 0.0f),
                       (held(Key::UpArrow) ? 1.0f : 0.0f) - (held(Key::DownArrow) ? 1.0f : 0.0f));
  const DesktopControls::Gamepad& pad = c.gamepad;
  for (int i = 0; i < vr::kHandCount; ++i) {
    const Hand h = static_cast<Hand>(i);
    const bool isActive = h == active_;
    const bool right = h == Hand::Right;
    vr::ControllerFrame& cf = frame_.controller(h);
    cf.connected = true;
    cf.tracked = true;
    // With the head at (0, 1.6, 0) turned 90 degrees right, a hand at (0, 0, 1) lands at (1, 1.6,
    // 0).
    cf.pose = {frame_.head.position + frame_.head.rotation * handLocal_[i].position,
               frame_.head.rotation * handLocal_[i].rotation};

    // A latched grip holds on the inactive hand too; the mouse button grips with the active one.
    float grip = gripLatch_[i] || (isActive && c.leftButton) ? 1.0f : 0.0f;
    float trigger = isActive && held(Key::T) ? 1.0f : 0.0f;
    Vector2 stick = isActive ? arrows : Vector2();
    bool click = isActive && held(Key::C);
    cf.buttonOne = held(right ? Key::Digit1 : Key::Digit3);
    cf.buttonTwo = held(right ? Key::Digit2 : Key::Digit4);
    if (pad.connected) {
      // The gamepad drives both hands and adds to the keyboard instead of replacing it.
      stick += right ? pad.rightStick : pad.leftStick;
      trigger = std::fmax(trigger, right ? pad.rightTrigger : pad.leftTrigger);
      if (right ? pad.rightShoulder : pad.leftShoulder) grip = 1;
      cf.buttonOne = cf.buttonOne || (right ? pad.a : pad.x);
      cf.buttonTwo = cf.buttonTwo || (right ? pad.b : pad.y);
      click = click || (right ? pad.rightStickClick : pad.leftStickClick);
    }
    cf.handTrigger = grip;
    cf.indexTrigger = trigger;
    cf.thumbstick = ClampStick(stick);
    cf.thumbstickClick = click;
  }
}

}  // namespace rw::desktop
