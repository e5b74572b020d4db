/*
 * Looks up the cabinet's objects by name and does the shared fall, with gameStart deciding whether
 * an item lives on.
 */
#include "arcade/sports/falling_item.h"

#include "arcade/sports/arcade_sound_system.h"
#include "arcade/sports/game_manager.h"

namespace falling_item {

GameManager* FindGame(const rw::World& world) {
  rw::SceneObject* cabinet = world.Find(kCabinetName);
  return cabinet ? cabinet->GetComponent<GameManager>() : nullptr;
}

ArcadeSoundSystem* FindSpeaker(const rw::World& world) {
  rw::SceneObject* speaker = world.Find(kSpeakerName);
  return speaker ? speaker->GetComponent<ArcadeSoundSystem>() : nullptr;
}

bool Fall(rw::Behaviour& item, const GameManager* game, float speed) {
  rw::Transform& t = item.transform();
  // Scaling by frame time keeps the pace independent of frame rate: speed 0.05 over 0.02 s moves
  // 0.001 units.
  t.Translate(rw::Vector3::down() * (speed * item.time().deltaTime));
  if (game && game->gameStart) return true;
  item.world().Destroy(&item.sceneObject());
  return false;
}

}  // namespace falling_item
