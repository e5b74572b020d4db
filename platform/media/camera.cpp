/*
 * Keeps each camera in the media system's camera list from creation to destruction, and answers
 * questions about the texture it renders to. The registered_ flag pairs the two ends.
 */
#include "platform/media/camera.h"

#include "platform/core/world.h"
#include "platform/media/media_system.h"

namespace rw {

float Camera::aspect() const {
  // With no target, or one without a positive size, the ratio falls back to 1, which also avoids
  // dividing by zero. A 200 x 100 target gives 2.
  const Texture* t = targetTexture.get();
  if (!t || t->width() <= 0 || t->height() <= 0) return 1;
  return static_cast<float>(t->width()) / static_cast<float>(t->height());
}

bool Camera::drawsIntoTexture() const {
  return isActiveAndEnabled() && targetTexture &&
         targetTexture->kind() == Texture::Kind::CameraTarget;
}

void Camera::OnCreate() {
  world().system<MediaSystem>().cameras().Add(this);
  registered_ = true;
}

void Camera::OnDestroy() {
  if (!registered_) return;
  // Looked up with findSystem and tested, since the media system may already be gone.
  if (auto* media = world().findSystem<MediaSystem>()) media->cameras().Remove(this);
  registered_ = false;
}

}  // namespace rw
