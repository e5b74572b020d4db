// The falling-items cabinet's part of the hall's scripted playthrough. The player walks up,
// presses START with the left fingertip and takes the joystick in the right hand; then, like a
// player watching the screen, runs the girl under the lowest disk and away from any bomb coming
// down near her. After a handful of catches the player lets go of the stick and lets the game
// end by itself (a disk she is not under reaching the bottom, or a bomb landing on her).

#include <algorithm>
#include <cmath>

#include "arcade/sports/bomb.h"
#include "arcade/sports/disk_fall.h"
#include "arcade/sports/game_manager.h"
#include "platform/core/log.h"
#include "platform/media/text.h"
#include "platform/vr/camera_rig.h"
#include "platform/vr/scripted_player.h"
#include "scenes/arcade/arcade_falling_items.h"
#include "story/control_girl.h"

using rw::Quaternion;
using rw::Vector3;
using rw::vr::Hand;

namespace scenes {

namespace {

constexpr int kCatchesWanted = 5;
constexpr float kLean = 0.05f;       // metres the hand pushes the knob sideways
constexpr float kCloseEnough = 0.1f;  // play-area units between the girl and her target
constexpr float kHandStep = 0.01f;    // metres the hand moves in a frame
constexpr double kMaxGameSeconds = 240;

class FallingItemsScript {
 public:
  FallingItemsScript(autoplay::Run& run, GameManager& game, rw::SceneObject& start,
                     rw::SceneObject& knob)
      : run_(run), game_(game), start_(start), knob_(knob), area_(game.bombSpotParent->transform()),
        girl_(game.littleOne->transform()) {}

  bool Play();

 private:
  rw::vr::ScriptedPlayer& player() { return *run_.player(); }
  std::string_view Text(const rw::Ref<rw::SceneObject>& holder) const {
    const rw::TextLabel* label = holder ? holder->GetComponentInChildren<rw::TextLabel>(true) : nullptr;
    return label ? std::string_view(label->text()) : std::string_view("(no text)");
  }
  // Where the girl should run now, in play-area units, from what the screen shows.
  float Target() const;
  // Leans the stick toward the target (or stands it upright when she is there).
  void Steer(float target);
  // Stands the stick upright and lets go of it.
  void LetGo();

