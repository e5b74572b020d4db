/*
 * Feeds SDL events into the DesktopControls passed in, keeping here the tap latches, the mouse
 * mode and the open gamepad. A frame runs SetHandState, then Handle for its events, then
 * ReadGamepad, and EndFrame once the controls have been read. Handle adds up motion and wheel, so
 * without EndFrame they would carry over into the next frame. Button, left Ctrl, grip and focus
 * changes go through SyncMouseMode, which decides how the motion events after them are understood.
 */
#include "sdl_input.h"

#include <cmath>

#include "platform/core/log.h"

namespace rw::desktop {

bool KeyForScancode(SDL_Scancode code, vr::Key& key) {
  using vr::Key;
  // Mapped by offset, so Key::A to Key::Z must stay consecutive and in SDL's order: D is
  // SDL_SCANCODE_A + 3 and becomes Key::A + 3.
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
    key = static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
    return true;
  }
  // SDL numbers 0 after 9, so 0 falls outside this range and has its own case below.
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
    key = static_cast<Key>(static_cast<int>(Key::Digit1) + (code - SDL_SCANCODE_1));
    return true;
  }
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
    key = static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
    return true;
  }
  switch (code) {
    case SDL_SCANCODE_0:
      key = Key::Digit0;
      return true;
    case SDL_SCANCODE_SPACE:
      key = Key::Space;
      return true;
    case SDL_SCANCODE_RETURN:
      key = Key::Return;
      return true;
    case SDL_SCANCODE_KP_ENTER:
      key = Key::Return;
      return true;
    case SDL_SCANCODE_ESCAPE:
      key = Key::Escape;
      return true;
    case SDL_SCANCODE_BACKSPACE:
      key = Key::Backspace;
      return true;
    case SDL_SCANCODE_TAB:
      key = Key::Tab;
      return true;
    case SDL_SCANCODE_UP:
      key = Key::UpArrow;
      return true;
    case SDL_SCANCODE_DOWN:
      key = Key::DownArrow;
      return true;
    case SDL_SCANCODE_LEFT:
      key = Key::LeftArrow;
      return true;
    case SDL_SCANCODE_RIGHT:
      key = Key::RightArrow;
      return true;
    case SDL_SCANCODE_LSHIFT:
      key = Key::LeftShift;
      return true;
    case SDL_SCANCODE_RSHIFT:
      key = Key::RightShift;
      return true;
    case SDL_SCANCODE_LCTRL:
      key = Key::LeftControl;
      return true;
    case SDL_SCANCODE_RCTRL:
      key = Key::RightControl;
      return true;
    case SDL_SCANCODE_LALT:
      key = Key::LeftAlt;
      return true;
    case SDL_SCANCODE_RALT:
      key = Key::RightAlt;
      return true;
    default:
      // `key` is left unwritten here, so callers must test the result before using it.
      return false;
  }
}

// Stop may call SDL, so either this runs before SDL shuts down or Stop was called earlier, which
// leaves nothing to do here.
SdlInput::~SdlInput() {
  Stop();
}

void SdlInput::Stop() {
  if (pad_) SDL_GameControllerClose(pad_);
  pad_ = nullptr;
  // Relative mode is global to SDL, so it is given back when one of the modes that need it is
  // active.
  if (mode_ != MouseMode::Cursor && window_) SDL_SetRelativeMouseMode(SDL_FALSE);
  mode_ = MouseMode::Cursor;
  window_ = nullptr;
}

void SdlInput::Start(SDL_Window* window) {
  window_ = window;
  // Without the controller subsystem there is no pad to look for; the window is already stored, so
  // the mouse modes still work.
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
  // A pad that fails to open leaves pad_ null, and the search goes on to the next device.
  for (int i = 0; i < SDL_NumJoysticks() && !pad_; ++i)
    if (SDL_IsGameController(i)) OpenGamepad(i);
}

void SdlInput::OpenGamepad(int deviceIndex) {
  // One pad at a time. SDL also announces pads that were present at start-up, so the one Start
  // opened can arrive here again.
  if (pad_) return;
  pad_ = SDL_GameControllerOpen(deviceIndex);
  if (pad_)
    Log("Desktop: gamepad \"", SDL_GameControllerName(pad_) ? SDL_GameControllerName(pad_) : "?",
        "\" connected");
}

void SdlInput::SetHandState(DesktopControls& controls, bool gripping, bool wristKeyOwned) {
  gripping_ = gripping;
  wristKeyOwned_ = wristKeyOwned;
  // No event brings a scale here, so the one from the last sync is used again.
  if (window_) SyncMouseMode(controls, scaleX_, scaleY_);
}

