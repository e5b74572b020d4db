/*
 * Routes full-screen image effects to the backend held by the media system. Both free functions
 * look the backend up on each call and accept that the system or the backend is absent.
 */
#include "platform/media/image_effect.h"

#include "platform/core/world.h"
#include "platform/media/media_system.h"

namespace rw {

bool SupportsImageEffects(World& world) {
  const MediaSystem* media = world.findSystem<MediaSystem>();
  const ImageEffectBackend* backend = media ? media->imageEffectBackend() : nullptr;
  return backend && backend->SupportsImageEffects();
}

void Blit(World& world, const RenderImage& source, RenderImage& destination,
          const Material* material) {
  // Without a backend the call does nothing, so destination keeps whatever it held.
  const MediaSystem* media = world.findSystem<MediaSystem>();
  if (ImageEffectBackend* backend = media ? media->imageEffectBackend() : nullptr)
    backend->Blit(source, destination, material);
}

// The default effect applies no material; it just passes source on to destination through Blit.
void ImageEffect::OnRenderImage(RenderImage& source, RenderImage& destination) {
  Blit(world(), source, destination, nullptr);
}

}  // namespace rw
