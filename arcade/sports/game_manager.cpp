/*
 * Runs the game as a cycle of GameReset, the DropItems coroutine and FinishGame, with gameStart as
 * the shared switch: GameReset sets it, the falling items read it, and the coroutine ends the game
 * after finding it clear. OnStart looks up the labels, sprite and animator that the later steps
 * write to. Pace and score live in public fields, which new items and the score lines read at the
 * moment they are needed.
 */
#include "arcade/sports/game_manager.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "arcade/sports/arcade_sound_system.h"
#include "arcade/sports/bomb.h"
#include "arcade/sports/disk_fall.h"
#include "core/hint_system.h"
#include "platform/core/log.h"
#include "platform/core/validation.h"
#include "platform/media/animation.h"
#include "platform/media/sound.h"
#include "platform/media/text.h"
#include "platform/media/visuals.h"
#include "platform/physics/collider.h"

namespace {

constexpr std::string_view kScorePrefix = "Score : ";
constexpr std::string_view kHighScorePrefix = "Highscore : ";

// "<prefix><value>" written into `line`, which is long enough for any 32-bit value.
std::string_view Line(std::array<char, 32>& line, std::string_view prefix, int32_t value) {
  // The longest line is the 12 characters of "Highscore : " plus the 11 of -2147483648, 23 of the
  // 32 bytes. The returned view points into the buffer, so it holds only until the next write
  // there.
  char* out = std::copy(prefix.begin(), prefix.end(), line.data());
  out = std::to_chars(out, line.data() + line.size(), value).ptr;
  return {line.data(), static_cast<size_t>(out - line.data())};
}

void Play(const rw::Ref<rw::SoundSource>& source) {
  if (rw::SoundSource* s = source.get()) s->Play();
}

}  // namespace

void GameManager::OnStart() {
  // With no store the constructed best score of 50 stands, and the first record takes 51 disks.
  if (const HintSystem* store = HintSystem::hintSystem.get()) highScore = store->littleBHighScore;
  if (highScoreText) actualHighScoreText = highScoreText->GetComponentInChildren<rw::TextLabel>(true);
  if (scoreText) actualScoreText_ = scoreText->GetComponentInChildren<rw::TextLabel>(true);
  for (rw::TextLabel* label : {actualHighScoreText.get(), actualScoreText_.get()})
    if (label) label->reserve(scoreLine_.size());
  if (rw::SceneObject* girl = littleOne.get()) {
    girlSprite_ = girl->GetComponentInChildren<rw::SpriteRenderer>(true);
    girlAnim_ = girl->GetComponent<rw::Animator>();
    // Without a controller both ids stay -1, which FinishGame takes as nothing to clear.
    if (rw::Animator* anim = girlAnim_.get(); anim && anim->controller()) {
      moveLeftId_ = anim->controller()->FindBool("moveLeft");
      moveRightId_ = anim->controller()->FindBool("moveRight");
    }
  }
  SetGirlShown(false);
  ShowHighScore();
  ShowScore();
}

void GameManager::GameReset() {
  if (gameStart) return;
  // The last game ended, but its drop routine has not woken to finish it yet: finish it now, so
  // its best score is kept, and make sure its routine never drops items into this game.
  if (dropRoutine_.running()) {
    // Stopping the routine before FinishGame keeps one ending from being handled twice. For
    // example, a game lost 1 s after a drop at the 3.5 s interval leaves 2.5 s in which a restart
    // comes through here.
    StopRoutine(dropRoutine_);
    FinishGame();
  }
  RemoveFallingItems();
  if (ArcadeSoundSystem* sounds = arcadeSoundSystem.get()) {
    Play(sounds->audioAmb);
    Play(sounds->audioStart);
  }
  itemDropCount = 0;
  currentFallSpeed = kStartFallSpeed;
  itemDropRate = kStartDropRate;
  if (rw::SceneObject* girl = littleOne.get()) girl->transform().setLocalPosition(littleOneStartingPos);
  if (titleText) titleText->SetActive(false);
  if (pressStartText) pressStartText->SetActive(false);
  SetGirlShown(true);
  // Cleared only after the old game was finished above, because FinishGame compares this score
  // with the best one.
  gameScore = 0;
  ShowScore();
  // Must be set before the routine starts: DropItems tests it first and, finding it clear, would
  // go straight to FinishGame.
  gameStart = true;
  dropRoutine_ = StartRoutine(DropItems());
}

// The drop comes before the wait, so a game opens with an item. The interval is read afresh each
// round, so a speed-up already shortens the wait that follows it. A cleared gameStart is noticed
// only when the current wait ends.
rw::Routine GameManager::DropItems() {
  while (gameStart) {
    DropOneItem();
    co_await rw::Wait(itemDropRate);
  }
  FinishGame();
}

