#include "scenes/arcade/arcade_autoplay.h"

#include <algorithm>
#include <cmath>

#include "arcade/sports/air_hockey_manager.h"
#include "arcade/sports/tv_trigger.h"
#include "core/hint_system.h"
#include "hands/lock_to_point.h"
#include "hands/lock_to_point2.h"
#include "platform/core/log.h"
#include "platform/media/sound.h"
#include "platform/media/video.h"
#include "platform/physics/rigidbody.h"
#include "scenes/arcade/arcade_claw_autoplay.h"
#include "scenes/arcade/arcade_console_autoplay.h"
#include "scenes/arcade/arcade_falling_items.h"
#include "scenes/arcade/arcade_layout.h"
#include "scenes/arcade/arcade_story_autoplay.h"
#include "scenes/arcade/arcade_sports_autoplay.h"

using rw::Quaternion;
using rw::Vector3;
using rw::vr::Hand;
namespace layout = scenes::arcade_layout;

namespace scenes {

namespace {

constexpr float kTop = layout::kAirHockeyCentre.y;
constexpr float kCentreZ = layout::kAirHockeyCentre.z;
constexpr float kOrvexGoalZ = kCentreZ - layout::kTableHalfLength - 0.05f;
constexpr float kPlayerEndZ = kCentreZ + layout::kTableHalfLength;
constexpr float kPaddleY = kTop + 0.017f;  // the paddle's disc just clear of the surface
constexpr float kDefendZ = kPlayerEndZ - 0.15f;
constexpr float kBankX = layout::kTableHalfWidth - 0.04f;  // the puck's centre at a side rail
constexpr float kMaxStep = 0.05f;  // metres the paddle moves in a frame while placing it (3.6 m/s)
constexpr float kSwingStep = 0.085f;  // metres a frame through the puck (6 m/s)

// Prints the progress flags, the table's state and the score whenever one of them changes.
struct Watch {
  autoplay::Run& run;
  rw::Ref<AirHockeyManager> table;
  int shownP1 = -1, shownP2 = -1;
  bool shownOn = false, shownVideo = false, shownTask14 = false;

  void Check() {
    const HintSystem* store = HintSystem::hintSystem.get();
    if (store && store->messageFromOrvex != shownVideo) {
      shownVideo = store->messageFromOrvex;
      run.Step(rw::log::Format("messageFromOrvex = ", shownVideo, " (the video was seen, the puck delivered)"));
    }
    if (store && store->taskComplete[AirHockeyManager::kStoryTask] != shownTask14) {
      shownTask14 = store->taskComplete[AirHockeyManager::kStoryTask];
      run.Step(rw::log::Format("task 14 (air hockey beaten) = ", shownTask14));
    }
    const AirHockeyManager* t = table.get();
    if (!t) return;
    if (t->tableOn() != shownOn) {
      shownOn = t->tableOn();
      run.Step(shownOn ? "the air hockey table is on" : "the air hockey table is off");
    }
    if (t->gameScoreP1 != shownP1 || t->gameScoreP2 != shownP2) {
      shownP1 = t->gameScoreP1;
      shownP2 = t->gameScoreP2;
      run.Step(rw::log::Format("score: Orvex ", shownP1, " : ", shownP2, " player"));
    }
  }
};

// The scene's parts the script watches (it acts only through the player).
struct Hall {
  rw::Ref<AirHockeyManager> table;
  rw::Ref<rw::SceneObject> puck;
  rw::Ref<rw::Rigidbody> puckBody;
  rw::Ref<LockToPoint> puckHome;
  rw::Ref<rw::SceneObject> paddle;
  rw::Ref<rw::SceneObject> returnButton;
  rw::Ref<TvTrigger> television;
  rw::Ref<rw::SoundSource> robotVoice;
  rw::Ref<LockToPoint2> pog, note;
};

class Script {
 public:
  Script(autoplay::Run& run, Hall& hall) : run_(run), hall_(hall), watch_{run, hall.table} {}

  bool Play();

