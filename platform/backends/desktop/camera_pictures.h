#pragma once
// The pictures of the cameras that draw into textures (camera.h): each frame, before the
// player's view, every such camera's scene is drawn into an image chain of its own, its image
// effects run on it, and the finished picture is published as the GL texture that materials
// showing the camera's target texture sample.

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace rw {
class MediaSystem;
class Texture;
}  // namespace rw

namespace rw::desktop {

class PostProcess;
class SceneRenderer;

class CameraPictures {
 public:
  explicit CameraPictures(PostProcess& post) : post_(post) {}
  CameraPictures(const CameraPictures&) = delete;
  CameraPictures& operator=(const CameraPictures&) = delete;

  void Draw(MediaSystem& media, SceneRenderer& scene);
  // The published picture of a camera target texture; 0 before its camera first drew.
  GLuint TextureOf(const Texture& texture) const;
  // The last picture drawn into `texture`, RGBA rows top to bottom.
  bool Capture(const Texture& texture, int& width, int& height, std::vector<uint8_t>& rgba);
  // Frees the chains of target textures that are gone.
  void Collect();

 private:
  struct Entry {
    std::weak_ptr<Texture> texture;
    int chain = 0;
  };
  PostProcess& post_;
  std::unordered_map<const Texture*, Entry> entries_;
  uint32_t collectCountdown_ = 0;
};

}  // namespace rw::desktop