void GameManager::DropOneItem() {
  // The upper bound is left out, which gives a disk four chances in nine and a bomb five.
  dropChoice = world().random().Range(1, 10);
  itemChosen = dropChoice > 5 ? diskPrefab : bombPrefab;
  // Counted even when no item can be made, so the pace rises on schedule regardless.
  ++itemDropCount;
  rw::SceneObject* parent = bombSpotParent.get();
  rw::SceneObject* spot = bombSpot.get();
  if (itemChosen && parent) {
    // The item reads the current fall speed as it is created.
    itemMade = world().Instantiate(itemChosen, &parent->transform());
    bombSpotX = world().random().Range(kSpawnLeft, kSpawnRight);
    if (spot) {
      // Marker and item share a parent, so the marker's local position suits the item unchanged.
      // Only x is replaced; the marker's own y and z fix the line where items appear.
      rw::Vector3 at = spot->transform().localPosition();
      at.x = bombSpotX;
      spot->transform().setLocalPosition(at);
      if (rw::SceneObject* item = itemMade.get()) item->transform().setLocalPosition(at);
    }
  }
  // The fifth item was created above and keeps the old speed: items 1 to 5 fall at 0.05, items 6
  // to 10 at 0.06. The interval stops at max(1.5 - 1, 1) = 1 s, while the fall speed has no
  // ceiling.
  if (itemDropCount == kItemsPerSpeedUp) {
    itemDropCount = 0;
    currentFallSpeed += kFallSpeedStep;
    itemDropRate = std::max(itemDropRate - 1, kFastestDropRate);
  }
}

// Called by DropItems when its loop ends, or by GameReset when a restart comes first, but not by
// both for the same game.
void GameManager::FinishGame() {
  if (rw::Animator* anim = girlAnim_.get()) {
    if (moveLeftId_ >= 0) anim->SetBool(moveLeftId_, false);
    if (moveRightId_ >= 0) anim->SetBool(moveRightId_, false);
  }
  SetGirlShown(false);
  if (titleText) titleText->SetActive(true);
  if (pressStartText) pressStartText->SetActive(true);
  ArcadeSoundSystem* sounds = arcadeSoundSystem.get();
  if (sounds && sounds->audioAmb) sounds->audioAmb->Stop();
  // A tie is no record: with a best of 50, a score of 50 plays the death sound, while 51 is shown
  // and saved.
  if (gameScore > highScore) {
    highScore = gameScore;
    ShowHighScore();
    if (sounds) Play(sounds->audioBeatHighScore);
    if (HintSystem* store = HintSystem::hintSystem.get()) {
      store->littleBHighScore = highScore;
      store->Save();
    }
  } else if (sounds) {
    Play(sounds->audioDeath);
  }
}

void GameManager::RemoveFallingItems() {
  // The items of a game that ended this very frame have not seen `gameStart` clear yet.
  rw::SceneObject* parent = bombSpotParent.get();
  if (!parent) return;
  // Destruction waits for the end of the frame, so the child list stays intact while it is walked.
  for (rw::Transform* child : parent->transform().children()) {
    rw::SceneObject& item = child->sceneObject();
    // The play area also holds the girl and the spawn marker, so children are picked by component.
    if (!item.destroyRequested() && (item.GetComponent<Bomb>() || item.GetComponent<DiskFall>()))
      world().Destroy(&item);
  }
}

void GameManager::DiskCaught() {
  ++gameScore;
  ShowScore();
}

void GameManager::ShowScore() {
  if (rw::TextLabel* label = actualScoreText_.get())
    label->setText(Line(scoreLine_, kScorePrefix, gameScore));
}

void GameManager::ShowHighScore() {
  if (rw::TextLabel* label = actualHighScoreText.get())
    label->setText(Line(highLine_, kHighScorePrefix, highScore));
}

// Only the renderer is switched. The girl's object and collider stay as they are, so a disk can
// still touch her while she is hidden, and DiskFall has to check gameStart before scoring.
void GameManager::SetGirlShown(bool shown) {
  if (rw::SpriteRenderer* sprite = girlSprite_.get()) sprite->setEnabled(shown);
}

void GameManager::Validate(rw::Validator& v) const {
  v.Required(bombSpot, "bombSpot");
  v.Required(bombSpotParent, "bombSpotParent");
  v.Required(bombPrefab, "bombPrefab");
  v.Required(diskPrefab, "diskPrefab");
  v.Required(littleOne, "littleOne");
  v.Required(highScoreText, "highScoreText");
  v.Required(scoreText, "scoreText");
  v.Required(titleText, "titleText");
  v.Required(pressStartText, "pressStartText");
  v.Required(arcadeSoundSystem, "arcadeSoundSystem");
  if (bombSpot && bombSpotParent)
    v.Check(bombSpot->transform().parent() == &bombSpotParent->transform(), "bombSpot",
            "must be a child of bombSpotParent (items take its local position)");
  if (littleOne) {
    // This name and the cabinet's below must match kGirlName and kCabinetName in falling_item.h;
    // change them together.
    v.Check(littleOne->name() == "Girl", "littleOne", "the falling items know the girl as \"Girl\"");
    v.Check(littleOne->GetComponentInChildren<rw::SpriteRenderer>(true) != nullptr, "littleOne",
            "needs a sprite (hidden between games)");
    v.Check(littleOne->GetComponent<rw::Collider>() != nullptr, "littleOne",
            "needs a collider for the items to touch");
  }
  if (highScoreText)
    v.Check(highScoreText->GetComponentInChildren<rw::TextLabel>(true) != nullptr, "highScoreText",
            "needs a text below it");
  if (scoreText)
    v.Check(scoreText->GetComponentInChildren<rw::TextLabel>(true) != nullptr, "scoreText",
            "needs a text below it");
  v.Check(sceneObject().name() == "Arcade Cabinet", "GameManager",
          "the falling items look for the object \"Arcade Cabinet\"");
}
