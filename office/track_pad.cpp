/*
 * Turns a pointer's trigger contacts into arrow movement and clicks. Entering notes where the hand
 * is and counts taps, staying turns the hand's movement since the previous step into arrow
 * movement, and leaving frees the keyboard. A click takes the button name that
 * WhatArrowIsCollidingWith keeps on the arrow and runs the matching CompKeyboardManager method.
 * The last hand position is shared by enter and stay, so a touch must begin with an enter.
 */
#include "office/track_pad.h"

#include <cmath>
#include <string_view>

#include "hands/fingertip_press.h"
#include "office/comp_keyboard_manager.h"
#include "office/what_arrow_is_colliding_with.h"
#include "platform/physics/collider.h"

namespace {

// The on-screen buttons a click acts on, by name.
struct ScreenButton {
  std::string_view name;
  void (CompKeyboardManager::*action)();
};

// The names must equal the scene objects' names exactly, as the arrow stores those. Openers and
// closers differ in spelling: "Note1" opens what "Notes1CloseX" closes. A name not listed does
// nothing when clicked.
constexpr ScreenButton kScreenButtons[] = {
    {"Pic1", &CompKeyboardManager::OpenPic1},
    {"Pic2", &CompKeyboardManager::OpenPic2},
    {"Pic3", &CompKeyboardManager::OpenPic3},
    {"Pic4", &CompKeyboardManager::OpenPic4},
    {"Picture1CloseX", &CompKeyboardManager::ClosePic1},
    {"Picture2CloseX", &CompKeyboardManager::ClosePic2},
    {"Picture3CloseX", &CompKeyboardManager::ClosePic3},
    {"Picture4CloseX", &CompKeyboardManager::ClosePic4},
    {"Note1", &CompKeyboardManager::OpenNote1},
    {"Note2", &CompKeyboardManager::OpenNote2},
    {"Note3", &CompKeyboardManager::OpenNote3},
    {"Note4", &CompKeyboardManager::OpenNote4},
    {"Note5", &CompKeyboardManager::OpenNote5},
    {"Note6", &CompKeyboardManager::OpenNote6},
    {"Note7", &CompKeyboardManager::OpenNote7},
    {"Notes1CloseX", &CompKeyboardManager::CloseNote1},
    {"Notes2CloseX", &CompKeyboardManager::CloseNote2},
    {"Notes3CloseX", &CompKeyboardManager::CloseNote3},
    {"Notes4CloseX", &CompKeyboardManager::CloseNote4},
    {"Notes5CloseX", &CompKeyboardManager::CloseNote5},
    {"Notes6CloseX", &CompKeyboardManager::CloseNote6},
    {"Notes7CloseX", &CompKeyboardManager::CloseNote7},
    {"TopSecretNote", &CompKeyboardManager::OpenTopSecret},
    {"TopSecretCloseX", &CompKeyboardManager::CloseTopSecret},
    {"Folder1", &CompKeyboardManager::OpenFolder1},
    {"Folder2", &CompKeyboardManager::OpenFolder2},
    {"Folder1CloseX", &CompKeyboardManager::CloseFolder1},
    {"Folder2CloseX", &CompKeyboardManager::CloseFolder2},
    {"Trash", &CompKeyboardManager::OpenTrash},
    {"TrashCloseX", &CompKeyboardManager::CloseTrash},
};

}  // namespace

WhatArrowIsCollidingWith* TrackPad::Arrow() const {
  return screenArrow ? screenArrow->GetComponent<WhatArrowIsCollidingWith>() : nullptr;
}

void TrackPad::Pulse(float seconds) {
  fingertip::Pulse(handUsed.get(), seconds);
}

