/*
 * Plays the phone through a scripted player: it presses the phone's keys by their path below it
 * and then reads the phone, rig or snake to see that the press took effect. The two public
 * functions find the rig and the phone, then chain the steps of one `Visit`. The order matters,
 * because the phone must be held up and unlocked first, and the steps after that begin at the home
 * screen. The first step to fail ends the chain.
 */
#include "scenes/sandbox/phone_visit.h"

#include <string>

#include "core/hint_system.h"
#include "locomotion/move_player_oculus.h"
#include "phone/smart_phone_manager.h"
#include "phone/snake.h"
#include "platform/core/log.h"
#include "platform/interaction/grabbable.h"
#include "platform/interaction/teleport.h"
#include "platform/media/sound.h"
#include "platform/media/text.h"
#include "scenes/autoplay/autoplay.h"
#include "scenes/prefabs/smart_phone.h"

using rw::Vector3;
using rw::vr::Hand;

namespace scenes {

namespace {

// Holds references only, so the run, player and phone must outlive it. A step returns true once
// its checks pass, or hands back the result of `Fail`, which lets callers chain steps with `&&`
// and `||`.
class Visit {
 public:
  Visit(autoplay::Run& run, rw::vr::ScriptedPlayer& player, SmartPhoneManager& phone)
      : run_(run), player_(player), phone_(phone) {}

  // The key at `path` below the phone, pressed with the right fingertip.
  bool Press(const std::string& path) {
    rw::Transform* key = phone_.transform().Find(path);
    if (!key) return run_.Fail("the phone has no \"" + path + "\"");
    player_.Poke(Hand::Right, key->sceneObject());
    // Gives the press two frames to act, since callers look at the phone's state right after this
    // returns.
    run_.Frames(2);
    return true;
  }
  // An unset group counts as not shown. Only the group's own active flag is read, not those of its
  // parents.
  bool Shows(const rw::Ref<rw::SceneObject>& group, const char* what) {
    if (group && group->activeSelf()) return true;
    return run_.Fail(std::string("the phone does not show ") + what);
  }

  bool HoldUp() {
    if (!player_.GrabWithLeft(phone_.sceneObject())) return run_.Fail("the phone slipped past the hand");
    // Before the eyes, a little low, screen towards the head; the right hand points its finger
    // straight into the screen.
    rw::SceneObject* eyeObject = run_.world().Find("CenterEyeAnchor");
    rw::Transform* eye = eyeObject ? &eyeObject->transform() : nullptr;
    const Vector3 eyes = eye ? eye->position() : Vector3(0, 1.6f, 0);
    // Only the yaw is taken, so a head looking up or down does not shift the spot. Without an eye
    // object the eyes count as (0, 1.6, 0) with no yaw, which puts the phone at (0, 1.4, 0.32).
    const rw::Quaternion yaw = rw::Quaternion::Euler(0, eye ? eye->eulerAngles().y : 0, 0);
    player_.PlaceHandPoint(Hand::Left, phone_.transform().position(),
                           eyes + yaw * Vector3(0, -0.2f, 0.32f));
    run_.Frames(3);
    // The right hand stays where it is and only takes on the phone's rotation. This follows the
    // frames above, so that the rotation read is that of the phone already held up.
    player_.MoveHand(Hand::Right, player_.HandPosition(Hand::Right), phone_.transform().rotation());
    run_.Frames(2);
    run_.Step("holding the phone up");
    return true;
  }

  bool PowerOn() {
    if (!Press("PowerButton") || !Shows(phone_.lockScreen, "the lock screen")) return false;
    if (!Press("Screen/LockScreen/UnlockButton") || !Shows(phone_.homeScreen, "the home screen"))
      return false;
    run_.Step("the phone is on and unlocked");
    return true;
  }

  bool CallTheHintLine() {
    if (!Press("Screen/HomeScreen/PhoneIcon") || !Shows(phone_.dialScreen, "the dial pad"))
      return false;
    for (char c : std::string("2125550147"))
      if (!Press(std::string("Screen/DialScreen/Key") + c)) return false;
    // Checked before the call key, so a missed or doubled digit fails here with the number as
    // dialled.
    if (phone_.dialText->text() != SmartPhoneManager::kHotlineNumber)
      return run_.Fail("the dialler reads \"" + phone_.dialText->text() + "\"");
    if (!Press("Screen/DialScreen/KeyCall") || !Shows(phone_.callActiveScreen, "the call"))
      return false;
    run_.Step("calling the hint line " + phone_.phoneCalledText->text());
    HintSystem* progress = HintSystem::hintSystem.get();
    if (!progress) return run_.Fail("no progress store");
    // Runs before `hintTracker` is read, because that number picks the clip the call is expected
    // to play.
    progress->CheckTasksComplete();
    const int expected = progress->hintTracker;
    const auto& hint = phone_.hintClips[static_cast<size_t>(expected)];
    // Needs both a playing speaker and the expected clip, so another sound on the same speaker
    // does not count as the hint.
    auto hearing = [&] {
      return phone_.phoneSpeakerTalker->isPlaying() && phone_.phoneSpeakerTalker->clip() == hint;
    };
    if (!run_.WaitFor(hearing, 14, "the hint")) return false;
    run_.Step("the hint line gives hint " + std::to_string(expected) +
              " (the first open task)");
    run_.Advance(2);
    if (!Press("Screen/CallActiveScreen/HangUp") || !Shows(phone_.dialScreen, "the dial pad"))
      return false;
    // From the dial pad the power key leads back to the home screen, where the next step finds its
    // icon.
    return Press("PowerButton") && Shows(phone_.homeScreen, "the home screen");
  }