void SdlInput::EndFrame(DesktopControls& controls) {
  // Handle adds to these, so they must start each frame at zero.
  controls.lookDelta = Vector2();
  controls.wristDelta = Vector2();
  controls.wheel = 0;
  // Taps counted in the frame just read are let go now.
  controls.keys.held &= ~keysUpLater_;
  // A key still down loses its latch here, so its release in a later frame takes effect at once.
  keysDown_.reset();
  keysUpLater_.reset();
  bool* buttons[3] = {&controls.leftButton, &controls.middleButton, &controls.rightButton};
  for (int i = 0; i < 3; ++i) {
    if (mouseUpLater_[i]) *buttons[i] = false;
    mouseDown_[i] = mouseUpLater_[i] = false;
  }
  padDown_.reset();
}

void SdlInput::SyncMouseMode(DesktopControls& c, float sx, float sy) {
  // The scales are divisors below, so zero or negative values become 1.
  scaleX_ = sx > 0 ? sx : 1;
  scaleY_ = sy > 0 ? sy : 1;
  MouseMode want = MouseMode::Cursor;
  if (c.rightButton)
    want = MouseMode::Look;
  else if (wristKeyOwned_ && c.keys.Held(vr::Key::LeftControl))
    want = MouseMode::Wrist;
  else if (gripping_ || c.leftButton)
    want = MouseMode::Drag;
  // Relative mode and the cursor warp belong to a change of mode; repeating them on each call
  // would keep pulling the cursor back.
  if (want == mode_) return;
  const MouseMode was = mode_;
  mode_ = want;
  // The cursor as the controls hold it (a script may have placed it), in window points.
  if (was == MouseMode::Cursor) {
    // Saved on leaving Cursor alone, so going from Look to Wrist keeps the first position. With a
    // scale of 2, controls x 300 is saved as 150.
    savedX_ = static_cast<int>(c.mouse.x / scaleX_);
    savedY_ = static_cast<int>(c.mouse.y / scaleY_);
  }
  if (want != MouseMode::Cursor) {
    SDL_SetRelativeMouseMode(SDL_TRUE);
    return;
  }
  SDL_SetRelativeMouseMode(SDL_FALSE);
  if (!window_) return;
  if (was == MouseMode::Drag) {
    // The dragged cursor comes back to the nearest point inside the window.
    int w = 1, h = 1;
    SDL_GetWindowSize(window_, &w, &h);
    // In a window 800 points wide at scale 2, a cursor dragged to 1700 is point 850, clamped to
    // 799, and the controls get 1598.
    const float x = math::Clamp(c.mouse.x / scaleX_, 0.0f, static_cast<float>(w - 1));
    const float y = math::Clamp(c.mouse.y / scaleY_, 0.0f, static_cast<float>(h - 1));
    c.mouse = {x * scaleX_, y * scaleY_};
    // The system cursor must match c.mouse, because Cursor mode takes absolute positions and would
    // otherwise jump on the next motion.
    SDL_WarpMouseInWindow(window_, static_cast<int>(x), static_cast<int>(y));
  } else {
    // Looking and turning the wrist leave the cursor where it was.
    SDL_WarpMouseInWindow(window_, savedX_, savedY_);
  }
}

