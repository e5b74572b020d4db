// The falling-items cabinet played through its START button and joystick: the girl's steering,
// the items' speed steps, catching disks, bombs and the bottom edge ending the game, the best
// score kept in the progress store (and shown again on the next visit), a start pressed while the
// last game is still winding down, the flashing press-start text, and the whole game played by
// the playthrough's script.

#include <cmath>
#include <vector>

#include "arcade/sports/arcade_sound_system.h"
#include "arcade/sports/bomb.h"
#include "arcade/sports/disk_fall.h"
#include "arcade/sports/flash_press_start.h"
#include "arcade/sports/game_manager.h"
#include "platform/media/animation.h"
#include "platform/media/sound.h"
#include "platform/media/text.h"
#include "platform/media/visuals.h"
#include "platform/physics/collider.h"
#include "scenes/arcade/arcade_falling_items.h"
#include "scenes/autoplay/autoplay.h"
#include "tests/arcade/arcade_fixture.h"

namespace arcade_testing {
namespace {

class FallingItems : public ArcadeWorld {
 protected:
  // The tapes hall (the same cabinet as the story's), with `best` as the stored best score.
  void Visit(int32_t best = 0) {
    Load(scene_names::kArcadeOnlyMode);
    store().littleBHighScore = best;
    Load(scene_names::kArcadeOnlyMode);
    StandAtCabinet();
  }
  void StandAtCabinet() {
    game = world().FindFirstOfKind<GameManager>();
    ASSERT_NE(game, nullptr);
    cabinet = &game->transform();
    area = &game->bombSpotParent->transform();
    girl = &game->littleOne->transform();
    const Vector3 head = cabinet->TransformPoint({0, 1.62f, 0.78f});
    player->SetHeadPose(head, Quaternion::LookRotation(cabinet->TransformPoint({0, 1.45f, 0}) - head));
    Steps(2);
  }
  void PressStart() {
    player->PokeWithLeft(*world().Find(scenes::kFallingItemsStart));
    player->RestHand(Hand::Left);
  }
  ArcadeSoundSystem& Sounds() { return *game->arcadeSoundSystem; }
  std::string Text(const rw::Ref<rw::SceneObject>& holder) {
    return std::string(holder->GetComponentInChildren<rw::TextLabel>(true)->text());
  }
  float GirlX() const { return girl->localPosition().x; }
  bool GirlShown() const { return game->littleOne->GetComponentInChildren<rw::SpriteRenderer>(true)->visible(); }
  rw::Animator& GirlAnim() { return *game->littleOne->GetComponent<rw::Animator>(); }
  // The falling items now on the screen, lowest first.
  std::vector<rw::Transform*> Items(bool disks = true, bool bombs = true) const {
    std::vector<rw::Transform*> out;
    for (rw::Transform* child : area->children()) {
      const rw::SceneObject& o = child->sceneObject();
      if (o.destroyRequested()) continue;
      if ((disks && o.GetComponent<DiskFall>()) || (bombs && o.GetComponent<Bomb>())) out.push_back(child);
    }
    std::sort(out.begin(), out.end(), [](rw::Transform* a, rw::Transform* b) {
      return a->localPosition().y < b->localPosition().y;
    });
    return out;
  }
  // Holds the stick leaned to the player's right (+1) or left (-1), or upright (0).
  void Lean(int side) {
    if (!holding_) {
      ASSERT_TRUE(player->GrabWithRight(*world().Find(scenes::kFallingItemsKnob)));
      grip_ = hand_ = player->HandPosition(Hand::Right);
      holding_ = true;
    }
    // A centimetre a frame, as a hand moves: a jump across would leave the stick's reach.
    const Vector3 to = grip_ + cabinet->rotation() * Vector3(-0.05f * static_cast<float>(side), 0, 0);
    while (Vector3::Distance(hand_, to) > 1e-4f) {
      hand_ = Vector3::MoveTowards(hand_, to, 0.01f);
      player->MoveHand(Hand::Right, hand_);
      if (hand_ != to) Steps(1);
    }
  }
  void LetGo() {
    if (!holding_) return;
    Lean(0);
    Steps(4);
    player->ReleaseRight();
    player->RestHand(Hand::Right);
    holding_ = false;
  }
  // Runs the girl with the stick to `x` (play-area units); false if she does not get there in 4 s.
  bool RunTo(float x) {
    for (int frame = 0; frame < 4 * 72; ++frame) {
      const float dx = x - GirlX();
      if (std::abs(dx) < 0.08f) {
        Lean(0);
        Steps(3);
        return true;
      }
      Lean(dx > 0 ? 1 : -1);
      Steps(1);
    }
    Lean(0);
    return false;
  }
  // Runs the girl under the lowest disk on the screen until she catches one (at most 15 s, and
  // only while the game runs); true if she did.
  bool CatchOne() {
    const int32_t before = game->gameScore;
    for (int frame = 0; frame < 15 * 72 && game->gameStart; ++frame) {
      if (game->gameScore > before) return true;
      const std::vector<rw::Transform*> disks = Items(true, false);
      const float dx = disks.empty() ? 0 : disks.front()->localPosition().x - GirlX();
      Lean(std::abs(dx) < 0.08f ? 0 : (dx > 0 ? 1 : -1));
      Steps(1);
    }
    return game->gameScore > before;
  }
  // Waits for the next item of the kind wanted to appear, at most `seconds`.
  rw::Transform* NextItem(bool disk, double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 72) {
      for (rw::Transform* item : Items(disk, !disk))
        if (item->localPosition().y > 1.5f) return item;
      Steps(1);
    }
    return nullptr;
  }
  // The game's bomb template swapped for the disk's: a game of disks only.
  void DisksOnly() { game->bombPrefab = game->diskPrefab; }
  // Runs frames until the title is back (the game wound down); false after `seconds`.
  bool WaitForTitle(double seconds) {
    for (double t = 0; t < seconds && !game->titleText->activeSelf(); t += 1.0 / 72) Steps(1);
    return game->titleText->activeSelf();
  }
  // Keeps the game going: nothing reaches the bottom edge, and the girl touches nothing.
  void TakeTheEdgesAway() {
    world().Find("Arcade Cabinet/ScreenFrame/PlayArea/Screen")->GetComponent<rw::BoxCollider>()->setEnabled(false);
    game->littleOne->GetComponent<rw::BoxCollider>()->setEnabled(false);
  }

