/*
 * Keeps MediaSystem's lists of renderers, sprite renderers, lights and text labels in step with
 * the components that exist. Creation looks the system up and adds the component, then sets
 * registered_. Destruction removes only what was added, and does nothing more if the world has no
 * MediaSystem to remove it from.
 */
#include "platform/media/visuals.h"

#include "platform/core/world.h"
#include "platform/media/media_system.h"
#include "platform/media/text.h"

namespace rw {

void Renderer::OnCreate() {
  world().system<MediaSystem>().renderers().Add(this);
  registered_ = true;
}
void Renderer::OnDestroy() {
  if (!registered_) return;
  if (auto* media = world().findSystem<MediaSystem>()) media->renderers().Remove(this);
  registered_ = false;
}

void SpriteRenderer::OnCreate() {
  world().system<MediaSystem>().spriteRenderers().Add(this);
  registered_ = true;
}
void SpriteRenderer::OnDestroy() {
  if (!registered_) return;
  if (auto* media = world().findSystem<MediaSystem>()) media->spriteRenderers().Remove(this);
  registered_ = false;
}

void Light::OnCreate() {
  world().system<MediaSystem>().lights().Add(this);
  registered_ = true;
}
void Light::OnDestroy() {
  if (!registered_) return;
  if (auto* media = world().findSystem<MediaSystem>()) media->lights().Remove(this);
  registered_ = false;
}

// version_ rises only when the characters really differ, so writing the same string each frame
// leaves it alone.
void TextLabel::setText(std::string_view text) {
  if (text == text_) return;
  text_.assign(text.data(), text.size());
  ++version_;
}

void TextLabel::OnCreate() {
  world().system<MediaSystem>().textLabels().Add(this);
  registered_ = true;
}
void TextLabel::OnDestroy() {
  if (!registered_) return;
  if (auto* media = world().findSystem<MediaSystem>()) media->textLabels().Remove(this);
  registered_ = false;
}

}  // namespace rw
