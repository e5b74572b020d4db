#include "scenes/title/title_scene.h"

#include "core/hint_system.h"
#include "core/vcr_manager.h"
#include "locomotion/locomotion_manager.h"
#include "scenes/prefabs/player_rig.h"
#include "scenes/title/title_parts.h"

namespace scenes {

namespace {

void BuildTitle(rw::World& w) {
  // The stores are the run's first copies when the game is started here directly.
  w.CreateObject("HintSystem")->AddComponent<HintSystem>();
  w.CreateObject("LocomotionManager")->AddComponent<LocomotionManager>();
  CreatePlayerRig(w);
  title::BuildRoom(w);
  VCRManager* vcr = title::BuildVcr(w);
  title::BuildTelevision(w, *vcr);
  title::BuildTapeShelf(w);
}

}  // namespace

void RegisterTitleScene(rw::World& world) {
  RegisterPlayerRigPrefabs(world);
  world.RegisterScene(kTitleScene, BuildTitle);
}

}  // namespace scenes
