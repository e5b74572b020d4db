// Cost of one warm frame of the arcade hall while a match is played: the player holds the paddle
// and guards the goal mouth, Orvex's paddle plays the puck, the robot host blinks and looks at
// the player, the music runs, and the television has just delivered the puck. The puck is kept in
// play with a push whenever it comes to rest (as a player's strike would), so goals, closing
// routines and returns home happen among the measured frames. Reports the time per frame and the
// heap allocations per frame once warm (which should be 0).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "bench/support/alloc_counter.h"
#include "bench/support/fresh_data_folder.h"
#include "bench/support/measure_frames.h"
#include "arcade/sports/air_hockey_manager.h"
#include "arcade/sports/bball_manager.h"
#include "arcade/sports/claw_machine_manager.h"
#include "arcade/sports/game_manager.h"
#include "arcade/sports/pinball_manager.h"
#include "arcade/sports/pinball_modifier.h"
#include "arcade/sports/skee_ball_manager.h"
#include "arcade/sports/skee_ball_manager_manager.h"
#include "arcade/sports/skee_ball_scored.h"
#include "arcade/sports/tv_trigger.h"
#include "core/scene_names.h"
#include "hands/lock_to_point.h"
#include "locomotion/move_player_oculus.h"
#include "phone/game_dude_controller.h"
#include "phone/snake_game_dude.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/vr/scripted_player.h"
#include "scenes/arcade/arcade_basketball.h"
#include "scenes/arcade/arcade_falling_items.h"
#include "scenes/arcade/arcade_pinball.h"
#include "scenes/register_scenes.h"

