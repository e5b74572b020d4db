/*
 * Turns a fingertip's stay in the button volume into the manager's buttonPressed, which the claw
 * machine reads in its fixed step: it lowers the hook while the flag is up and closes the claw
 * after it drops.
 */
#include "arcade/sports/claw_button_push.h"

#include "arcade/sports/claw_machine_manager.h"
#include "hands/fingertip_press.h"
#include "platform/core/validation.h"
#include "platform/media/animation.h"
#include "platform/physics/collider.h"

void ClawButtonPush::OnTriggerEnter(rw::Collider& other) {
  const fingertip::Press press = fingertip::TakePress(other, {.pointerBy = fingertip::PointerBy::Tag});
  if (!press) return;
  if (buttonPush) buttonPush->Play("ClawButtDown");
  // Kept so that the exit can pulse the hand that pressed.
  handUsed = press.hand;
  if (clawMachineManager) clawMachineManager->buttonPressed = true;
}

void ClawButtonPush::OnTriggerExit(rw::Collider& other) {
  // Tests only for a fingertip, not for an accepted press, so the flag is also lowered when the
  // entry was refused.
  if (!fingertip::IsPointer(other, fingertip::PointerBy::Tag)) return;
  fingertip::Pulse(handUsed.get());
  if (buttonPush) buttonPush->Play("ClawButtUp");
  if (clawMachineManager) clawMachineManager->buttonPressed = false;
}

void ClawButtonPush::Validate(rw::Validator& v) const {
  v.Required(buttonPush, "buttonPush");
  v.Required(clawMachineManager, "clawMachineManager");
  if (buttonPush && buttonPush->controller())
    v.Check(buttonPush->controller()->FindState("ClawButtDown") >= 0 &&
                buttonPush->controller()->FindState("ClawButtUp") >= 0,
            "buttonPush", "needs the states \"ClawButtDown\" and \"ClawButtUp\"");
}
