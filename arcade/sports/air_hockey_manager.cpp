/*
 * Runs the table from switching on to the prizes. Goals arrive through AddScoreP1 and AddScoreP2,
 * which update the displays and either ask for the puck back or start a closing routine. The
 * closing routines wait, then return the puck and call ResetDarts for the next match. A first
 * story win also passes through OnPlayerWin to OpenPrizes, which starts the door routines and
 * drops the prizes. The story task in HintSystem decides whether a win is the first.
 */
#include "arcade/sports/air_hockey_manager.h"

#include <charconv>

#include "arcade/sports/ai_controller.h"
#include "arcade/story/orvex_arcade_trash_talk.h"
#include "core/hint_system.h"
#include "hands/lock_to_point.h"
#include "hands/lock_to_point2.h"
#include "platform/core/log.h"
#include "platform/core/validation.h"
#include "platform/media/achievements.h"
#include "platform/media/sound.h"
#include "platform/media/text.h"
#include "platform/physics/collider.h"

namespace {

// Used both for doors restored at creation and for doors opened by a win, so both end in the same
// pose.
const rw::Quaternion kDoor1Open = rw::Quaternion::Euler(0, 0, -90);
const rw::Quaternion kDoor2Open = rw::Quaternion::Euler(0, 0, 90);

void PlaceAt(const rw::Ref<rw::SceneObject>& object, const rw::Ref<rw::Transform>& spot) {
  if (object && spot)
    object->transform().SetPositionAndRotation(spot->position(), spot->rotation());
}

}  // namespace

// Hands out pointers to the label references, not to the labels, so callers must test each
// reference before using it. Any side other than 1 means side 2.
std::array<rw::Ref<rw::TextLabel>*, 4> AirHockeyManager::Side(int side) {
  if (side == 1) return {&gameScoreTextP1L, &gameScoreTextP1R, &gameScoreTextP1F, &gameScoreTextP1B};
  return {&gameScoreTextP2L, &gameScoreTextP2R, &gameScoreTextP2F, &gameScoreTextP2B};
}

bool AirHockeyManager::StoryWinDone() const {
  // Without a HintSystem the story win counts as not done.
  const HintSystem* store = HintSystem::hintSystem.get();
  return store && store->taskComplete[kStoryTask];
}

void AirHockeyManager::OnCreate() {
  for (int side = 1; side <= 2; ++side)
    for (rw::Ref<rw::TextLabel>* label : Side(side))
      if (*label) (*label)->reserve(scoreText_.size());
  gameScoreP1 = 0;
  gameScoreP2 = 0;
  ShowScores(true, true);
  // After an earlier story win the end state is set directly, with no door routine and no drop.
  if (StoryWinDone() && !arcadeOnlyMode) {
    if (prizeDoor2) prizeDoor2->setRotation(kDoor2Open);
    if (prizeDoor1) prizeDoor1->setRotation(kDoor1Open);
    PlaceAt(bombPog, pogFinalSpot);
    PlaceAt(deliaNote, noteFinalSpot);
  }
  if (arcadeOnlyMode) TurnOnAirHockey();
}

void AirHockeyManager::OnUpdate() {
  if (!testIt) return;
  // Cleared first, so one setting opens the prizes once.
  testIt = false;
  OpenPrizes();
}

// ---- displays ---------------------------------------------------------------------------------

void AirHockeyManager::ShowScores(bool p1, bool p2) {
  for (int side = 1; side <= 2; ++side) {
    if ((side == 1 && !p1) || (side == 2 && !p2)) continue;
    const int32_t score = side == 1 ? gameScoreP1 : gameScoreP2;
    // Twelve characters hold any int32_t, the longest being "-2147483648" with eleven. to_chars
    // adds no terminating zero, so the length comes from r.ptr.
    auto r = std::to_chars(scoreText_.data(), scoreText_.data() + scoreText_.size(), score);
    const std::string_view text(scoreText_.data(), static_cast<size_t>(r.ptr - scoreText_.data()));
    for (rw::Ref<rw::TextLabel>* label : Side(side))
      if (*label) (*label)->setText(text);
  }
}

void AirHockeyManager::SetDisplaysVisible(bool on) {
  for (int side = 1; side <= 2; ++side)
    for (rw::Ref<rw::TextLabel>* label : Side(side))
      if (*label) (*label)->setEnabled(on);
}

// ---- switching ---------------------------------------------------------------------------------

void AirHockeyManager::SetOpponent(bool on) {
  if (!orvexPaddle) return;
  if (AIController* ai = orvexPaddle->GetComponent<AIController>()) ai->setEnabled(on);
}