 private:
  rw::vr::ScriptedPlayer& player() { return *run_.player(); }
  void Frame() {
    run_.Frames(1);
    watch_.Check();
  }
  bool Wait(const std::function<bool()>& done, double seconds, std::string_view what) {
    return run_.WaitFor(
        [&] {
          watch_.Check();
          return done();
        },
        seconds, what);
  }
  // The head where a player stands to see `at`, looking at it.
  void LookFrom(Vector3 head, Vector3 at) {
    player().SetHeadPose(head, Quaternion::LookRotation(at - head));
    head_ = head;
  }
  void WalkTo(Vector3 head, Vector3 lookAt, float metresPerFrame = 0.02f) {
    while (Vector3::Distance(head_, head) > 1e-3f) {
      LookFrom(Vector3::MoveTowards(head_, head, metresPerFrame), lookAt);
      Frame();
    }
  }
  Vector3 Paddle() const { return hall_.paddle->transform().position(); }
  // Moves the held paddle toward `to` by at most `step` a frame, the head following along the
  // player's end of the table.
  void PaddleTo(Vector3 to, float step) {
    for (int guard = 0; guard < 200 && Vector3::Distance(paddleTarget_, to) > 1e-3f; ++guard) {
      paddleTarget_ = Vector3::MoveTowards(paddleTarget_, to, step);
      player().MoveHand(Hand::Right, paddleTarget_ - holdOffset_);
      const Vector3 head{std::clamp(paddleTarget_.x * 0.5f, -0.4f, 0.4f), 1.45f,
                         std::max(kPlayerEndZ + 0.45f, paddleTarget_.z + 0.75f)};
      LookFrom(head, {0, kTop, kCentreZ});
      Frame();
    }
  }
  void Strike();
  void Defend();
  bool PuckFlyingHome() const { return hall_.puckHome && !hall_.puckHome->notActive; }

