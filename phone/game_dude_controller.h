#pragma once
// The handheld console's input, on its grabbable body (named "gamedude": the smooth mover
// ignores the stick of a hand holding it). Every frame:
//   1. hints: while the start screen is up and a new hand holds the console, that hand becomes
//      `theHoveringHand` and its button hint shows (A/B on the right, X/Y on the left); a console
//      let go hides the hint;
//   2. while held, `theHoveringHand`'s stick is the game's: that stick's snap turn is switched
//      off and teleport aiming goes to the other controller;
//   3. `buttonPressed`: a face button of `theHoveringHand` went down this frame;
//   4. the first frame it is ever held switches it on (SnakeGameDude::StartTheGameDude);
//   5. on the start screen a face button brings the grid;
//   6. on the grid the stick steers, first match wins: right (x > 0.65, x > |y|), left
//      (x < -0.65, |y| < |x|), stick up (y > 0.65) is the game's "down" (towards larger y), stick
//      down is "up"; a stick at exactly equal x and y sends nothing;
//   7. let go: the snap turn and the teleport aiming taken are given back at once.
// The hand is fixed when the start screen comes up and keeps the stick for as long as the
// console exists, even if the console changes hands later. The console rests on its stand
// (kinematic, out of the solver's way) until it is first taken; from then on it falls when let go.

#include <string>

#include "platform/core/world.h"
#include "platform/vr/controls.h"

namespace rw {
class Grabbable;
class Grabber;
class TeleportController;
namespace vr {
class VrInput;
}
}  // namespace rw
class SimpleCapsuleWithStickMovement;
class SnakeGameDude;

class GameDudeController : public rw::Behaviour {
 public:
  static constexpr float kStickThreshold = 0.65f;

  rw::Ref<SnakeGameDude> snakeGameDude;
  rw::Ref<rw::Grabbable> interactable;  // the console's grabbable, found when the object starts
  rw::Vector2 theAxis;                  // the holding hand's thumbstick this frame
  bool buttonPressed = false;           // a face button of that hand went down this frame
  std::string theHoveringHand;          // "left" or "right": set while the start screen is up
  rw::Ref<rw::Grabber> handShowingHints;
  bool buttonHintsHideTime = false;  // a hint is up
  rw::Ref<rw::SceneObject> rightControllerModel;  // the button hints
  rw::Ref<rw::SceneObject> leftControllerModel;
  rw::Ref<rw::TeleportController> tpHandler;  // its aiming controller is switched
  rw::Ref<SimpleCapsuleWithStickMovement> snapTurn;  // its leftSnap / rightSnap are switched
  std::string snapTurnHolder;  // which snap turn was taken: "left" or "right"
  bool returnControls = false;  // controls were taken and are given back on release

  void Validate(rw::Validator& v) const override;

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  void UpdateHints(rw::Grabber* holder);
  void HideHints();
  void TakeControls(bool left);
  void GiveControlsBack();

  const rw::vr::VrInput* input_ = nullptr;
  // The teleport's aiming controller before the console took it, given back on release.
  rw::vr::Controller aimBefore_ = rw::vr::Controller::Touch;
};