void TrackPad::OnTriggerEnter(rw::Collider& other) {
  if (!fingertip::IsPointer(other)) return;
  CompKeyboardManager* computer = compKeyboardManager.get();
  if (computer) computer->canPressButton = false;

  // Kept for the pulses and for OnTriggerStay, which follows this hand.
  handUsed = fingertip::HandOf(other);
  if (rw::SceneObject* hand = handUsed.get()) {
    // Sets the drag's starting point. Without it the first stay would move the arrow by the whole
    // distance the hand travelled since the last touch.
    const rw::Vector3 p = hand->transform().position();
    lastXPosition = p.x;
    lastYPosition = p.z;
  }

  ++clickCount;
  // Each tap starts its own timer; only the latest is kept, so an earlier one may still end a
  // later count.
  waitForSecondClick = StartRoutine(WaitForSecondClick());
  if (clickCount == 1 && keyboardButton) Pulse(0.2f);
  if (clickCount == 2) {
    Pulse(0.2f);
    // Left running, this timer would set the count to 0 half a second later and could wipe out the
    // first tap of the next pair.
    StopRoutine(waitForSecondClick);
    clickCount = 0;
    Click();
  }
}

rw::Routine TrackPad::WaitForSecondClick() {
  co_await rw::Wait(kDoubleTapSeconds);
  clickCount = 0;
}

void TrackPad::Click() {
  WhatArrowIsCollidingWith* arrow = Arrow();
  CompKeyboardManager* computer = compKeyboardManager.get();
  if (!arrow || !computer) return;
  // A reference to the arrow's own string, which may change while an action runs, so it isn't read
  // again after one.
  const std::string& target = arrow->buttonCollidingWith;
  if (target == "PasswordOK") {
    computer->CheckPassord();
    // The name is dropped only when the main menu has become the active window. Otherwise it
    // stays, and another double tap checks the password again without moving the arrow.
    if (computer->activeWindow == "mainmenu") arrow->buttonCollidingWith.clear();
    return;
  }
  for (const ScreenButton& b : kScreenButtons)
    if (target == b.name) {
      // The window changes first: the button under the arrow may vanish with it.
      (computer->*b.action)();
      // Without this the next double tap would repeat the action; the arrow has to enter a button
      // again to name one.
      arrow->buttonCollidingWith.clear();
      return;
    }
}

void TrackPad::OnTriggerStay(rw::Collider& other) {
  if (keyboardButton || !fingertip::IsPointer(other)) return;
  rw::SceneObject* hand = handUsed.get();
  rw::SceneObject* arrow = screenArrow.get();
  if (!hand || !arrow) return;
  timer += time().deltaTime;
  const rw::Vector3 p = hand->transform().position();
  // With `senPad` at 500, a hand going from X 0.100 to 0.102 gives -1, one unit to the left. The
  // same step in Z also gives -1, which is subtracted below and moves the arrow one unit up.
  changeInX = senPad * (lastXPosition - p.x);
  changeInY = senPad * (lastYPosition - p.z);
  // At `senPad` 500 the 0.1 limit is 0.2 mm of hand movement per step; smaller steps still move
  // the arrow but give no tick. `timer` starts at 1 and grows only during contact, so the first
  // movement can tick at once.
  if ((std::abs(changeInX) > 0.1f || std::abs(changeInY) > 0.1f) &&
      timer - lastTriggerTime > 0.05f) {
    Pulse(0.05f);  // a tick as the cursor moves
    lastTriggerTime = timer;
  }
  rw::Transform& t = arrow->transform();
  rw::Vector3 local = t.localPosition();
  local = {local.x + changeInX, local.y - changeInY, 0};
  local.x = rw::math::Clamp(local.x, kMinX, kMaxX);
  local.y = rw::math::Clamp(local.y, kMinY, kMaxY);
  t.setLocalPosition(local);
  // Stored even when the arrow was held at an edge, so it comes away as soon as the hand turns
  // back.
  lastXPosition = p.x;
  lastYPosition = p.z;
}

void TrackPad::OnTriggerExit(rw::Collider& other) {
  if (!fingertip::IsPointer(other)) return;
  if (CompKeyboardManager* computer = compKeyboardManager.get()) computer->canPressButton = true;
}

void TrackPad::Validate(rw::Validator& v) const {
  v.Required(compKeyboardManager, "compKeyboardManager");
  if (!keyboardButton) {
    v.Required(screenArrow, "screenArrow");
    v.Check(!screenArrow || screenArrow->GetComponent<WhatArrowIsCollidingWith>(), "screenArrow",
            "carries no WhatArrowIsCollidingWith");
  }
}
