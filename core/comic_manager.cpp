/*
 * Runs a comic page as two routines started together: one raises the music, the other walks
 * through the panels and sets the pace with its waits. Each panel's fade is a further routine that
 * nobody waits for, so panels keep their rhythm whatever the fades do. After the last panel the
 * walking routine starts the music's fall and leaves while that is still running.
 */
#include "core/comic_manager.h"

#include "core/my_scene_loader.h"
#include "core/sprite_fade.h"
#include "platform/media/sound.h"
#include "platform/media/visuals.h"

void ComicManager::Validate(rw::Validator& v) const {
  v.AtLeast(kivoSprite.size(), 1, "kivoSprite");
  v.AllSet(kivoSprite, "kivoSprite");
  // An empty entry passes here because AllSet above already covers it.
  for (const auto& panel : kivoSprite)
    v.Check(!panel || panel->GetComponent<rw::SpriteRenderer>(), "kivoSprite",
            "holds a panel without a SpriteRenderer");
  v.SameLength(kivoSound.size(), kivoSprite.size(), "kivoSound", "kivoSprite");
  if (!noSound) v.AllSet(kivoSound, "kivoSound");
  v.SameLength(soundDelayTime.size(), kivoSprite.size(), "soundDelayTime", "kivoSprite");
  v.Required(backgroundMusic, "backgroundMusic");
  v.Required(sceneChange, "sceneChange");
  v.Check(sceneChange && sceneChange->GetComponent<MySceneLoader>(), "sceneChange",
          "carries no MySceneLoader");
}

void ComicManager::OnStart() {
  for (const auto& panel : kivoSprite)
    if (auto* sprite = panel ? panel->GetComponent<rw::SpriteRenderer>() : nullptr)
      SetSpriteAlpha(*sprite, 0);
  spriteTracker = 0;
  StartRoutine(FadeTheMusicIn());
  StartRoutine(ShowThePanels());
}

rw::Routine ComicManager::FadeTheMusicIn() {
  if (!backgroundMusic) co_return;
  // The volume set in the scene is the target, so it has to be read before the source is silenced.
  const float full = backgroundMusic->volume();
  backgroundMusic->setVolume(0);
  for (;;) {
    co_await rw::NextFrame();
    if (!backgroundMusic) co_return;
    // With a full volume of 0.6, a frame of 0.02 s adds 0.002. A full volume of 0 ends the routine
    // after one frame.
    const float v = backgroundMusic->volume() + full * time().deltaTime / 6.0f;
    if (v >= full) {
      backgroundMusic->setVolume(full);
      co_return;
    }
    backgroundMusic->setVolume(v);
  }
}

rw::Routine ComicManager::FadeTheMusicOut() {
  if (!backgroundMusic) co_return;
  const float full = backgroundMusic->volume();
  for (;;) {
    const float v = backgroundMusic->volume() - full * time().deltaTime / 5.0f;
    if (v <= 0) {
      backgroundMusic->Stop();
      // Restored only after the stop, so the source keeps its level for later use without being
      // heard.
      backgroundMusic->setVolume(full);
      co_return;
    }
    backgroundMusic->setVolume(v);
    co_await rw::NextFrame();
    // The source can be destroyed during the wait, so it is checked again before each use.
    if (!backgroundMusic) co_return;
  }
}

void ComicManager::Leave() {
  if (auto* loader = sceneChange ? sceneChange->GetComponent<MySceneLoader>() : nullptr)
    loader->LoadTry(loader->sceneAfter);
}

rw::Routine ComicManager::ShowThePanels() {
  co_await rw::Wait(3);
  const int panels = static_cast<int>(kivoSprite.size());
  while (spriteTracker < panels) {
    const auto index = static_cast<size_t>(spriteTracker);
    co_await rw::Wait(2);
    rw::Ref<rw::SpriteRenderer> sprite =
        kivoSprite[index] ? kivoSprite[index]->GetComponent<rw::SpriteRenderer>() : nullptr;
    // With a delay of 0 the next panel's fade starts 2.5 s after this one, half a second after
    // this 2 s fade has ended.
    StartRoutine(SpriteFade(sprite, 1, 2));
    // A delay of 0 plays the sound with the fade, in the same frame.
    const float delay = index < soundDelayTime.size() ? soundDelayTime[index] : 0;
    if (delay > 0) co_await rw::Wait(delay);
    if (!noSound && index < kivoSound.size() && kivoSound[index]) kivoSound[index]->Play();
    co_await rw::Wait(0.5f);
    ++spriteTracker;
  }
  if (endComic) co_await rw::Wait(3);
  // Not awaited: when Leave runs 3 s later, about two fifths of the volume remain.
  StartRoutine(FadeTheMusicOut());
  co_await rw::Wait(3);
  Leave();
}