  autoplay::Run& run_;
  GameManager& game_;
  rw::SceneObject& start_;
  rw::SceneObject& knob_;
  rw::Transform& area_;
  rw::Transform& girl_;
  Vector3 grip_, hand_;
};

float FallingItemsScript::Target() const {
  const float girlX = girl_.localPosition().x;
  const float girlY = girl_.localPosition().y;
  float target = girlX;
  float lowestDisk = 1e9f;
  for (const rw::Transform* child : area_.children()) {
    const rw::SceneObject& item = child->sceneObject();
    if (item.destroyRequested() || !item.GetComponent<DiskFall>()) continue;
    const Vector3 at = child->localPosition();
    if (at.y > girlY - 0.1f && at.y < lowestDisk) {
      lowestDisk = at.y;
      target = at.x;
    }
  }
  // A bomb coming down near her path: the other side of it, away from the wall.
  for (const rw::Transform* child : area_.children()) {
    const rw::SceneObject& item = child->sceneObject();
    if (item.destroyRequested() || !item.GetComponent<Bomb>()) continue;
    const Vector3 at = child->localPosition();
    const float above = at.y - girlY;
    if (above < -0.4f || above > 1.5f) continue;
    const bool inTheWay = std::abs(at.x - girlX) < 0.6f || std::abs(at.x - target) < 0.6f ||
                          (target - at.x) * (girlX - at.x) < 0;
    if (!inTheWay) continue;
    float away = girlX >= at.x ? at.x + 1.0f : at.x - 1.0f;
    if (away > ControlGirl::kMaxX - 0.1f || away < ControlGirl::kMinX + 0.1f)
      away = girlX >= at.x ? at.x - 1.0f : at.x + 1.0f;
    target = away;
  }
  return std::clamp(target, ControlGirl::kMinX + 0.1f, ControlGirl::kMaxX - 0.1f);
}

void FallingItemsScript::Steer(float target) {
  const float dx = target - girl_.localPosition().x;
  const int want = std::abs(dx) < kCloseEnough ? 0 : (dx > 0 ? 1 : -1);
  // The girl runs to the player's right (the cabinet's -x) as the stick's top goes that way. The
  // hand moves there as a hand does, a centimetre a frame: a jump from one side to the other
  // would leave the stick's reach and drop it.
  const rw::Transform& cabinet = game_.transform();
  const Vector3 to = grip_ + cabinet.rotation() * Vector3(-kLean * static_cast<float>(want), 0, 0);
  hand_ = Vector3::MoveTowards(hand_, to, kHandStep);
  player().MoveHand(Hand::Right, hand_);
}

void FallingItemsScript::LetGo() {
  while (Vector3::Distance(hand_, grip_) > 1e-4f) {
    hand_ = Vector3::MoveTowards(hand_, grip_, kHandStep);
    player().MoveHand(Hand::Right, hand_);
    run_.Frames(1);
  }
  run_.Frames(4);
  player().Release(Hand::Right);
  player().RestHand(Hand::Right);
}

bool FallingItemsScript::Play() {
  const rw::Transform& cabinet = game_.transform();
  // Walk up to the cabinet's front.
  Vector3 head = cabinet.TransformPoint({0, 1.6f, 3});
  if (const auto* rig = run_.world().FindFirstOfKind<rw::vr::CameraRig>())
    if (rig->centerEyeAnchor) head = rig->centerEyeAnchor->position();
  const Vector3 stand = cabinet.TransformPoint({0, 1.62f, 0.78f});
  const Vector3 screen = cabinet.TransformPoint({0, 1.45f, 0});
  while (Vector3::Distance(head, stand) > 1e-3f) {
    head = Vector3::MoveTowards(head, stand, 0.03f);
    player().SetHeadPose(head, Quaternion::LookRotation(screen - head));
    run_.Frames(1);
  }
  run_.Step(rw::log::Format("at the falling-items cabinet: the screen reads \"", Text(game_.highScoreText),
                            "\""));
  if (game_.gameStart) return run_.Fail("the falling-items game is already running");
  player().PokeWithLeft(start_);
  player().RestHand(Hand::Left);
  if (!game_.gameStart) return run_.Fail("START did not start the falling-items game");
  run_.Step("pressed START: the girl stands on the screen and the first item falls");
  if (!player().GrabWithRight(knob_)) return run_.Fail("could not take the falling-items joystick");
  grip_ = hand_ = player().HandPosition(Hand::Right);

  int shownScore = 0;
  bool lettingGo = false;
  const rw::Time& clock = run_.world().time();
  const double giveUpAt = clock.unscaledTime + kMaxGameSeconds;
  while (game_.gameStart) {
    if (clock.unscaledTime > giveUpAt) return run_.Fail("the falling-items game never ended");
    if (!lettingGo) Steer(Target());
    run_.Frames(1);
    if (game_.gameScore != shownScore) {
      shownScore = game_.gameScore;
      run_.Step(rw::log::Format("caught a disk: \"", Text(game_.scoreText), "\""));
    }
    if (!lettingGo && game_.gameScore >= kCatchesWanted) {
      lettingGo = true;
      LetGo();
      run_.Step("letting go of the stick: the girl stands still until the game ends");
    }
  }
  if (!lettingGo) LetGo();
  run_.Step("the game is over; waiting for the title to come back");
  if (!run_.WaitFor([&] { return game_.titleText->activeSelf(); }, GameManager::kStartDropRate + 1,
                    "the falling-items title after the game over"))
    return false;
  run_.Step(rw::log::Format("game over: score ", game_.gameScore, ", best score ", game_.highScore,
                            " (\"", Text(game_.scoreText), "\", \"", Text(game_.highScoreText), "\")"));
  return true;
}

}  // namespace

bool PlayFallingItems(autoplay::Run& run) {
  auto* game = run.world().FindFirstOfKind<GameManager>();
  if (!game) return run.Fail("the arcade has no falling-items cabinet");
  rw::SceneObject* start = run.Need(kFallingItemsStart);
  rw::SceneObject* knob = run.Need(kFallingItemsKnob);
  if (!start || !knob || !game->bombSpotParent || !game->littleOne || !game->titleText ||
      !run.player())
    return run.Fail("the falling-items cabinet is missing its button, joystick or screen");
  FallingItemsScript script(run, *game, *start, *knob);
  return script.Play();
}

}  // namespace scenes
