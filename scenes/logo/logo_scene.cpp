/*
 * Builds the logo scene and plays its part of the scripted run. The builder makes a fully
 * transparent logo with a sound source, plus an object that carries the scene loader, and passes
 * all three to the sequence component. PlayLogo touches none of that: it only watches the alpha of
 * the logo's material rise and fall.
 */
#include "scenes/logo/logo_scene.h"

#include "core/fade_in_and_sound.h"
#include "core/game_pauser.h"
#include "core/hint_system.h"
#include "core/my_scene_loader.h"
#include "locomotion/locomotion_manager.h"
#include "platform/media/sound.h"
#include "platform/media/visuals.h"
#include "scenes/common/artwork.h"
#include "scenes/common/blocks.h"
#include "scenes/common/melody.h"
#include "scenes/prefabs/viewer.h"

namespace scenes {

namespace {

// A bright rising arpeggio that settles on a chord: the logo's jingle, 2.4 s.
std::shared_ptr<rw::AudioClip> Jingle() {
  // Four notes of 0.18 s and the chord of 1.7 s add up to 2.42 s.
  return Melody("LogoJingle", {{0.18, {523.25f}},
                               {0.18, {659.25f}},
                               {0.18, {783.99f}},
                               {0.18, {1046.5f}},
                               {1.7, {523.25f, 659.25f, 783.99f, 1046.5f}}});
}

void BuildLogo(rw::World& w) {
  w.CreateObject("HintSystem")->AddComponent<HintSystem>();
  w.CreateObject("LocomotionManager")->AddComponent<LocomotionManager>();
  // One pauser for the whole run: it is made here, in the first scene, and never again.
  if (!w.FindFirstOfKind<GamePauser>(true))
    w.CreateObject("GamePauser")->AddComponent<GamePauser>();
  CreateViewer(w);

  // The logo hangs 2 m ahead at eye height, 1 m wide, in the dark.
  rw::SceneObject* logo = w.CreateObject("KivoLogo");
  logo->transform().setPosition({0, 1.6f, 2});
  auto* sprite = logo->AddComponent<rw::SpriteRenderer>();
  sprite->sprite.texture = RewindLogo();
  // As many pixels to the unit as the logo is wide, so it stays 1 m wide if the artwork's size
  // changes.
  sprite->sprite.pixelsPerUnit = static_cast<float>(kLogoWidth);
  // Alpha starts at zero, so the logo is unseen at first; PlayLogo reads this same value.
  sprite->material = Paint(rw::Color(1, 1, 1, 0), "KivoLogo");
  auto* sound = logo->AddComponent<rw::SoundSource>();
  sound->setClip(Jingle());
  sound->setPlayOnAwake(false);

  rw::SceneObject* change = w.CreateObject("SceneChange");
  change->AddComponent<MySceneLoader>()->sceneAfter = scene_names::kStartScreenFull;

  auto* sequence = w.CreateObject("LogoSequence")->AddComponent<FadeInAndSound>();
  sequence->kivoSprite = logo;
  sequence->kivoSound = sound;
  sequence->sceneChange = change;
}

}  // namespace

void RegisterLogoScene(rw::World& world) {
  world.RegisterScene(kLogoScene, BuildLogo);
}

bool PlayLogo(autoplay::Run& run) {
  rw::SceneObject* logo = run.Need("KivoLogo");
  if (!logo) return false;
  rw::SpriteRenderer* sprite = logo->GetComponent<rw::SpriteRenderer>();
  // A sprite without a material reads as alpha 0, so the first wait would time out rather than
  // pass.
  const auto alpha = [sprite] { return sprite->material ? sprite->material->color.a : 0.0f; };
  run.Step("the screen is dark, the jingle plays");
  if (!run.WaitFor([&] { return alpha() > 0.9f; }, 5, "the logo to fade in")) return false;
  run.Step("the logo shows");
  // This wait must come second: alpha is also under 0.1 before the fade in, and would pass at
  // once.
  if (!run.WaitFor([&] { return alpha() < 0.1f; }, 6, "the logo to fade out")) return false;
  run.Step("the logo is gone; on to the title screen");
  return true;
}

}  // namespace scenes
