#pragma once
// The headless backend's input: a TrackedInputFrame that a test or script writes into and that
// is submitted to VrDevice at the start of every frame. It holds its state across frames, so a
// pressed button stays held until released, the headset stays off until put back on.
//
//   auto& player = world.system<rw::vr::HeadlessInput>();
//   player.Press(Button::One, Controller::RTouch);   // A goes down with the next frame
//   Frames(1);
//   player.Release(Button::One, Controller::RTouch);
//
// The helpers act on the physical control that the game-facing button names (controls.h): a
// trigger button sets its trigger to 1 (release: 0), a stick direction pushes the stick fully
// that way (release: centres it). frame() gives the raw frame for anything else.

#include "platform/core/world.h"
#include "platform/vr/controls.h"
#include "platform/vr/tracked_input_frame.h"
#include "platform/vr/vr_device.h"

namespace rw::vr {

class HeadlessInput : public WorldSystem {
 public:
  explicit HeadlessInput(World& world);
  int order() const override { return kHeadlessInputOrder; }
  void Input(World& world) override;

  TrackedInputFrame& frame() { return frame_; }

  // Buttons that do not exist on the controller named (Three on LTouch) are ignored.
  void Press(Button button, Controller controller = Controller::Active);
  void Release(Button button, Controller controller = Controller::Active);
  void SetThumbstick(Hand hand, Vector2 value) { frame_.controller(hand).thumbstick = value; }
  void SetIndexTrigger(Hand hand, float value) { frame_.controller(hand).indexTrigger = value; }
  void SetHandTrigger(Hand hand, float value) { frame_.controller(hand).handTrigger = value; }
  void SetConnected(Hand hand, bool connected) { frame_.controller(hand).connected = connected; }
  // Releases every button, centres the sticks and lets go of the triggers and keys.
  void ReleaseAll();

  void SetHeadPose(Vector3 position, Quaternion rotation) { frame_.head = {position, rotation}; }
  void SetHandPose(Hand hand, Vector3 position, Quaternion rotation) {
    frame_.controller(hand).pose = {position, rotation};
  }
  void SetHandTracked(Hand hand, bool tracked) { frame_.controller(hand).tracked = tracked; }

  void TakeHeadsetOff() { frame_.headsetMounted = false; }
  void PutHeadsetOn() { frame_.headsetMounted = true; }
  // The system overlay takes (false) or gives back (true) the controllers.
  void SetInputFocus(bool focused) { frame_.inputFocus = focused; }
  // Another application is shown (false) or this one again (true).
  void SetVisible(bool visible) { frame_.visible = visible; }
  // The player recentres through the runtime (the system button's long press).
  void RecenterByUser() { ++frame_.runtimeRecenterCount; }

  void PressKey(Key key) { frame_.keyboard.Set(key, true); }
  void ReleaseKey(Key key) { frame_.keyboard.Set(key, false); }

 private:
  void SetButton(Button button, Controller controller, bool down);

  VrDevice& device_;
  TrackedInputFrame frame_;
};

}  // namespace rw::vr
