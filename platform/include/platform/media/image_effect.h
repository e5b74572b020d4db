#pragma once
// Camera image effects: a behaviour on a camera's object that redraws the camera's finished
// image. A backend that renders the camera calls OnRenderImage on every enabled image effect of
// the camera's object, each frame, with the image so far and the image to write; the effect
// draws `source` into `destination`, usually through a material (Blit).
//
// Headless, and on a device that cannot run them, SupportsImageEffects is false and no
// OnRenderImage call ever comes; an effect that needs them disables itself when it starts.

#include <cstdint>

#include "platform/core/object.h"

namespace rw {

class World;
class Material;

// A backend's image: its size and the backend's own handle for it.
struct RenderImage {
  int width = 0;
  int height = 0;
  uint64_t handle = 0;
};

// What a drawing backend installs in the media system to run image effects.
class ImageEffectBackend {
 public:
  virtual ~ImageEffectBackend() = default;
  virtual bool SupportsImageEffects() const = 0;
  // Draws source into destination through the material's shader and parameters (source bound
  // as its main texture), or copies it unchanged when material is null.
  virtual void Blit(const RenderImage& source, RenderImage& destination,
                    const Material* material) = 0;
};

bool SupportsImageEffects(World& world);
// Forwards to the installed backend; without one (headless) it does nothing.
void Blit(World& world, const RenderImage& source, RenderImage& destination,
          const Material* material = nullptr);

// Post-process shaders every drawing backend provides, by material shader name (a game may
// register its own under other names: desktop.h's RegisterImageEffectShader).
namespace built_in_shaders {
// A curved, scan-lined television picture. Float parameters: "_Distortion" (how far the glass
// bends the picture; 0 flat), "_curvatureSet1" and "_curvatureSet2" (the share of that bend
// across and down), "_YExtra" (how dark the gaps between scan lines are, 0 to 1), "_Gamma"
// (output gamma, 1 unchanged), "_dotWeight" (strength of the phosphor stripes, 0 to 1),
// "_rgb1R/G/B" (tint of the lit scan lines), "_rgb2R/G/B" (tint of the gaps); vector
// "_TextureSize" (x: phosphor stripes across, y: scan lines down). Outside the bent picture the
// screen is black.
inline constexpr const char* kCrt = "Rewind/CRT";
}  // namespace built_in_shaders

class ImageEffect : public Behaviour {
 public:
  // The default copies the image unchanged.
  virtual void OnRenderImage(RenderImage& source, RenderImage& destination);
};

}  // namespace rw