// Leaves `timerIsRunning` alone: switching the table on does not by itself make goals count,
// whereas ResetDarts does.
void AirHockeyManager::TurnOnAirHockey() {
  gameScoreP1 = gameScoreP2 = 0;
  ShowScores(true, true);
  SetDisplaysVisible(true);
  if (tableSurface)
    if (auto* box = tableSurface->GetComponent<rw::BoxCollider>()) box->setMaterial(physicMaterialTable);
  if (airHockeyAir) airHockeyAir->Play();
  SetOpponent(true);
  if (puckResetButton) puckResetButton->SetActive(true);
  if (puckReturnSign) puckReturnSign->SetActive(true);
  tableOn_ = true;
  rw::Log("Air hockey: the table is on");
}

// The return button and its sign are left as they are, and so is `timerIsRunning`.
void AirHockeyManager::TurnOffAirHockey() {
  gameScoreP1 = gameScoreP2 = 0;
  ShowScores(true, true);
  SetDisplaysVisible(false);
  if (tableSurface)
    if (auto* box = tableSurface->GetComponent<rw::BoxCollider>()) box->clearMaterial();
  if (airHockeyAir) airHockeyAir->Stop();
  SetOpponent(false);
  tableOn_ = false;
}

void AirHockeyManager::TurnOnOrvexPaddle() {
  SetOpponent(true);
}

// ---- goals and matches ------------------------------------------------------------------------

void AirHockeyManager::RequestPuckReturn() {
  // Only raises a flag on the puck's LockToPoint; nothing here moves the puck.
  if (!airHockeyPuck) return;
  if (LockToPoint* lock = airHockeyPuck->GetComponent<LockToPoint>()) lock->outsideOfArea = true;
}

void AirHockeyManager::AddScoreP1(int scoreToAdd) {
  gameScoreP1 += scoreToAdd;
  ShowScores(true, false);
  // Equality rather than "at least" starts the routine once as goals arrive one by one: the
  // seventh starts it, and an eighth during the pause only asks for the puck. A step from 6 to 8
  // would skip it, so callers should add 1.
  if (gameScoreP1 == kWinningScore)
    StartRoutine(LoseRoutine());
  else
    RequestPuckReturn();
}

void AirHockeyManager::AddScoreP2(int scoreToAdd) {
  gameScoreP2 += scoreToAdd;
  ShowScores(false, true);
  // Runs before the win check, so a seventh goal scored from the cheating spot already marks the
  // match when WinRoutine looks at the flag.
  if (inCheatingLocation) {
    if (trashTalkManager) trashTalkManager->CheatingTrashTalk();
    if (!cheatedThisRound) {
      cheatedThisRound = true;
      world().system<rw::Achievements>().Unlock("cheatAirhockey");
    }
  }
  if (gameScoreP2 == kWinningScore)
    StartRoutine(WinRoutine());
  else
    RequestPuckReturn();
}

rw::Routine AirHockeyManager::LoseRoutine() {
  // The final score stays on the displays during this pause, until ResetDarts clears it.
  co_await rw::Wait(kClosingPauseSeconds);
  RequestPuckReturn();
  ResetDarts();
}

rw::Routine AirHockeyManager::WinRoutine() {
  // The flag is read and cleared before the first wait, so the closing pause cannot change what
  // this win earns.
  if (!cheatedThisRound) world().system<rw::Achievements>().Unlock("beatAirhockey");
  cheatedThisRound = false;
  co_await rw::Wait(kClosingPauseSeconds);
  // Must come before OnPlayerWin, which sets the story task: asked afterwards, the first win would
  // get the later-win line.
  if (StoryWinDone() || arcadeOnlyMode) {
    if (trashTalkManager) trashTalkManager->WinAirOtherTimes();
  } else if (trashTalkManager) {
    trashTalkManager->WinAirFirstTimeHockey();
  }
  OnPlayerWin();
  // Holds the puck and the score reset back for the length of the voice clip; with no manager,
  // voice or clip the wait is 0.
  float lineSeconds = 0;
  if (trashTalkManager && trashTalkManager->orvexVoice && trashTalkManager->orvexVoice->clip())
    lineSeconds = trashTalkManager->orvexVoice->clip()->length();
  co_await rw::Wait(lineSeconds);
  RequestPuckReturn();
  ResetDarts();
}

void AirHockeyManager::OnPlayerWin() {
  // Keeps the prizes and the save to a single story win.
  if (StoryWinDone() || arcadeOnlyMode) return;
  OpenPrizes();
  if (HintSystem* store = HintSystem::hintSystem.get()) {
    // Set before Save so that the saved state includes it. Without a HintSystem the prizes still
    // open, but nothing is recorded.
    store->taskComplete[kStoryTask] = true;
    store->Save();
  }
}

