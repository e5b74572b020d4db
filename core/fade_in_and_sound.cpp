/*
 * Runs the opening logo as one routine of timed waits: the sprite is made transparent, the sound
 * starts, two fades run beside the waits, and the scene loader on sceneChange takes over at the
 * end. A missing reference skips its own step and leaves the timing of the others unchanged.
 */
#include "core/fade_in_and_sound.h"

#include "core/my_scene_loader.h"
#include "core/sprite_fade.h"
#include "platform/media/sound.h"
#include "platform/media/visuals.h"

void FadeInAndSound::Validate(rw::Validator& v) const {
  v.Required(kivoSprite, "kivoSprite");
  v.Check(kivoSprite && kivoSprite->GetComponent<rw::SpriteRenderer>(), "kivoSprite",
          "has no SpriteRenderer");
  v.Required(kivoSound, "kivoSound");
  v.Required(sceneChange, "sceneChange");
  v.Check(sceneChange && sceneChange->GetComponent<MySceneLoader>(), "sceneChange",
          "carries no MySceneLoader");
}

void FadeInAndSound::OnStart() {
  StartRoutine(ShowTheLogo());
}

rw::Routine FadeInAndSound::ShowTheLogo() {
  rw::Ref<rw::SpriteRenderer> logo =
      kivoSprite ? kivoSprite->GetComponent<rw::SpriteRenderer>() : nullptr;
  if (logo) SetSpriteAlpha(*logo, 0);
  co_await rw::Wait(2);
  if (kivoSound) kivoSound->Play();
  co_await rw::Wait(1);
  // The fade is a routine of its own, so the 4.5 s wait below counts from its start: about 1 s of
  // fading in, then 3.5 s at rest.
  StartRoutine(SpriteFade(logo, 1, 1));
  co_await rw::Wait(4.5f);
  StartRoutine(SpriteFade(logo, 0, 0.5f));
  co_await rw::Wait(0.5f);
  if (auto* loader = sceneChange ? sceneChange->GetComponent<MySceneLoader>() : nullptr)
    loader->LoadTry(loader->sceneAfter);
}
