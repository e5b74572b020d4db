#pragma once
// The fade the logo and the comic panels share: from the sprite's current alpha a0 towards the
// target alpha A over D seconds. Every frame t grows by the frame time / D and, while t is below
// 1, the sprite is white with alpha a0 + (A - a0) * t; the routine ends on the first frame t
// reaches 1, leaving the last value set. It fades the sprite's material when it has one (the
// colour that sprite draws through), else the sprite's own colour.

#include "platform/core/world.h"

namespace rw {
class SpriteRenderer;
}

rw::Routine SpriteFade(rw::Ref<rw::SpriteRenderer> sprite, float targetAlpha, float seconds);

// White with the given alpha, at once (what the fades start from).
void SetSpriteAlpha(rw::SpriteRenderer& sprite, float alpha);
float SpriteAlpha(const rw::SpriteRenderer& sprite);