namespace {

void BM_ArcadeMatchFrame(benchmark::State& state) {
  rw::log::SetEcho(false);
  // A fresh tape: the television has its first visit.
  if (!bench_support::UseFreshDataFolder(state, "arcade")) return;
  rw::World world;
  scenes::RegisterScenes(world);
  world.LoadSceneNow(scene_names::kArcadeMainGame);
  rw::vr::ScriptedPlayer player(world, *world.Find("PlayerRig"));
  // At the player's end of the table, the television's flight already under way.
  player.SetHeadPose({0, 1.5f, 3.05f}, rw::Quaternion::Euler(35, 180, 0));
  TvTrigger* television = world.FindFirstOfKind<TvTrigger>();
  if (!television) {
    state.SkipWithError("the television is not waiting for its first visit");
    return;
  }
  television->runTest = true;
  player.Advance(16.5);  // the puck lands and the table comes on
  AirHockeyManager& table = *world.FindFirstOfKind<AirHockeyManager>();
  rw::SceneObject& puck = *table.airHockeyPuck;
  rw::Rigidbody& puckBody = *puck.GetComponent<rw::Rigidbody>();
  const LockToPoint& home = *puck.GetComponent<LockToPoint>();
  if (!table.tableOn() || !player.GrabWithRight(*world.Find("AirHockeyPaddle2"))) {
    state.SkipWithError("the table did not come on or the paddle could not be taken");
    return;
  }
  const rw::Vector3 hand = player.HandPosition(rw::vr::Hand::Right);
  int64_t frame = 0;
  auto play = [&] {
    // The paddle sways across the goal mouth.
    const float t = static_cast<float>(frame) / 72.0f;
    player.MoveHand(rw::vr::Hand::Right, hand + rw::Vector3(0.2f * std::sin(t * 2.0f), 0, 0));
    if (home.notActive && puckBody.velocity().sqrMagnitude() < 0.04f) {
      const float a = static_cast<float>(frame % 360) * 0.0175f;
      puckBody.setVelocity({2.5f * std::sin(a), 0, -3.0f});
    }
    player.Frames(1);
    ++frame;
  };
  for (int i = 0; i < 72 * 60; ++i) play();  // a minute of play: pools and buffers warm
  const int scoredBefore = table.gameScoreP1 + table.gameScoreP2;
  bench_support::MeasureFrames(state, play);
  state.counters["objects"] = static_cast<double>(world.objects().size());
  state.counters["score_changed"] = table.gameScoreP1 + table.gameScoreP2 != scoredBefore;
}
BENCHMARK(BM_ArcadeMatchFrame)->Unit(benchmark::kMicrosecond)->MinTime(5);

// One warm frame of the hall while the claw machine is played over and over: the stick leaned
// one way and the other, the drop button held and let go, the claw's close, return and open.
void BM_ClawMachineFrame(benchmark::State& state) {
  rw::log::SetEcho(false);
  if (!bench_support::UseFreshDataFolder(state, "claw")) return;
  rw::World world;
  scenes::RegisterScenes(world);
  world.LoadSceneNow(scene_names::kArcadeMainGame);
  rw::vr::ScriptedPlayer player(world, *world.Find("PlayerRig"));
  ClawMachineManager* claw = world.FindFirstOfKind<ClawMachineManager>();
  rw::SceneObject* knob = world.Find("ClawMachine/JoystickMount/Joystick/Knob");
  rw::SceneObject* button = world.Find("ClawMachine/ClawButton");
  if (!claw || !knob || !button) {
    state.SkipWithError("the hall has no claw machine");
    return;
  }
  const rw::Transform& cabinet = claw->transform();
  const rw::Vector3 head = cabinet.TransformPoint({0, 1.6f, 1.35f});
  player.SetHeadPose(head, rw::Quaternion::LookRotation(cabinet.TransformPoint({0, 1.0f, 0.9f}) - head));
  player.Frames(2);
  if (!player.GrabWithRight(*knob)) {
    state.SkipWithError("the claw's joystick could not be taken");
    return;
  }
  const rw::Vector3 grip = player.HandPosition(rw::vr::Hand::Right);
  int64_t frame = 0;
  // A try every 12 s: lean for 1.5 s (left or back in turn), hold the button for 1 s, let go.
  auto play = [&] {
    const int64_t t = frame % (72 * 12);
    const rw::Vector3 lean = (frame / (72 * 12)) % 2 == 0 ? rw::Vector3(-0.035f, 0, 0)
                                                           : rw::Vector3(0, 0, -0.035f);
    if (t == 0) player.MoveHand(rw::vr::Hand::Right, grip + cabinet.rotation() * lean);
    if (t == 108) player.MoveHand(rw::vr::Hand::Right, grip);
    if (t == 120) player.FingertipInto(rw::vr::Hand::Left, *button);
    if (t == 192) player.FingertipOut(rw::vr::Hand::Left);
    player.Frames(1);
    ++frame;
  };
  for (int i = 0; i < 72 * 60; ++i) play();  // five tries: pools and buffers warm
  const int32_t triesBefore = claw->tryCount;
  bench_support::MeasureFrames(state, play);
  state.counters["tries"] = claw->tryCount - triesBefore;
}
BENCHMARK(BM_ClawMachineFrame)->Unit(benchmark::kMicrosecond)->MinTime(5);

// One warm frame of the hall with its three sports cabinets going at once: nine skee-balls rolled
// down lane 1 (each pushed down the alley from the tray when it lies still there, as a player's
// roll would, and flown home by the lane's reset every 12 s), the three basketballs thrown at the
// ring whenever they lie still, a new round started as each ends, and the pinball in play (START
// for each fresh ball and for a ball at rest, the left flipper worked with X by the hand resting
// in its volume). The buttons are pressed by the right fingertip, in and out over six frames.
//
// The frames in which a basketball round or a pinball game ends are counted apart
// (allocs_per_game_end): the end saves the progress store when it holds a high score, and
// writing the save file allocates in the serialization layer. allocs_per_frame counts the others.
void BM_SportsCabinetsFrame(benchmark::State& state) {
  rw::log::SetEcho(false);
  if (!bench_support::UseFreshDataFolder(state, "sports")) return;
  rw::World world;
  scenes::RegisterScenes(world);
  world.LoadSceneNow(scene_names::kArcadeMainGame);
  rw::vr::ScriptedPlayer player(world, *world.Find("PlayerRig"));
  auto* skee = world.FindFirstOfKind<SkeeBallManagerManager>();
  BBallManager* bball = world.FindFirstOfKind<BBallManager>();
  PinballManager* pinball = world.FindFirstOfKind<PinballManager>();
  rw::SceneObject* skeeStart = world.Find("SkeeBallLanes/Lane1/StartLeft");
  rw::SceneObject* skeeReset = world.Find("SkeeBallLanes/Lane1/Reset");
  rw::SceneObject* bballStart = world.Find(scenes::kBasketballStartButton);
  rw::SceneObject* hoop = world.Find(scenes::kBasketballHoop);
  rw::SceneObject* pinStart = world.Find(scenes::kPinballStart);
  rw::SceneObject* pinPad = world.Find(scenes::kPinballLeftVolume);
  if (!skee || !skee->skeeBallManager1 || !bball || !pinball || !skeeStart || !skeeReset || !bballStart || !hoop ||
      !pinStart || !pinPad) {
    state.SkipWithError("the hall lacks a part of its sports cabinets");
    return;
  }
  SkeeBallManager& lane = *skee->skeeBallManager1;
  // Standing in the middle of the hall; the left hand rests in the pinball's flipper volume.
  const rw::Vector3 head{0, 1.6f, 0.5f};
  player.SetHeadPose(head);
  player.MoveHand(rw::vr::Hand::Left, pinPad->transform().position());
  player.Frames(2);

  // A fingertip press: from in front of the button's volume (on the head's side) into its centre
  // and back out.
  struct Press {
    rw::Vector3 centre, approach;
  };
  auto pressOf = [&](rw::SceneObject& button) {
    rw::Vector3 centre = button.transform().position();
    if (auto* volume = button.GetComponent<rw::Collider>()) centre = volume->bounds().center;
    return Press{centre, centre + (head - centre).normalized() * 0.12f};
  };
  const Press skeeStartPress = pressOf(*skeeStart), skeeResetPress = pressOf(*skeeReset),
              bballPress = pressOf(*bballStart), pinPress = pressOf(*pinStart);
  const Press* pressing = nullptr;
  int pressFrame = 0;
  auto press = [&](const Press& p) {
    pressing = &p;
    pressFrame = 0;
  };

  const rw::Transform& laneFrame = lane.transform();
  const rw::Vector3 ring = hoop->transform().position();
  std::array<rw::Ref<rw::Rigidbody>, 3> basketballs;
  rw::Ref<rw::SceneObject> ball;  // the pinball (a drain makes a new one)
  int64_t frame = 0, pinballStill = 0, lastReset = 0;
  // What the physics scored, counted as it happens (the displays restart with each game).
  int64_t skeeScores = 0, baskets = 0, pinballPoints = 0, pinballGames = 0;
  int32_t lastDarts = 0, lastBaskets = 0, lastPinball = 0, lastBalls = pinball->gameBalls;
  auto play = [&] {
    // The buttons.
    if (pressing) {
      if (pressFrame == 0) player.PutFingertipAt(rw::vr::Hand::Right, pressing->approach);
      if (pressFrame == 2) player.PutFingertipAt(rw::vr::Hand::Right, pressing->centre);
      if (pressFrame == 4) player.PutFingertipAt(rw::vr::Hand::Right, pressing->approach);
      if (++pressFrame == 6) pressing = nullptr;
    } else if (!lane.cloneOfDart[0]) {
      press(skeeStartPress);
    } else if (lane.canReset && frame - lastReset > 72 * 12) {
      press(skeeResetPress);
      lastReset = frame;
    } else if (bball->canReset && !bball->timerIsRunning) {
      press(bballPress);
    } else if (pinball->pinballReady || pinballStill > 72) {
      press(pinPress);
      pinballStill = 0;
    }
    // The skee-balls lying still in the tray are rolled down the alley, a little across in turn.
    for (size_t i = 0; i < lane.cloneOfDart.size(); ++i) {
      rw::SceneObject* b = lane.cloneOfDart[i].get();
      if (!b) continue;
      auto* body = b->GetComponent<rw::Rigidbody>();
      if (!b->GetComponent<SkeeBallScored>()->outsideOfStart && body->velocity().sqrMagnitude() < 0.0025f &&
          b->GetComponent<LockToPoint>()->notActive && lane.canReset)
        body->setVelocity(laneFrame.TransformDirection({0.15f * (static_cast<float>(i % 3) - 1), 0, -1.2f}));
    }
    // The basketballs lying still are thrown at the ring along an arc of 0.85 s.
    for (rw::Ref<rw::Rigidbody>& b : basketballs) {
      if (!b || b->velocity().sqrMagnitude() >= 0.01f) continue;
      constexpr float kFlight = 0.85f;
      rw::Vector3 v = (ring - b->position()) / kFlight;
      v.y += 0.5f * 9.81f * kFlight;
      b->setVelocity(v);
    }
    // The pinball: the left flipper up for a sixth of a second in every second and a half.
    const int64_t beat = frame % 108;
    if (beat == 0) player.PressButton(rw::vr::Button::One, rw::vr::Controller::LTouch);
    if (beat == 12) player.ReleaseButton(rw::vr::Button::One, rw::vr::Controller::LTouch);
    if (!ball) ball = world.FindWithTag("Pinball");
    const PinballModifier* pin = ball ? ball->GetComponent<PinballModifier>() : nullptr;
    pinballStill = pin && pin->notActive && pin->AtRest() && !pinball->pinballReady ? pinballStill + 1 : 0;
    player.Frames(1);
    ++frame;
    if (lane.dartsLeft > lastDarts) skeeScores += lane.dartsLeft - lastDarts;
    if (bball->gameScore > lastBaskets) baskets += bball->gameScore - lastBaskets;
    if (pinball->gameScore > lastPinball) pinballPoints += pinball->gameScore - lastPinball;
    if (pinball->gameBalls == PinballManager::kNoGame && lastBalls != PinballManager::kNoGame) ++pinballGames;
    lastDarts = lane.dartsLeft;
    lastBaskets = bball->gameScore;
    lastPinball = pinball->gameScore;
    lastBalls = pinball->gameBalls;
  };
  // The balls appear with the starts: found once they are there.
  for (int i = 0; i < 72 * 10; ++i) play();
  size_t found = 0;
  for (rw::SceneObject* o : world.FindAllWithTag("Ball"))
    if (found < basketballs.size()) basketballs[found++] = o->GetComponent<rw::Rigidbody>();
  for (int i = 0; i < 72 * 150; ++i) play();  // rounds and games played out: pools and buffers warm
  skeeScores = baskets = pinballPoints = pinballGames = 0;
  int64_t frames = 0, gameEnds = 0;
  uint64_t allocations = 0, gameEndAllocations = 0;
  for (auto _ : state) {
    const bool playing = bball->timerIsRunning, pinballGame = pinball->gameBalls != PinballManager::kNoGame;
    const uint64_t at = bench_support::Allocations();
    play();
    const uint64_t made = bench_support::Allocations() - at;
    if ((playing && !bball->timerIsRunning) || (pinballGame && pinball->gameBalls == PinballManager::kNoGame)) {
      gameEndAllocations += made;
      ++gameEnds;
    } else {
      allocations += made;
      ++frames;
    }
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(
      static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(frames, 1)));
  state.counters["allocs_per_game_end"] = benchmark::Counter(
      static_cast<double>(gameEndAllocations) / static_cast<double>(std::max<int64_t>(gameEnds, 1)));
  state.counters["basketballs"] = static_cast<double>(found);
  state.counters["game_ends"] = static_cast<double>(gameEnds);
  state.counters["skee_scores"] = static_cast<double>(skeeScores);
  state.counters["baskets"] = static_cast<double>(baskets);
  state.counters["pinball_points"] = static_cast<double>(pinballPoints);
  state.counters["pinball_games"] = static_cast<double>(pinballGames);
}
BENCHMARK(BM_SportsCabinetsFrame)->Unit(benchmark::kMicrosecond)->MinTime(5);

// One warm frame of the arcade tape's hall while the handheld console is played: held before the
// eyes, the snake steered with the stick straight for the food, growing to at most twenty
// segments (as long as the story's snake gets before the Orvex head), running into its body or a
// wall and starting again. The tape's console never offers the Orvex head, so the
// game never ends.
void BM_GameDudeFrame(benchmark::State& state) {
  rw::log::SetEcho(false);
  if (!bench_support::UseFreshDataFolder(state, "console")) return;
  rw::World world;
  scenes::RegisterScenes(world);
  world.LoadSceneNow(scene_names::kArcadeOnlyMode);
  rw::vr::ScriptedPlayer player(world, *world.Find("PlayerRig"));
  rw::SceneObject* console = world.Find(kGameDudeName);
  GameDudeController* controller = console ? console->GetComponent<GameDudeController>() : nullptr;
  SnakeGameDude* game = controller ? controller->snakeGameDude.get() : nullptr;
  if (!game) {
    state.SkipWithError("the hall has no game console");
    return;
  }
  const rw::Vector3 at = console->transform().position();
  const rw::Vector3 stand{at.x, 1.5f, at.z - 0.45f};
  player.SetHeadPose(stand, rw::Quaternion::LookRotation(at - stand));
  player.Frames(2);
  if (!player.GrabWithRight(*console)) {
    state.SkipWithError("the console could not be taken");
    return;
  }
  player.MoveHand(rw::vr::Hand::Right, stand + rw::Vector3(0.05f, -0.25f, 0.3f));
  player.Advance(12.5);
  player.TapButton(rw::vr::Button::One, rw::vr::Controller::RTouch);
  if (!game->gridScreenOn) {
    state.SkipWithError("the console's grid did not come up");
    return;
  }
  // Straight for the food, along x first: "right" runs to smaller i, the stick's up to larger j.
  auto tile = [](rw::Vector3 p, int& i, int& j) {
    i = static_cast<int>(std::lround(p.x / SnakeGameDude::kTileX));
    j = static_cast<int>(std::lround((p.y - SnakeGameDude::kCentreY) / SnakeGameDude::kTileY));
  };
  auto play = [&] {
    int i = 0, j = 0, fi = 0, fj = 0;
    tile(game->transform().localPosition(), i, j);
    bool food = false;
    for (rw::Transform* piece : game->snakeFoodParent->children())
      if (piece->sceneObject().CompareTag("SnakeFood") && !piece->sceneObject().destroyRequested()) {
        tile(piece->localPosition(), fi, fj);
        food = true;
      }
    rw::Vector2 stick{1, 0};
    // Twenty segments, as long as a story's snake gets: on into the wall, and a new game.
    if (game->tail.size() >= 20) food = false;
    if (food && fi != i) stick = fi < i ? rw::Vector2{1, 0} : rw::Vector2{-1, 0};
    else if (food && fj != j) stick = fj > j ? rw::Vector2{0, 1} : rw::Vector2{0, -1};
    player.PushStick(rw::vr::Hand::Right, stick);
    player.Frames(1);
  };
  // Fifteen minutes: pools, records and lists reach the sizes long play takes them to.
  for (int i = 0; i < 72 * 900; ++i) play();
  const int eatenBefore = game->totalCount;
  bench_support::MeasureFrames(state, play);
  state.counters["foods_eaten"] = game->totalCount - eatenBefore;
}
BENCHMARK(BM_GameDudeFrame)->Unit(benchmark::kMicrosecond)->MinTime(5);

// One warm frame of the hall while falling-items games are played one after another: the girl
// is run under the lowest item on the screen (so disks are caught and bombs end games), and START
// is pressed again once the title is back.
void BM_FallingItemsFrame(benchmark::State& state) {
  rw::log::SetEcho(false);
  if (!bench_support::UseFreshDataFolder(state, "fallingitems")) return;
  rw::World world;
  scenes::RegisterScenes(world);
  world.LoadSceneNow(scene_names::kArcadeMainGame);
  rw::vr::ScriptedPlayer player(world, *world.Find("PlayerRig"));
  GameManager* game = world.FindFirstOfKind<GameManager>();
  rw::SceneObject* knob = world.Find(scenes::kFallingItemsKnob);
  rw::SceneObject* start = world.Find(scenes::kFallingItemsStart);
  if (!game || !knob || !start) {
    state.SkipWithError("the hall has no falling-items cabinet");
    return;
  }
  const rw::Transform& cabinet = game->transform();
  const rw::Vector3 head = cabinet.TransformPoint({0, 1.62f, 0.78f});
  player.SetHeadPose(head, rw::Quaternion::LookRotation(cabinet.TransformPoint({0, 1.45f, 0}) - head));
  player.Frames(2);
  if (!player.GrabWithRight(*knob)) {
    state.SkipWithError("the falling-items joystick could not be taken");
    return;
  }
  const rw::Vector3 grip = player.HandPosition(rw::vr::Hand::Right);
  rw::Vector3 hand = grip;
  const rw::Transform& area = game->bombSpotParent->transform();
  const rw::Transform& girl = game->littleOne->transform();
  int games = 0;
  auto play = [&] {
    if (!game->gameStart && game->titleText->activeSelf()) {
      player.PokeWithLeft(*start);  // runs its own frames
      ++games;
    }
    float lowest = 1e9f, target = girl.localPosition().x;
    // The items are the play area's template copies ("FallingDisk(Clone)", "FallingBomb(Clone)").
    for (const rw::Transform* item : area.children())
      if (item->sceneObject().name().ends_with("(Clone)") && item->localPosition().y < lowest) {
        lowest = item->localPosition().y;
        target = item->localPosition().x;
      }
    const float dx = target - girl.localPosition().x;
    const float side = std::abs(dx) < 0.1f ? 0.0f : (dx > 0 ? 1.0f : -1.0f);
    hand = rw::Vector3::MoveTowards(hand, grip + cabinet.rotation() * rw::Vector3(-0.05f * side, 0, 0), 0.01f);
    player.MoveHand(rw::vr::Hand::Right, hand);
    player.Frames(1);
  };
  // Ten minutes of games: the pools have seen as many items at once as a game brings.
  for (int i = 0; i < 72 * 600; ++i) play();
  const int gamesBefore = games;
  bench_support::MeasureFrames(state, play);
  state.counters["games"] = games - gamesBefore;
  state.counters["best"] = game->highScore;
}
BENCHMARK(BM_FallingItemsFrame)->Unit(benchmark::kMicrosecond)->MinTime(5);

}  // namespace

BENCHMARK_MAIN();
