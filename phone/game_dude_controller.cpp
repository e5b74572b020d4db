/*
 * Lets the hand that holds the console play its game, and takes that hand away from locomotion
 * meanwhile. OnUpdate runs its steps in a fixed order: UpdateHints settles which hand it is, that
 * choice selects the controller to read, and the stick and buttons read there feed the start
 * screen and steering in the same frame. TakeControls runs on each frame the hand plays,
 * GiveControlsBack once after release, with `returnControls` marking that something is on loan.
 */
#include "phone/game_dude_controller.h"

#include <cmath>

#include "hands/rig_names.h"
#include "locomotion/simple_capsule_with_stick_movement.h"
#include "phone/snake_game_dude.h"
#include "platform/core/log.h"
#include "platform/interaction/grabbable.h"
#include "platform/interaction/grabber.h"
#include "platform/interaction/teleport.h"
#include "platform/physics/rigidbody.h"
#include "platform/vr/vr_input.h"

using rw::vr::Axis2D;
using rw::vr::Button;
using rw::vr::Controller;

void GameDudeController::Validate(rw::Validator& v) const {
  v.Required(snakeGameDude, "snakeGameDude");
  v.Required(rightControllerModel, "rightControllerModel");
  v.Required(leftControllerModel, "leftControllerModel");
  v.Required(tpHandler, "tpHandler");
  v.Required(snapTurn, "snapTurn");
  v.Check(GetComponent<rw::Grabbable>() != nullptr, "interactable",
          "no grabbable on the console's body");
}

void GameDudeController::OnStart() {
  interactable = GetComponent<rw::Grabbable>();
  if (!interactable) rw::LogError(sceneObject().path(), ": the console has no grabbable");
  input_ = &world().system<rw::vr::VrInput>();
}

void GameDudeController::HideHints() {
  if (rightControllerModel) rightControllerModel->SetActive(false);
  if (leftControllerModel) leftControllerModel->SetActive(false);
}

void GameDudeController::UpdateHints(rw::Grabber* holder) {
  SnakeGameDude* game = snakeGameDude.get();
  if (game && game->startScreenOn && holder && holder != handShowingHints.get()) {
    buttonHintsHideTime = true;
    // Both models are hidden first, so passing the console to the other hand leaves no hint on the
    // old one.
    HideHints();
    handShowingHints = holder;
    // Names are compared only here, when the holding hand changes.
    const std::string& hand = holder->sceneObject().name();
    if (hand == rig_names::kHandRight) {
      theHoveringHand = "right";
      if (rightControllerModel) rightControllerModel->SetActive(true);
    } else if (hand == rig_names::kHandLeft) {
      theHoveringHand = "left";
      if (leftControllerModel) leftControllerModel->SetActive(true);
    }
  } else if (!holder && buttonHintsHideTime) {
    // Clearing the flag makes this run once per release, and forgetting the hand lets the same one
    // bring the hints up again on its next hold.
    buttonHintsHideTime = false;
    HideHints();
    handShowingHints = nullptr;
  }
}

void GameDudeController::TakeControls(bool left) {
  if (rw::TeleportController* teleport = tpHandler.get()) {
    // This runs on every playing frame, so the old aim is saved only on the first. Saving again
    // would store the value set just below, and the release would then give back the wrong
    // controller.
    if (!returnControls) aimBefore_ = teleport->aimController;
    // Aiming moves to the free hand: a console in the left hand leaves teleporting to the right
    // one.
    teleport->aimController = left ? Controller::RTouch : Controller::LTouch;
  }
  if (SimpleCapsuleWithStickMovement* snap = snapTurn.get()) {
    // A reference, so clearing it switches off the snap turn of the playing hand itself.
    bool& taken = left ? snap->leftSnap : snap->rightSnap;
    // Only a snap turn that was on is taken and noted, so one that was already off isn't switched
    // on at release. Later frames find it off and leave the note as it is.
    if (taken) {
      taken = false;
      snapTurnHolder = left ? "left" : "right";
    }
  }
  returnControls = true;
}

void GameDudeController::GiveControlsBack() {
  returnControls = false;
  if (SimpleCapsuleWithStickMovement* snap = snapTurn.get()) {
    if (snapTurnHolder == "left") snap->leftSnap = true;
    if (snapTurnHolder == "right") snap->rightSnap = true;
  }
  snapTurnHolder.clear();  // given back once: a later hold takes only what is on then
  if (rw::TeleportController* teleport = tpHandler.get()) teleport->aimController = aimBefore_;
}

void GameDudeController::OnUpdate() {
  SnakeGameDude* game = snakeGameDude.get();
  rw::Grabbable* grab = interactable.get();
  if (!game || !grab || !input_) return;
  rw::Grabber* holder = grab->grabbedBy();

  // 1. Button hints.
  UpdateHints(holder);

  // 2, 3. The hovering hand's stick and face buttons.
  buttonPressed = false;
  if (!holder) theAxis = rw::Vector2::zero();  // a console let go steers nothing
  if (holder && theHoveringHand == "left") {
    TakeControls(true);
    theAxis = input_->GetAxis2D(Axis2D::PrimaryThumbstick, Controller::LTouch);
    buttonPressed = input_->GetDown(Button::One, Controller::LTouch) ||
                    input_->GetDown(Button::Two, Controller::LTouch);
  } else if (holder && theHoveringHand == "right") {
    TakeControls(false);
    theAxis = input_->GetAxis2D(Axis2D::PrimaryThumbstick, Controller::RTouch);
    buttonPressed = input_->GetDown(Button::One, Controller::RTouch) ||
                    input_->GetDown(Button::Two, Controller::RTouch);
  }

  // 4. Power on, the first frame it is ever held.
  if (holder && !game->gameDudeOff) {
    // Despite its name, this flag is true once the console has been switched on. It keeps the
    // block to a single run, so later holds don't start the game over.
    game->gameDudeOff = true;
    // It rested on its stand; from now on it falls when let go.
    if (grab->body()) grab->grabbedKinematic = false;
    game->StartTheGameDude();
  }

  // 5. The start screen gives way to the grid.
  if (game->startScreenOn && buttonPressed) {
    // Cleared so that the next press doesn't start the grid again and UpdateHints shows no more
    // hints.
    game->startScreenOn = false;
    game->StartTheGridScreen();
    // Set in this same frame, so a stick already pushed steers at once in the step below.
    game->gridScreenOn = true;
    HideHints();
    // The hints are already hidden, so a later release has none to clear and skips that branch of
    // UpdateHints.
    buttonHintsHideTime = false;
  }

  // 6. Steering.
  if (game->gridScreenOn && holder) {
    // The stronger axis wins once it passes the threshold, and positive y means down. The
    // comparisons are strict, so an exact diagonal such as 0.8 and 0.8 steers nothing. A stick
    // held over makes its call again every frame.
    const float x = theAxis.x, y = theAxis.y;
    if (x > kStickThreshold && x > std::abs(y))
      game->RightPushed();
    else if (x < -kStickThreshold && std::abs(y) < std::abs(x))
      game->LeftPushed();
    else if (y > kStickThreshold && std::abs(y) > std::abs(x))
      game->DownPushed();
    else if (y < -kStickThreshold && std::abs(x) < std::abs(y))
      game->UpPushed();
  }

  // 7. Let go: the controls come back.
  if (!holder && returnControls) GiveControlsBack();
}