void AirHockeyManager::OpenPrizes() {
  rw::Log("Air hockey: the prize compartment opens");
  // The door routines run for the table's lifetime: a second opening starts none.
  if (!doorsOpening_) {
    doorsOpening_ = true;
    StartRoutine(RotateRightDoor());
    StartRoutine(RotateLeftDoor());
  }
  // Unlike the door routines, the drop is requested on every call.
  for (const rw::Ref<rw::SceneObject>* prize : {&bombPog, &deliaNote})
    if (*prize)
      if (LockToPoint2* drop = (*prize)->GetComponent<LockToPoint2>()) drop->DropTheStuff();
}

void AirHockeyManager::ResetDarts() {
  // Ends with the timer running whatever it was before, so this call also starts the counting of
  // goals.
  timerIsRunning = false;
  gameScoreP1 = gameScoreP2 = 0;
  ShowScores(true, true);
  timerIsRunning = true;
}

void AirHockeyManager::ResetPuck() {
  // Comes before the paddle check, so the puck is sent back even when no paddle is set.
  RequestPuckReturn();
  if (!orvexPaddle) return;
  if (AIController* ai = orvexPaddle->GetComponent<AIController>()) ai->StopCouroutinies();
}

// ---- prize doors ------------------------------------------------------------------------------

rw::Routine AirHockeyManager::RotateRightDoor() {
  co_await OpenDoor(prizeDoor1, kDoor1Open);
}

rw::Routine AirHockeyManager::RotateLeftDoor() {
  co_await OpenDoor(prizeDoor2, kDoor2Open);
}

// The arguments are taken by value because the routine lives on across frames, after its caller's
// arguments may be gone.
rw::Routine AirHockeyManager::OpenDoor(rw::Ref<rw::Transform> door, rw::Quaternion open) {
  for (;;) {
    // Resolved anew each frame, since the door may disappear during the wait; the routine then
    // ends.
    rw::Transform* t = door.get();
    if (!t) co_return;
    // The share of the remaining turn taken per frame grows with the running time. At 10 s it is
    // 0.05 x 10 = 0.5, so a door 90 degrees away goes to 45, then 22.5. From 20 s on it is 1 and
    // the first step lands on the open rotation.
    const float f = rw::math::Clamp01(kDoorOpenRate * time().time);
    t->setRotation(rw::Quaternion::Lerp(t->rotation(), open, f));
    co_await rw::NextFrame();
  }
}

void AirHockeyManager::Validate(rw::Validator& v) const {
  // Listed by hand because Side is not const and cannot be called from here.
  const rw::Ref<rw::TextLabel>* labels[] = {&gameScoreTextP1L, &gameScoreTextP1R,
                                            &gameScoreTextP2L, &gameScoreTextP2R,
                                            &gameScoreTextP1F, &gameScoreTextP1B,
                                            &gameScoreTextP2F, &gameScoreTextP2B};
  for (const auto* label : labels) v.Required(*label, "gameScoreText");
  v.Required(orvexPaddle, "orvexPaddle");
  if (orvexPaddle)
    v.Check(orvexPaddle->GetComponent<AIController>() != nullptr, "orvexPaddle",
            "carries no AIController");
  v.Required(airHockeyAir, "airHockeyAir");
  v.Required(tableSurface, "tableSurface");
  if (tableSurface)
    v.Check(tableSurface->GetComponent<rw::BoxCollider>() != nullptr, "tableSurface",
            "has no box collider");
  v.Required(airHockeyPuck, "airHockeyPuck");
  if (airHockeyPuck)
    v.Check(airHockeyPuck->GetComponent<LockToPoint>() != nullptr, "airHockeyPuck",
            "carries no LockToPoint");
  v.Required(trashTalkManager, "trashTalkManager");
  v.Required(puckResetButton, "puckResetButton");
  v.Required(puckReturnSign, "puckReturnSign");
  // The arcade-only mode never opens the prizes through a win, so it may leave these unset.
  if (!arcadeOnlyMode) {
    v.Required(prizeDoor1, "prizeDoor1");
    v.Required(prizeDoor2, "prizeDoor2");
    v.Required(bombPog, "bombPog");
    v.Required(deliaNote, "deliaNote");
    v.Required(pogFinalSpot, "pogFinalSpot");
    v.Required(noteFinalSpot, "noteFinalSpot");
    for (const rw::Ref<rw::SceneObject>* prize : {&bombPog, &deliaNote})
      if (*prize)
        v.Check((*prize)->GetComponent<LockToPoint2>() != nullptr, "bombPog/deliaNote",
                "a prize carries no LockToPoint2");
  }
}
