/*
 * Moves a disk down each frame and turns its trigger contacts into a score or the end of the game.
 * The fall speed is copied once at creation, so a later speed-up leaves disks already falling at
 * their old pace.
 */
#include "arcade/sports/disk_fall.h"

#include "arcade/sports/arcade_sound_system.h"
#include "arcade/sports/falling_item.h"
#include "arcade/sports/game_manager.h"
#include "platform/media/sound.h"
#include "platform/physics/collider.h"

void DiskFall::OnCreate() {
  gameManager = falling_item::FindGame(world());
  arcadeSoundSystem = falling_item::FindSpeaker(world());
  if (const GameManager* game = gameManager.get()) thisDisksSpeed = game->currentFallSpeed;
}

void DiskFall::OnUpdate() { falling_item::Fall(*this, gameManager.get(), thisDisksSpeed); }

void DiskFall::OnTriggerEnter(rw::Collider& other) {
  GameManager* game = gameManager.get();
  // A destroyed disk lasts until the end of the frame; a second contact in that time must not
  // score again.
  if (!game || sceneObject().destroyRequested()) return;
  const std::string& name = other.sceneObject().name();
  if (name == falling_item::kGirlName) {
    if (!game->gameStart) return;
    if (ArcadeSoundSystem* sounds = arcadeSoundSystem.get()) {
      // The upper bound is left out, so the draw is 1 or 2.
      const rw::Ref<rw::SoundSource>& collect =
          world().random().Range(1, 3) == 1 ? sounds->audioCollect1 : sounds->audioCollect2;
      if (rw::SoundSource* s = collect.get()) s->Play();
    }
    game->DiskCaught();
    world().Destroy(&sceneObject());
  } else if (name == falling_item::kBottomName) {
    game->gameStart = false;
  }
}
