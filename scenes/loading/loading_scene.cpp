/*
 * Registers the loading scene with a builder that makes its objects in code. The builder places
 * the stores and the player rig, stands a logo and title ahead of the viewer, and hands the logo's
 * canvas to the loader that drives the scene.
 */
#include "scenes/loading/loading_scene.h"

#include "core/hint_system.h"
#include "core/oculus_scene_loader.h"
#include "locomotion/locomotion_manager.h"
#include "platform/media/placeholders.h"
#include "platform/media/text.h"
#include "platform/media/visuals.h"
#include "scenes/prefabs/player_rig.h"

namespace scenes {

namespace {

void BuildLoading(rw::World& w) {
  w.CreateObject("HintSystem")->AddComponent<HintSystem>();
  w.CreateObject("LocomotionManager")->AddComponent<LocomotionManager>();
  CreatePlayerRig(w);

  // The logo floats two metres ahead at eye height; its sprite is what the driver dims.
  rw::SceneObject* canvas = w.CreateObject("LogoCanvas");
  canvas->transform().setPosition({0, 1.6f, 2});
  rw::SceneObject* logo = w.CreateObject("Logo", &canvas->transform());
  auto* sprite = logo->AddComponent<rw::SpriteRenderer>();
  sprite->sprite.texture =
      rw::placeholder::SolidTexture("LoadingLogo", 128, 64, rw::Color(1, 1, 1));
  // At 128 pixels to the unit, the 128 by 64 texture shows 1 m wide and 0.5 m high.
  sprite->sprite.pixelsPerUnit = 128;
  rw::SceneObject* title = w.CreateObject("Title", &canvas->transform());
  // One centimetre nearer the viewer than the sprite, so the text does not share its plane.
  title->transform().setLocalPosition({0, 0, -0.01f});
  auto* text = title->AddComponent<rw::TextLabel>("REWIND");
  text->color = rw::Color(0.1f, 0.1f, 0.12f);
  text->fontSize = 0.12f;

  auto* driver = w.CreateObject("SceneLoader")->AddComponent<OculusSceneLoader>();
  driver->logoCanvas = canvas;
  driver->defaultFadeTime = 1.0f;
}

}  // namespace

void RegisterLoadingScene(rw::World& world) {
  RegisterPlayerRigPrefabs(world);
  world.RegisterScene(kLoadingScene, BuildLoading);
}

}  // namespace scenes