bool SdlInput::Handle(const SDL_Event& e, DesktopControls& c, float sx, float sy) {
  switch (e.type) {
    case SDL_QUIT:
      return false;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) return false;
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Keys released while another window had focus never report their release.
        c.keys.held.reset();
        c.leftButton = c.rightButton = c.middleButton = false;
        keysDown_.reset();
        keysUpLater_.reset();
        // With the buttons, keys and grip all cleared, the sync below must choose Cursor, which
        // frees the mouse for other windows. SetHandState sets the grip again.
        gripping_ = false;
        SyncMouseMode(c, sx, sy);
      }
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      vr::Key key;
      if (!KeyForScancode(e.key.keysym.scancode, key)) return true;
      const size_t i = static_cast<size_t>(key);
      if (e.type == SDL_KEYDOWN) {
        // Auto-repeat is no new press; latching it would hold back a release in the same frame
        // until EndFrame.
        if (e.key.repeat) return true;
        c.keys.Set(key, true);
        keysDown_.set(i);
        // Down, up, down within one frame ends pressed, so the pending release is dropped and the
        // key stays held past EndFrame.
        keysUpLater_.reset(i);
      } else if (keysDown_.test(i)) {
        keysUpLater_.set(i);  // a tap within the frame: held for this frame
      } else {
        c.keys.Set(key, false);
      }
      // Left Ctrl is the one key SyncMouseMode looks at.
      if (key == vr::Key::LeftControl) SyncMouseMode(c, sx, sy);
      return true;
    }
    case SDL_MOUSEMOTION:
      switch (mode_) {
        case MouseMode::Look:
          // Look and wrist deltas stay in SDL's own units; the cursor modes below scale to the
          // controls' pixels.
          c.lookDelta +=
              Vector2(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel));
          break;
        case MouseMode::Wrist:
          c.wristDelta +=
              Vector2(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel));
          break;
        case MouseMode::Drag:
          // Past the window's edges too: the hand keeps following the mouse.
          c.mouse += Vector2(static_cast<float>(e.motion.xrel) * sx,
                             static_cast<float>(e.motion.yrel) * sy);
          break;
        case MouseMode::Cursor:
          c.mouse = {static_cast<float>(e.motion.x) * sx, static_cast<float>(e.motion.y) * sy};
          break;
      }
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // The index picks the latch slot and must match the order of `buttons` in EndFrame: left,
      // middle, right.
      int i = -1;
      bool* button = nullptr;
      if (e.button.button == SDL_BUTTON_LEFT) i = 0, button = &c.leftButton;
      if (e.button.button == SDL_BUTTON_MIDDLE) i = 1, button = &c.middleButton;
      if (e.button.button == SDL_BUTTON_RIGHT) i = 2, button = &c.rightButton;
      if (!button) return true;
      if (down) {
        *button = true;
        mouseDown_[i] = true;
        mouseUpLater_[i] = false;
      } else if (mouseDown_[i]) {
        mouseUpLater_[i] = true;
      } else {
        *button = false;
      }
      // Synced at once, so motion later in the same batch of events already follows the new mode.
      SyncMouseMode(c, sx, sy);
      return true;
    }
    case SDL_MOUSEWHEEL: {
      // SDL reports a flipped wheel with opposite sign; negating it gives one direction for both
      // settings.
      const float dy =
          e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY;
      c.wheel += dy;
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
      // bitset::set throws for an index out of range, hence the check.
      if (e.cbutton.button < SDL_CONTROLLER_BUTTON_MAX) padDown_.set(e.cbutton.button);
      return true;
    case SDL_CONTROLLERDEVICEADDED:
      OpenGamepad(e.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      // On removal `which` is an instance id, while on arrival it is a device index, so the open
      // pad's own id is compared.
      if (pad_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) == e.cdevice.which) {
        SDL_GameControllerClose(pad_);
        pad_ = nullptr;
        // ReadGamepad does nothing without a pad, so a stick held while unplugging would otherwise
        // stay pushed.
        c.gamepad = DesktopControls::Gamepad{};
        Log("Desktop: gamepad disconnected");
      }
      return true;
    default:
      return true;
  }
}

void SdlInput::ReadGamepad(DesktopControls& c) {
  // Without a pad the gamepad fields stay as they are, so a test or script may fill them.
  if (!pad_) return;
  DesktopControls::Gamepad& g = c.gamepad;
  g.connected = true;
  const auto axis = [&](SDL_GameControllerAxis a) {
    // The raw range is -32768 to 32767, so full negative comes out just below -1 and is clamped.
    // The dead zone is not rescaled: raw 3932 gives 0, and 3933 about 0.12.
    const float v = static_cast<float>(SDL_GameControllerGetAxis(pad_, a)) / 32767.0f;
    return std::fabs(v) < 0.12f ? 0.0f : math::Clamp(v, -1.0f, 1.0f);  // the sticks' rest wobble
  };
  // A button pressed since the last frame counts, even if it is up again already.
  const auto button = [&](SDL_GameControllerButton b) {
    return SDL_GameControllerGetButton(pad_, b) != 0 || padDown_.test(static_cast<size_t>(b));
  };
  // SDL's stick y grows downwards; the controllers' grows forwards.
  g.leftStick = Vector2(axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY));
  g.rightStick = Vector2(axis(SDL_CONTROLLER_AXIS_RIGHTX), -axis(SDL_CONTROLLER_AXIS_RIGHTY));
  g.leftTrigger = math::Clamp01(axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT));
  g.rightTrigger = math::Clamp01(axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
  g.leftShoulder = button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
  g.rightShoulder = button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
  g.a = button(SDL_CONTROLLER_BUTTON_A);
  g.b = button(SDL_CONTROLLER_BUTTON_B);
  g.x = button(SDL_CONTROLLER_BUTTON_X);
  g.y = button(SDL_CONTROLLER_BUTTON_Y);
  g.leftStickClick = button(SDL_CONTROLLER_BUTTON_LEFTSTICK);
  g.rightStickClick = button(SDL_CONTROLLER_BUTTON_RIGHTSTICK);
}

void SdlInput::Rumble(float left, float right) {
  // Silence after silence is skipped, but an unchanged non-zero strength must be sent again
  // because each request runs out after 100 ms. The first zero still goes through and stops the
  // motors.
  if (!pad_ || (left == lastLeft_ && right == lastRight_ && left == 0 && right == 0)) return;
  lastLeft_ = left;
  lastRight_ = right;
  const auto strength = [](float v) {
    // Clamped first so the result fits 16 bits; 0.5 becomes 32768.
    return static_cast<Uint16>(std::lround(math::Clamp01(v) * 65535));
  };
  // A short duration that the next frame renews, so a dropped frame never leaves it buzzing.
  SDL_GameControllerRumble(pad_, strength(left), strength(right), 100);
}

}  // namespace rw::desktop
