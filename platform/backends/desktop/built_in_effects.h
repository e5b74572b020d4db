#pragma once
// The post-process shaders the desktop backend brings (image_effect.h's built_in_shaders),
// registered when the backend starts unless the game registered its own under the same name.

namespace rw::desktop {

void RegisterBuiltInImageEffectShaders();

}  // namespace rw::desktop