  bool SwitchMovement() {
    rw::SceneObject* teleport = phone_.teleport.get();
    if (!teleport) return run_.Fail("the phone has no teleport to switch");
    if (!Press("Screen/HomeScreen/MoveIcon")) return false;
    if (!Press(teleport->activeSelf() ? "Screen/TeleportScreen/SmoothLocomotion"
                                      : "Screen/SmoothScreenLeft/Teleport"))
      return false;
    const MovePlayerOculus* mover =
        phone_.movePlayer ? phone_.movePlayer->GetComponent<MovePlayerOculus>() : nullptr;
    if (teleport->activeSelf() || !mover || !mover->isActiveAndEnabled() ||
        !mover->smoothLocomotionOn)
      return run_.Fail("the rig did not change to smooth movement");
    run_.Step("smooth movement: the rig's teleport is off, its smooth mover on");
    // Smooth movement has a left and a right screen, each with its own Teleport key, so the key is
    // taken from the one now active.
    const std::string back =
        phone_.smoothScreenLeft->activeSelf() ? "Screen/SmoothScreenLeft/Teleport"
                                              : "Screen/SmoothScreenRight/Teleport";
    if (!Press(back)) return false;
    if (!teleport->activeSelf()) return run_.Fail("the rig does not teleport again");
    run_.Step("teleport movement again: the rig's teleport is back");
    return Press("PowerButton");
  }

  bool PlaySnake() {
    const Snake* snake = phone_.snakeHead ? phone_.snakeHead->GetComponent<Snake>() : nullptr;
    if (!snake) return run_.Fail("the phone has no snake");
    if (!Press("Screen/HomeScreen/SnakeIcon") || !Shows(phone_.snakeScreen, "the snake game"))
      return false;
    const Vector3 start = snake->transform().localPosition();
    if (!Press("Screen/SnakeScreen/ArrowRight")) return false;
    run_.Advance(1.0);
    const float moved = snake->transform().localPosition().x - start.x;
    // One cell is 0.178 wide, so a single cell is not enough and two (0.356) pass.
    if (!(moved > 0.3f)) return run_.Fail("the snake did not move");
    // Adding 0.5 before the cast rounds to the nearest cell: 0.534 / 0.178 is 3, and 3.5 is cut to
    // 3.
    run_.Step("the snake ran " + std::to_string(static_cast<int>(moved / 0.178f + 0.5f)) +
              " cells to the right");
    return Press("PowerButton") && Shows(phone_.homeScreen, "the home screen");
  }

  bool MainMenu() {
    if (!Press("Screen/HomeScreen/QuitIcon") || !Shows(phone_.quitrScreen, "the quit menu"))
      return false;
    if (!Press("Screen/QuitScreen/MainMenu")) return false;
    // Success means only that the item was pressed; a caller that needs the new scene has to wait
    // for it, as `PlaySandboxAnnex` does.
    run_.Step("main menu: both files saved, off to " + phone_.mainMenuScene);
    return true;
  }

 private:
  autoplay::Run& run_;
  rw::vr::ScriptedPlayer& player_;
  SmartPhoneManager& phone_;
};

}  // namespace

namespace {

SmartPhoneManager* FindPhone(autoplay::Run& run) {
  rw::SceneObject* object = run.Need(std::string(kSmartPhonePrefab) + "(Clone)");
  SmartPhoneManager* phone = object ? object->GetComponent<SmartPhoneManager>() : nullptr;
  // Fails here only when the object exists without its manager; a missing object is left to
  // `Need`.
  if (object && !phone) run.Fail("the phone has no SmartPhoneManager");
  return phone;
}

}  // namespace

bool LeaveByThePhonesMainMenu(autoplay::Run& run) {
  rw::vr::ScriptedPlayer* player = run.player();
  if (!player) return run.Fail("no player rig");
  SmartPhoneManager* phone = FindPhone(run);
  if (!phone) return false;
  Visit visit(run, *player, *phone);
  return visit.HoldUp() && visit.PowerOn() && visit.MainMenu();
}

bool PlayPhoneVisit(autoplay::Run& run, PhoneVisitEnd end) {
  rw::vr::ScriptedPlayer* player = run.player();
  if (!player) return run.Fail("no player rig");
  SmartPhoneManager* phone = FindPhone(run);
  if (!phone) return false;
  Visit visit(run, *player, *phone);
  if (!visit.HoldUp() || !visit.PowerOn() || !visit.CallTheHintLine() || !visit.SwitchMovement() ||
      !visit.PlaySnake())
    return false;
  // Returns with the phone still in the hand, as the scene is about to change.
  if (end == PhoneVisitEnd::MainMenu) return visit.MainMenu();
  // Let go before the hand moves to rest, or the phone would be carried along with it.
  player->Release(Hand::Left);
  player->RestHand(Hand::Left);
  player->RestHand(Hand::Right);
  run.Frames(2);
  run.Step("put the phone down");
  return true;
}

}  // namespace scenes
