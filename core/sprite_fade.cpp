/*
 * Reads and writes alpha through the same choice of colour, the material's or the sprite's own,
 * and builds the frame-by-frame fade on that pair.
 */
#include "core/sprite_fade.h"

#include "platform/media/visuals.h"

void SetSpriteAlpha(rw::SpriteRenderer& sprite, float alpha) {
  const rw::Color white(1, 1, 1, alpha);
  if (sprite.material)
    sprite.material->color = white;
  else
    sprite.color = white;
}

float SpriteAlpha(const rw::SpriteRenderer& sprite) {
  return sprite.material ? sprite.material->color.a : sprite.color.a;
}

rw::Routine SpriteFade(rw::Ref<rw::SpriteRenderer> sprite, float targetAlpha, float seconds) {
  if (!sprite) co_return;
  const float from = SpriteAlpha(*sprite);
  float t = 0;
  for (;;) {
    t += sprite->time().deltaTime / seconds;
    if (t >= 1) co_return;
    SetSpriteAlpha(*sprite, from + (targetAlpha - from) * t);
    co_await rw::NextFrame();
    // The sprite may be destroyed while the routine waits, so it is tested again before its next
    // use.
    if (!sprite) co_return;
  }
}