  GameManager* game = nullptr;
  rw::Transform* cabinet = nullptr;
  rw::Transform* area = nullptr;
  rw::Transform* girl = nullptr;
  Vector3 grip_, hand_;
  bool holding_ = false;
};

TEST_F(FallingItems, StartShowsTheGirlAndTheStickRunsHerWithinHerRange) {
  Visit(7);
  EXPECT_EQ(Text(game->highScoreText), "Highscore : 7");
  EXPECT_EQ(Text(game->scoreText), "Score : 0");
  EXPECT_FALSE(GirlShown());
  EXPECT_TRUE(game->titleText->activeSelf());
  EXPECT_TRUE(game->pressStartText->activeSelf());
  // No game: the stick moves nothing.
  const float x0 = GirlX();
  Lean(1);
  Seconds(0.5);
  EXPECT_FLOAT_EQ(GirlX(), x0);
  LetGo();
  Seconds(1);

  PressStart();
  ASSERT_TRUE(game->gameStart);
  EXPECT_TRUE(GirlShown());
  EXPECT_FALSE(game->titleText->activeSelf());
  EXPECT_FALSE(game->pressStartText->activeSelf());
  EXPECT_TRUE(Sounds().audioAmb->isPlaying());
  EXPECT_TRUE(Sounds().audioStart->isPlaying());
  EXPECT_EQ(Items().size(), 1u) << "the first item drops at once";
  TakeTheEdgesAway();

  struct Case {
    int side;
    float seconds;
    float minMove, maxMove;  // in play-area units (0.2 m/s is 2 units a second)
    bool right, left;
  };
  for (const Case& c : {Case{1, 0.5f, 0.8f, 1.25f, true, false}, Case{0, 0.5f, -0.01f, 0.01f, false, false},
                        Case{-1, 0.5f, -1.25f, -0.8f, false, true}}) {
    const float before = GirlX();
    Lean(c.side);
    Seconds(c.seconds);
    const float moved = GirlX() - before;
    EXPECT_GE(moved, c.minMove) << "lean " << c.side;
    EXPECT_LE(moved, c.maxMove) << "lean " << c.side;
    EXPECT_EQ(GirlAnim().GetBool("moveRight"), c.right) << "lean " << c.side;
    EXPECT_EQ(GirlAnim().GetBool("moveLeft"), c.left) << "lean " << c.side;
    Lean(0);
    Seconds(0.4);
  }
  // Held over for long, she stops at each end of her range.
  for (auto [side, end] : {std::pair{1, 1.4f}, std::pair{-1, -2.7f}}) {
    Lean(side);
    Seconds(3);
    EXPECT_NEAR(GirlX(), end, 1e-4f) << side;
  }
  LetGo();
}

TEST_F(FallingItems, EveryFifthItemFallsFasterAndTheNextComeSooner) {
  Visit();
  PressStart();
  TakeTheEdgesAway();
  // Each new item's creation time and the speed it took.
  std::vector<double> at;
  std::vector<float> speed;
  rw::SceneObject* last = nullptr;
  const double t0 = world().time().time;
  for (int frame = 0; frame < 72 * 45 && at.size() < 18; ++frame) {
    rw::SceneObject* made = game->itemMade.get();
    if (made && made != last) {
      last = made;
      at.push_back(world().time().time - t0);
      const auto* disk = made->GetComponent<DiskFall>();
      speed.push_back(disk ? disk->thisDisksSpeed : made->GetComponent<Bomb>()->thisBombsSpeed);
    }
    Steps(1);
  }
  ASSERT_EQ(at.size(), 18u);
  // Items 1-5 every 3.5 s at 0.05, 6-10 every 2.5 s at 0.06, 11-15 every 1.5 s at 0.07, then 1 s
  // at 0.08.
  // The first item came with the press, a few frames before the watch began: gaps from the
  // second item on.
  for (size_t i = 2; i < at.size(); ++i) {
    const double gap = at[i] - at[i - 1];
    const double wanted = i < 5 ? 3.5 : i < 10 ? 2.5 : i < 15 ? 1.5 : 1.0;
    EXPECT_NEAR(gap, wanted, 0.03) << "before item " << i + 1;
  }
  for (size_t i = 0; i < speed.size(); ++i)
    EXPECT_FLOAT_EQ(speed[i], 0.05f + 0.01f * static_cast<float>(i / 5)) << "item " << i + 1;
  EXPECT_FLOAT_EQ(game->itemDropRate, 1.0f);

  // An item of the second five falls 0.06 m a second down the screen.
  Visit();
  PressStart();
  TakeTheEdgesAway();
  Seconds(4 * 3.5 + 0.1);
  ASSERT_EQ(game->itemDropCount, 0);
  Seconds(2.5);  // the sixth item
  rw::Transform* sixth = &game->itemMade->transform();
  const Vector3 from = sixth->position();
  Seconds(1.0);
  EXPECT_NEAR(Vector3::Distance(sixth->position(), from), 0.06f, 0.002f);
}

TEST_F(FallingItems, CaughtDisksScoreAndAMissedDiskEndsTheGame) {
  Visit();
  DisksOnly();
  PressStart();
  for (int caught = 1; caught <= 2; ++caught) {
    ASSERT_TRUE(CatchOne());
    ASSERT_EQ(game->gameScore, caught);
    EXPECT_EQ(Text(game->scoreText), "Score : " + std::to_string(caught));
    EXPECT_TRUE(Sounds().audioCollect1->isPlaying() || Sounds().audioCollect2->isPlaying());
  }
  // The next disk is let through: the game ends as it reaches the bottom, every item goes at
  // once, and the title comes back at the drop routine's next wake-up.
  ASSERT_FALSE(Items(true, false).empty());
  rw::Transform* disk = Items(true, false).front();
  ASSERT_TRUE(RunTo(disk->localPosition().x > -0.65f ? -2.6f : 1.3f));
  LetGo();
  rw::Ref<rw::SceneObject> missed = &disk->sceneObject();
  for (int frame = 0; frame < 72 * 12 && game->gameStart; ++frame) Steps(1);
  ASSERT_FALSE(game->gameStart);
  Steps(1);
  EXPECT_TRUE(Items().empty());
  EXPECT_FALSE(missed) << "the missed disk was removed";
  EXPECT_EQ(game->gameScore, 2);
  Seconds(GameManager::kStartDropRate);
  EXPECT_TRUE(game->titleText->activeSelf());
  EXPECT_TRUE(game->pressStartText->activeSelf());
  EXPECT_FALSE(GirlShown());
  EXPECT_FALSE(Sounds().audioAmb->isPlaying());
}

TEST_F(FallingItems, ABombOnTheGirlEndsTheGameAfterItsBlastButOneAtTheBottomOnlyExplodes) {
  Visit();
  PressStart();
  // Dodge the first bomb: it explodes at the bottom, and the game goes on.
  game->littleOne->GetComponent<rw::BoxCollider>()->setEnabled(false);
  rw::Transform* bomb = NextItem(false, 40);
  ASSERT_NE(bomb, nullptr);
  rw::Ref<rw::SceneObject> first = &bomb->sceneObject();
  // Disks reaching the bottom would end the game: while this bomb falls they are lifted away.
  rw::Animator& blast = *bomb->sceneObject().GetComponent<rw::Animator>();
  for (int frame = 0; frame < 72 * 12 && !blast.GetBool("Expload"); ++frame) {
    for (rw::Transform* disk : Items(true, false))
      if (disk->localPosition().y < 0) disk->sceneObject().SetActive(false);
    Steps(1);
  }
  ASSERT_TRUE(blast.GetBool("Expload"));
  EXPECT_TRUE(Sounds().audioExplosion->isPlaying());
  Seconds(0.7);
  EXPECT_FALSE(first) << "gone after its blast";
  EXPECT_TRUE(game->gameStart);

  // The next bomb lands on her: the blast runs, then the game is over.
  game->littleOne->GetComponent<rw::BoxCollider>()->setEnabled(true);
  bomb = NextItem(false, 40);
  ASSERT_NE(bomb, nullptr);
  game->bombSpotParent->transform().Find("Screen")->sceneObject().GetComponent<rw::BoxCollider>()->setEnabled(false);
  ASSERT_TRUE(RunTo(bomb->localPosition().x));
  rw::Animator& onHer = *bomb->sceneObject().GetComponent<rw::Animator>();
  for (int frame = 0; frame < 72 * 12 && !onHer.GetBool("Expload"); ++frame) Steps(1);
  ASSERT_TRUE(onHer.GetBool("Expload"));
  EXPECT_TRUE(game->gameStart) << "the blast plays first";
  Seconds(0.5);
  EXPECT_TRUE(game->gameStart);
  Seconds(0.2);
  EXPECT_FALSE(game->gameStart);
  LetGo();
}

// Best scores: a new save's 0 is beaten by one disk; a game equal to the best saves nothing.
TEST_F(FallingItems, OnlyABetterScoreIsShownPlayedAndSavedAndTheNextVisitShowsIt) {
  struct Case {
    int32_t stored, catches;
    bool beaten;
  };
  for (const Case& c : {Case{0, 1, true}, Case{1, 1, false}}) {
    Visit(c.stored);
    ASSERT_TRUE(store().Save());
    // A mark kept in memory only: it reaches the file only if the game's end saves.
    const int32_t savedTracker = store().hintTracker;
    store().hintTracker = savedTracker + 7;
    DisksOnly();
    PressStart();
    while (game->gameScore < c.catches) ASSERT_TRUE(CatchOne());
    LetGo();
    for (int frame = 0; frame < 72 * 30 && game->gameStart; ++frame) Steps(1);
    ASSERT_FALSE(game->gameStart);
    ASSERT_EQ(game->gameScore, c.catches) << "the girl stood still: nothing more was caught";
    ASSERT_TRUE(WaitForTitle(GameManager::kStartDropRate + 0.1));
    const int32_t best = c.beaten ? c.catches : c.stored;
    EXPECT_EQ(Sounds().audioBeatHighScore->isPlaying(), c.beaten) << c.stored;
    EXPECT_EQ(Sounds().audioDeath->isPlaying(), !c.beaten) << c.stored;
    EXPECT_EQ(Text(game->highScoreText), "Highscore : " + std::to_string(best));
    store().littleBHighScore = -1;
    store().Load();
    EXPECT_EQ(store().littleBHighScore, c.beaten ? c.catches : c.stored) << c.stored;
    EXPECT_EQ(store().hintTracker, c.beaten ? savedTracker + 7 : savedTracker) << "saved only when beaten";
  }
  // The game starts again on the same save: the cabinet shows the best score kept.
  player.reset();
  Restart();
  scenes::RegisterScenes(world());
  Load(scene_names::kArcadeOnlyMode);
  StandAtCabinet();
  EXPECT_EQ(world().FindFirstOfKind<GameManager>()->highScore, 1);
  EXPECT_EQ(Text(game->highScoreText), "Highscore : 1");
}

// A start pressed while the last game is still winding down finishes that game first (its best
// score is saved) and leaves one drop routine: items come at the first game's pace.
TEST_F(FallingItems, AStartRightAfterAGameOverFinishesItAndDropsItemsOnce) {
  Visit();
  DisksOnly();
  PressStart();
  ASSERT_TRUE(CatchOne());
  ASSERT_EQ(game->gameScore, 1);
  // Off to one end, where the next disk passes her by.
  ASSERT_TRUE(RunTo(GirlX() > -0.65f ? -2.65f : 1.35f));
  for (int frame = 0; frame < 72 * 30 && game->gameStart; ++frame) Steps(1);
  ASSERT_FALSE(game->gameStart);
  ASSERT_FALSE(game->titleText->activeSelf()) << "the drop routine has not woken yet";
  Steps(1);
  PressStart();
  ASSERT_TRUE(game->gameStart);
  EXPECT_EQ(store().littleBHighScore, 1);
  EXPECT_EQ(game->highScore, 1);
  EXPECT_EQ(Text(game->highScoreText), "Highscore : 1");
  store().littleBHighScore = 0;
  store().Load();
  EXPECT_EQ(store().littleBHighScore, 1) << "saved";
  EXPECT_EQ(game->gameScore, 0);
  // One routine: two items in the first 3.6 s (at 0 and 3.5 s), never more.
  TakeTheEdgesAway();
  LetGo();
  Seconds(3.6);
  EXPECT_EQ(Items().size(), 2u);
  Seconds(3.5);
  EXPECT_EQ(Items().size(), 3u);
  EXPECT_TRUE(game->gameStart);
  EXPECT_FALSE(game->titleText->activeSelf());
}

TEST_F(FallingItems, ThePressStartTextFlashesOnceASecond) {
  Visit();
  auto& flash = *game->pressStartText->GetComponent<FlashPressStart>();
  rw::TextLabel& label = *game->pressStartText->GetComponentInChildren<rw::TextLabel>(true);
  auto sample = [&] {
    std::vector<bool> shown;
    for (int i = 0; i < 4; ++i) {
      shown.push_back(label.visible());
      Seconds(1.0);
    }
    return shown;
  };
  const std::vector<bool> first = sample();
  EXPECT_NE(first[0], first[1]);
  EXPECT_NE(first[1], first[2]);
  EXPECT_NE(first[2], first[3]);
  EXPECT_EQ(flash.shown(), label.visible());
  // Hidden through a game and shown again after it: still one flashing, starting shown.
  PressStart();
  game->gameStart = false;
  Seconds(GameManager::kStartDropRate + 0.1);
  ASSERT_TRUE(game->pressStartText->activeSelf());
  Seconds(0.5);
  const std::vector<bool> after = sample();
  EXPECT_NE(after[0], after[1]);
  EXPECT_NE(after[1], after[2]);
  EXPECT_NE(after[2], after[3]);
}

TEST_F(FallingItems, AJoystickStoodWhereATiltCannotBeReadIsAFinding) {
  Visit();
  EXPECT_TRUE(world().lastValidation().empty());
  // Facing the hall's +z, the stick's sideways tilt leaves its world orientation's z at 0.
  cabinet->setRotation(Quaternion::Euler(0, 180, 0));
  const auto& findings = world().ValidateLoadedScene();
  ASSERT_FALSE(findings.empty());
  EXPECT_EQ(findings.front().field, "joyStick");
}

TEST_F(FallingItems, TheScriptedPlayerPlaysAGameToItsEnd) {
  Visit();
  autoplay::Run run(world());
  ASSERT_TRUE(scenes::PlayFallingItems(run));
  EXPECT_FALSE(game->gameStart);
  EXPECT_GE(game->gameScore, 5);
  EXPECT_EQ(game->highScore, game->gameScore);
  store().littleBHighScore = 0;
  store().Load();
  EXPECT_EQ(store().littleBHighScore, game->gameScore);
}

}  // namespace
}  // namespace arcade_testing
