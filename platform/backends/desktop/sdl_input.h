#pragma once
// SDL's keyboard, mouse and gamepad events turned into the simulator's controls. Keys are read
// by position (scancodes), so WASD sits under the same fingers on every keyboard layout.
//
// Taps are latched: a key, mouse button or gamepad button pressed since the last frame reads
// held in this frame even when it was let go again before it (a quick tap at a low frame rate),
// and is let go at the end of the frame (EndFrame).
//
// The mouse: held right button, it turns the head (lookDelta); held wrist key (Ctrl, while the
// simulator owns the keyboard), it turns the wrist (wristDelta); while the hand grips, it keeps
// moving the cursor past the window's edges (relative mode), so a handle can be pulled farther
// than the window allows; otherwise it is the cursor. In the first two the cursor stays put; a
// grip's cursor comes back inside the window when it lets go.

#include <SDL.h>

#include <bitset>

#include "platform/backends/desktop.h"

namespace rw::desktop {

class SdlInput {
 public:
  SdlInput() = default;
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // Opens the first gamepad already connected.
  void Start(SDL_Window* window);
  // Closes the gamepad (before SDL shuts down).
  void Stop();
  // Clears what lasts one frame (mouse look, wheel, latched taps), once the simulator has read
  // it.
  void EndFrame(DesktopControls& controls);
  // Applies one event. Returns false when it asks the application to close.
  bool Handle(const SDL_Event& event, DesktopControls& controls, float pixelScaleX,
              float pixelScaleY);
  // Reads the gamepad's sticks, triggers and buttons.
  void ReadGamepad(DesktopControls& controls);
  // What the simulator does with the mouse, set before the frame's events: the active hand grips;
  // the wrist key is the simulator's (not the game's keyboard).
  void SetHandState(DesktopControls& controls, bool gripping, bool wristKeyOwned);
  // Forwards controller vibration (0..1 per side) to the gamepad's motors.
  void Rumble(float left, float right);

 private:
  void OpenGamepad(int deviceIndex);
  enum class MouseMode : uint8_t { Cursor, Look, Wrist, Drag };
  // Switches SDL's relative mode for the mode the controls now call for.
  void SyncMouseMode(DesktopControls& c, float sx, float sy);

  SDL_Window* window_ = nullptr;
  SDL_GameController* pad_ = nullptr;
  // Pressed since the last frame, and of those the ones already let go again.
  std::bitset<vr::kKeyCount> keysDown_, keysUpLater_;
  bool mouseDown_[3] = {}, mouseUpLater_[3] = {};
  std::bitset<SDL_CONTROLLER_BUTTON_MAX> padDown_;
  MouseMode mode_ = MouseMode::Cursor;
  bool gripping_ = false, wristKeyOwned_ = true;
  int savedX_ = 0, savedY_ = 0;
  float scaleX_ = 1, scaleY_ = 1;
  float lastLeft_ = 0, lastRight_ = 0;
};

// The development keyboard's key for a scancode; false for keys it does not have.
bool KeyForScancode(SDL_Scancode code, vr::Key& key);

}  // namespace rw::desktop
