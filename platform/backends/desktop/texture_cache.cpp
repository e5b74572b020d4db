/*
 * Finds the GL texture to draw for a Texture. Video surfaces and camera targets are passed on to
 * their owners, while pixel textures get an entry here. Entries hold weak references, so Collect
 * must be called regularly to free GL textures whose source is gone. A current GL context is
 * needed throughout, destruction included.
 */
#include "texture_cache.h"

#include "camera_pictures.h"
#include "video_decoders.h"

namespace rw::desktop {

void UploadRgba(GLuint& id, int width, int height, const uint8_t* pixels, bool mipmaps) {
  const bool fresh = id == 0;
  if (fresh) glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  // These settings stay with the texture object, so an id should keep the same `mipmaps` choice
  // for life.
  if (fresh) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  }
  if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
}

TextureCache::TextureCache(VideoDecoders& videos, const CameraPictures& cameras)
    : videos_(videos), cameras_(cameras) {}

TextureCache::~TextureCache() {
  for (auto& [texture, entry] : entries_)
    if (entry.id) glDeleteTextures(1, &entry.id);
}

GLuint TextureCache::For(const std::shared_ptr<Texture>& texture) {
  if (!texture) return 0;
  if (texture->kind() == Texture::Kind::VideoSurface) {
    const VideoPlayer* player = texture->videoPlayer();
    return player ? videos_.TextureOf(*player) : 0;
  }
  if (texture->kind() == Texture::Kind::CameraTarget) return cameras_.TextureOf(*texture);
  Entry& entry = entries_[texture.get()];
  // The key is a raw address that a new texture may reuse; the weak reference tells them apart.
  if (entry.texture.lock() != texture || entry.version != texture->version()) {
    entry.texture = texture;
    entry.version = texture->version();
    const int w = texture->width(), h = texture->height();
    // A 64 x 64 image needs 16384 bytes; with fewer, the upload would read past the end.
    if (w <= 0 || h <= 0 || texture->pixels().size() != static_cast<size_t>(w) * h * 4) {
      if (entry.id) glDeleteTextures(1, &entry.id);
      entry.id = 0;
    } else {
      UploadRgba(entry.id, w, h, texture->pixels().data(), true);
    }
  }
  return entry.id;
}

void TextureCache::Collect() {
  // Starting from 0, the first call sweeps, then 120 calls pass between sweeps.
  if (collectCountdown_-- > 0) return;
  collectCountdown_ = 120;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.texture.expired()) {
      if (it->second.id) glDeleteTextures(1, &it->second.id);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace rw::desktop
