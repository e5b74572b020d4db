/*
 * Keeps one image chain per camera target texture, keyed by the texture's address. Draw fills and
 * publishes the chains, TextureOf and Capture look them up without creating any, and Collect drops
 * those whose texture has expired.
 */
#include "camera_pictures.h"

#include "platform/media/camera.h"
#include "platform/media/media_system.h"
#include "post_process.h"
#include "scene_renderer.h"

namespace rw::desktop {

void CameraPictures::Draw(MediaSystem& media, SceneRenderer& scene) {
  media.cameras().ForEach([&](Camera& camera) {
    if (!camera.drawsIntoTexture()) return;
    const std::shared_ptr<Texture>& texture = camera.targetTexture;
    // A first lookup creates an entry with an empty weak pointer and chain 0, so the test below
    // fails and a chain is made.
    Entry& entry = entries_[texture.get()];
    if (entry.texture.lock() != texture) {
      // A new texture, or a new one at the address of one that is gone.
      if (entry.chain) post_.FreeChain(entry.chain);
      // Held weakly, so the entry does not keep the texture alive and Collect can see it expire.
      entry.texture = texture;
      entry.chain = post_.NewChain();
    }
    CameraView view;
    const Transform& t = camera.transform();
    view.eye = t.position();
    view.rotation = t.rotation();
    view.verticalFovDegrees = camera.fieldOfView;
    view.width = texture->width();
    view.height = texture->height();
    view.nearZ = camera.nearClipPlane;
    view.farZ = camera.farClipPlane;
    view.cullingMask = camera.cullingMask;
    view.background = camera.backgroundColor;
    view.Update();
    post_.BeginScene(entry.chain, view.width, view.height);
    // No gloves are passed: the simulated hands appear only in the player's view.
    scene.Draw(media, view, nullptr, 0);
    post_.Finish(entry.chain, &camera.sceneObject());
    post_.Publish(entry.chain);
  });
}

GLuint CameraPictures::TextureOf(const Texture& texture) const {
  const auto it = entries_.find(&texture);
  return it == entries_.end() ? 0 : post_.Published(it->second.chain);
}

bool CameraPictures::Capture(const Texture& texture, int& width, int& height,
                             std::vector<uint8_t>& rgba) {
  const auto it = entries_.find(&texture);
  return it != entries_.end() && post_.Capture(it->second.chain, width, height, rgba);
}

void CameraPictures::Collect() {
  // Sweeps on the first call, then skips 120 calls and sweeps again on the 121st.
  if (collectCountdown_-- > 0) return;
  collectCountdown_ = 120;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.texture.expired()) {
      post_.FreeChain(it->second.chain);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace rw::desktop
