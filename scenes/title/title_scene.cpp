#include "scenes/title/title_scene.h"

#include "core/hint_system.h"
#include "core/vcr_manager.h"
#include "locomotion/locomotion_manager.h"
#include "platform/media/camera.h"
#include "scenes/prefabs/player_rig.h"
#include "scenes/title/title_parts.h"

namespace scenes {

namespace {

void BuildTitle(rw::World& w) {
  // The stores are the run's first copies when the game is started here directly.
  w.CreateObject("HintSystem")->AddComponent<HintSystem>();
  w.CreateObject("LocomotionManager")->AddComponent<LocomotionManager>();
  PlayerRig rig = CreatePlayerRig(w);
  // The player's eye sees everything but the television's picture set, which only the
  // television's camera films.
  rw::Camera* eye = rig.centerEye->AddComponent<rw::Camera>();
  eye->cullingMask = rw::Camera::kEverything & ~rw::Camera::LayerBit(title::kTelevisionLayer);
  eye->backgroundColor = rw::Color(0.05f, 0.05f, 0.06f, 1);
  title::BuildRoom(w);
  VCRManager* vcr = title::BuildVcr(w);
  title::BuildTelevision(w, *vcr);
  title::BuildTapeShelf(w);
  title::BuildDecorations(w);
}

}  // namespace

void RegisterTitleScene(rw::World& world) {
  RegisterPlayerRigPrefabs(world);
  world.RegisterScene(kTitleScene, BuildTitle);
}

}  // namespace scenes
