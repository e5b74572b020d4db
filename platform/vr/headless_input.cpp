/*
 * Holds an input frame that callers edit and submits it to the VrDevice on each Input call. Press
 * and Release go through SetButton, which resolves the control to one hand and changes only
 * frame_, so the device sees nothing until the next Input. A pressed control stays down across
 * frames until it is released.
 */
#include "platform/vr/headless_input.h"

#include "control_map.h"

namespace rw::vr {

HeadlessInput::HeadlessInput(World& world) : device_(world.system<VrDevice>()) {}

void HeadlessInput::Input(World&) {
  device_.Submit(frame_);
}

void HeadlessInput::Press(Button button, Controller controller) {
  SetButton(button, controller, true);
}

void HeadlessInput::Release(Button button, Controller controller) {
  SetButton(button, controller, false);
}

void HeadlessInput::SetButton(Button button, Controller controller, bool down) {
  const detail::ControlTarget t = detail::Resolve(button, controller);
  // Button::Three asked of LTouch, for instance, resolves to no hand and is ignored.
  if (!t.exists()) return;
  ControllerFrame& c = frame_.controller(static_cast<Hand>(t.hand));
  switch (t.control) {
    case detail::kButtonOne:
      c.buttonOne = down;
      break;
    case detail::kButtonTwo:
      c.buttonTwo = down;
      break;
    case detail::kStickClick:
      c.thumbstickClick = down;
      break;
    case detail::kIndexTrigger:
      c.indexTrigger = down ? 1.0f : 0.0f;
      break;
    case detail::kHandTrigger:
      c.handTrigger = down ? 1.0f : 0.0f;
      break;
    case detail::kStickLeft:
      // Releasing either direction centres both axes, so it also cancels a push the other way.
      c.thumbstick = down ? Vector2{-1, 0} : Vector2::zero();
      break;
    case detail::kStickRight:
      c.thumbstick = down ? Vector2{1, 0} : Vector2::zero();
      break;
    default:
      break;
  }
}

void HeadlessInput::ReleaseAll() {
  for (ControllerFrame* c : {&frame_.left, &frame_.right}) {
    c->buttonOne = c->buttonTwo = c->thumbstickClick = false;
    c->thumbstick = Vector2::zero();
    c->indexTrigger = c->handTrigger = 0;
  }
  frame_.keyboard.held.reset();
}

}  // namespace rw::vr
