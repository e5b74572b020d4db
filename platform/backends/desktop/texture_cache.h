#pragma once
// Textures on the GPU: pixel textures are uploaded on first use and again when their version
// changes; video surfaces resolve to the decoder's texture for their player, camera targets to
// their camera's published picture.

#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>

#include "platform/media/material.h"

namespace rw::desktop {

class VideoDecoders;
class CameraPictures;

class TextureCache {
 public:
  TextureCache(VideoDecoders& videos, const CameraPictures& cameras);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // 0 when there is nothing to show yet (an empty texture, a video with no frame decoded).
  GLuint For(const std::shared_ptr<Texture>& texture);
  void Collect();

 private:
  struct Entry {
    std::weak_ptr<Texture> texture;
    uint32_t version = 0;
    GLuint id = 0;
  };
  VideoDecoders& videos_;
  const CameraPictures& cameras_;
  std::unordered_map<const Texture*, Entry> entries_;
  uint32_t collectCountdown_ = 0;
};

// Uploads RGBA8 rows (top row first) into `id` (created when 0), with mipmaps when asked.
void UploadRgba(GLuint& id, int width, int height, const uint8_t* pixels, bool mipmaps);

}  // namespace rw::desktop
