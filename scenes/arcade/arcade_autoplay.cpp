#include "scenes/arcade/arcade_autoplay.h"

#include <functional>

#include "arcade/sports/air_hockey_manager.h"
#include "arcade/sports/tv_trigger.h"
#include "core/hint_system.h"
#include "hands/lock_to_point2.h"
#include "platform/core/log.h"
#include "platform/media/sound.h"
#include "platform/media/video.h"
#include "scenes/arcade/arcade_claw_autoplay.h"
#include "scenes/arcade/arcade_console_autoplay.h"
#include "scenes/arcade/arcade_falling_items.h"
#include "scenes/arcade/arcade_layout.h"
#include "scenes/arcade/arcade_story_autoplay.h"
#include "scenes/arcade/arcade_sports_autoplay.h"

using rw::Quaternion;
using rw::Vector3;
namespace layout = scenes::arcade_layout;

namespace scenes {

namespace {

// Prints the progress flags and the table's state whenever one of them changes (the match prints
// its own score).
struct Watch {
  autoplay::Run& run;
  rw::Ref<AirHockeyManager> table;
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
  }
};

// The scene's parts the script watches (it acts only through the player).
struct Hall {
  rw::Ref<AirHockeyManager> table;
  rw::Ref<rw::SceneObject> puck;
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
  autoplay::Run& run_;
  Hall& hall_;
  Watch watch_;
  Vector3 head_{layout::kEntrance.x, 1.6f, layout::kEntrance.z};
};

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

  // The match, played until it is won; the first story win sets task 14 a moment later.
  if (!PlayAirHockey(run_)) return false;
  if (!Wait([] { return HintSystem::hintSystem->taskComplete[AirHockeyManager::kStoryTask]; }, 10,
            "task 14 after the won match"))
    return false;
  run_.Step("the first match is won");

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
  hall.television = w.FindFirstOfKind<TvTrigger>();
  if (rw::SceneObject* voice = run.Need("RobotHost/Neck/Head/RobotVoice"))
    hall.robotVoice = voice->GetComponent<rw::SoundSource>();
  if (hall.table->bombPog) hall.pog = hall.table->bombPog->GetComponent<LockToPoint2>();
  if (hall.table->deliaNote) hall.note = hall.table->deliaNote->GetComponent<LockToPoint2>();
  if (!hall.puck || !hall.robotVoice || !hall.pog || !hall.note)
    return run.Fail("the arcade is missing a part of the air hockey table or the robot");
  if (!hall.television)
    return run.Fail("the television is gone: this playthrough starts before the video was seen");
  Script script(run, hall);
  if (!script.Play()) return false;
  return ArcadeStoryGoesOn(run);
}

}  // namespace scenes