  autoplay::Run& run_;
  Hall& hall_;
  Watch watch_;
  Vector3 head_{layout::kEntrance.x, 1.6f, layout::kEntrance.z};
  Vector3 holdOffset_;    // paddle position minus hand position while held
  Vector3 paddleTarget_;  // where the paddle is being put
  int strikes_ = 0;
};

// Behind the puck on the line from the aim point through it, then through the puck at speed. The
// aim is the side of Orvex's goal away from his paddle, straight or off the side rail there.
void Script::Strike() {
  const Vector3 p = hall_.puck->transform().position();
  const float orvexX = hall_.table->orvexPaddle->transform().position().x;
  const float side = orvexX > 0 ? -1.0f : 1.0f;
  Vector3 aim{side * 0.08f, p.y, kOrvexGoalZ};
  // Every third strike banks off the rail on that side: aimed at the goal's mirror image.
  if (strikes_++ % 3 == 2) aim.x = side * 2 * kBankX - aim.x;
  Vector3 d = aim - p;
  d.y = 0;
  d = d.normalized();
  Vector3 behind = p - d * 0.16f;
  behind.x = std::clamp(behind.x, -kBankX + 0.02f, kBankX - 0.02f);
  behind.z = std::min(behind.z, kPlayerEndZ - 0.06f);
  behind.y = kPaddleY;
  // Round the puck, never over it (its collider stands tall): when the paddle is on the far side,
  // first out to the side of the puck, then back behind it.
  const Vector3 now = paddleTarget_;
  if (now.z < p.z + 0.1f) {
    const float out = now.x > p.x ? 1.0f : -1.0f;
    const float sideX = std::clamp(p.x + out * 0.16f, -kBankX + 0.02f, kBankX - 0.02f);
    PaddleTo({sideX, kPaddleY, now.z}, kSwingStep);
    PaddleTo({sideX, kPaddleY, std::min(p.z + 0.2f, kPlayerEndZ - 0.06f)}, kSwingStep);
  }
  PaddleTo(behind, kSwingStep);
  Vector3 through = p + d * 0.15f;
  through.y = kPaddleY;
  PaddleTo(through, kSwingStep);
  // And straight back to the goal mouth.
  PaddleTo({std::clamp(through.x, -0.2f, 0.2f), kPaddleY, kDefendZ}, kSwingStep);
}

// In front of the goal mouth, where the puck will cross the defence line (its path folded at
// the side rails), or following it sideways while it is not coming.
void Script::Defend() {
  const Vector3 p = hall_.puck->transform().position();
  const Vector3 v = hall_.puckBody->velocity();
  float x = p.x;
  if (v.z > 0.3f) {
    float at = p.x + v.x * (kDefendZ - p.z) / v.z;
    const float span = 2 * kBankX;
    // Fold the straight path back into the table at each rail.
    at = std::fmod(at + kBankX, 2 * span);
    if (at < 0) at += 2 * span;
    x = (at > span ? 2 * span - at : at) - kBankX;
  }
  paddleTarget_.y = kPaddleY;
  const Vector3 to{std::clamp(x, -0.2f, 0.2f), kPaddleY, kDefendZ};
  paddleTarget_ = Vector3::MoveTowards(paddleTarget_, to, kSwingStep);
  player().MoveHand(Hand::Right, paddleTarget_ - holdOffset_);
  LookFrom({std::clamp(paddleTarget_.x * 0.5f, -0.4f, 0.4f), 1.45f, kPlayerEndZ + 0.45f},
           {0, kTop, kCentreZ});
}

bool Script::Play() {
  rw::vr::ScriptedPlayer* p = run_.player();
  if (!p) return run_.Fail("the arcade has no player rig");
  const Vector3 tv = hall_.television->sceneObject().transform().parent()->position() + Vector3(0, 1.4f, 0);
  LookFrom(head_, {0, 1.6f, 0});
  Frame();
  run_.Step("arrived at the entrance of the arcade");

  if (!Wait([&] { return hall_.robotVoice->isPlaying(); }, 20, "the robot's welcome"))
    return false;
  run_.Step("the robot host speaks its welcome");

  // In through the television's volume, stopping in front of the set.
  WalkTo({0, 1.6f, 4.5f}, tv);
  rw::VideoPlayer& video = *hall_.television->mp;
  if (!Wait([&] { return video.isPlaying() || video.failed() || hall_.television->videoFinished; },
            2, "the break-room video to start"))
    return false;
  if (!video.isPlaying())  // no file: the set goes on as if the video had ended
    run_.Step("the break-room video cannot be played (see the log); the television goes on without it");
  else
    run_.Step(rw::log::Format("watching the break-room video (", video.duration(), " s)"));
  if (!Wait([&] { return hall_.television->videoFinished; }, 60, "the end of the video")) return false;
  run_.Step("the video is over: the puck flies from the set toward the table");
  if (!Wait(
          [&] {
            LookFrom(head_, hall_.puck->transform().position());
            return hall_.table->tableOn();
          },
          30, "the puck to land on the table"))
    return false;

  // To the player's end of the table and the paddle.
  WalkTo({0, 1.5f, kPlayerEndZ + 0.5f}, {0, kTop, kCentreZ});
  if (!player().GrabWithRight(*hall_.paddle)) return run_.Fail("could not take the paddle");
  run_.Step("holding the paddle");
  holdOffset_ = Paddle() - player().HandPosition(Hand::Right);
  paddleTarget_ = Paddle();

  // Play until the first match is won.
  double waitingForPuck = 0;
  const rw::Time& clock = run_.world().time();
  const double giveUpAt = clock.unscaledTime + 600;
  while (!HintSystem::hintSystem->taskComplete[AirHockeyManager::kStoryTask]) {
    if (clock.unscaledTime > giveUpAt) return run_.Fail("no match won in 10 minutes of play");
    const Vector3 puck = hall_.puck->transform().position();
    const float speed = hall_.puckBody->velocity().magnitude();
    const bool mine = puck.z > kCentreZ + 0.05f && puck.z < kPlayerEndZ;
    const bool coming = hall_.puckBody->velocity().z > 0.3f;
    if (!PuckFlyingHome() && mine && (speed < 0.6f || (!coming && speed < 1.5f))) {
      Strike();
      waitingForPuck = 0;
    } else {
      Defend();
      Frame();
      waitingForPuck += 1.0 / 72.0;
    }
    // A puck left lying where neither paddle can get it is sent home with the return button.
    if (waitingForPuck > 4 && !PuckFlyingHome() && speed < 0.2f) {
      run_.Step(rw::log::Format("pressing the puck return button (the puck lies at ", puck.x, ", ", puck.z, ")"));
      player().PokeWithLeft(*hall_.returnButton);
      waitingForPuck = 0;
    }
  }
  run_.Step("the first match is won");
  PaddleTo({0.3f, kPaddleY + 0.05f, kDefendZ}, kMaxStep);
  player().Release(Hand::Right);

  // The prize compartment beside the player's end opens; the pog and the note drop.
  if (!Wait(
          [&] {
            const AirHockeyManager* t = hall_.table.get();
            return Quaternion::Angle(t->prizeDoor1->rotation(), Quaternion::Euler(0, 0, -90)) < 1 &&
                   Quaternion::Angle(t->prizeDoor2->rotation(), Quaternion::Euler(0, 0, 90)) < 1;
          },
          30, "the prize doors to open"))
    return false;
  run_.Step("the prize doors are open");
  auto landed = [](const LockToPoint2& prize) {
    return !prize.hoverTime && prize.notActive &&
           Vector3::Distance(prize.transform().position(), prize.snapTo->position()) < 0.05f;
  };
  if (!Wait([&] { return landed(*hall_.pog) && landed(*hall_.note); }, 20,
            "the pog and the note to drop to their spots"))
    return false;
  run_.Step("the pog and the note lie on their spots");
  return true;
}

// Where the story's path through the arcade goes on once air hockey is beaten. The cabinets that
// follow (skee-ball, the trial cabinets, the terminal, the finale cabinet and its headset) take
// over from here; until then the playthrough ends.
bool ArcadeStoryGoesOn(autoplay::Run& run) {
  // ---- the sports cabinets (arcade_sports_autoplay.h) ----
  if (!PlaySkeeBall(run)) return false;
  if (!PlayBasketball(run)) return false;
  if (!PlayPinball(run)) return false;
  if (!PlayClawMachine(run)) return false;
  if (!PlayFallingItems(run)) return false;
  if (!PlayConsoleSnake(run)) return false;
  // ---- the story's rooms, trials, terminal and finale cabinet (arcade_story_autoplay.h) ----
  return PlayArcadeStory(run);
}

}  // namespace

bool PlayArcadeMainGame(autoplay::Run& run) {
  rw::World& w = run.world();
  Hall hall;
  hall.table = w.FindFirstOfKind<AirHockeyManager>();
  if (!hall.table) return run.Fail("the arcade has no air hockey table");
  hall.puck = hall.table->airHockeyPuck;
  hall.puckBody = hall.puck ? hall.puck->GetComponent<rw::Rigidbody>() : nullptr;
  hall.puckHome = hall.puck ? hall.puck->GetComponent<LockToPoint>() : nullptr;
  hall.paddle = run.Need("AirHockeyPaddle2");
  // The button is hidden until the table is on: found below its object, inactive ones included.
  if (hall.table->puckResetButton)
    if (rw::Transform* cap = hall.table->puckResetButton->transform().Find("Cap"))
      hall.returnButton = &cap->sceneObject();
  hall.television = w.FindFirstOfKind<TvTrigger>();
  if (rw::SceneObject* voice = run.Need("RobotHost/Neck/Head/RobotVoice"))
    hall.robotVoice = voice->GetComponent<rw::SoundSource>();
  if (hall.table->bombPog) hall.pog = hall.table->bombPog->GetComponent<LockToPoint2>();
  if (hall.table->deliaNote) hall.note = hall.table->deliaNote->GetComponent<LockToPoint2>();
  if (!hall.puck || !hall.puckBody || !hall.puckHome || !hall.paddle || !hall.returnButton ||
      !hall.robotVoice || !hall.pog || !hall.note)
    return run.Fail("the arcade is missing a part of the air hockey table or the robot");
  if (!hall.television)
    return run.Fail("the television is gone: this playthrough starts before the video was seen");
  Script script(run, hall);
  if (!script.Play()) return false;
  return ArcadeStoryGoesOn(run);
}

}  // namespace scenes
